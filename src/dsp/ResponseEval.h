#pragma once

#include "dsp/Biquad.h"
#include "dsp/GridTrig.h"

namespace dsp {

// The cascade's magnitude in dB at every grid frequency: the sum over its sections of
// 20 log10 |H|. An empty cascade gives 0 dB everywhere.
void EvaluateCascade(const Cascade& cascade, Response& out);

}  // namespace dsp
