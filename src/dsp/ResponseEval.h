#pragma once

#include <span>

#include "dsp/Biquad.h"
#include "dsp/GridTrig.h"

namespace dsp {

// The cascade's magnitude in dB at every grid frequency: the sum over its sections of
// 20 log10 |H|. An empty cascade gives 0 dB everywhere.
void EvaluateCascade(const Cascade& cascade, Response& out);

// The same magnitude in dB at any frequency (Hz), with the same evaluation formulas as the grid.
double CascadeDbAt(const Cascade& cascade, double hz);
// CascadeDbAt for every frequency of hz, into out (the same size).
void EvaluateCascadeAt(const Cascade& cascade, std::span<const double> hz, std::span<double> out);

}  // namespace dsp
