#pragma once

#include "dsp/Biquad.h"
#include "dsp/GridTrig.h"
#include "measure/FilterText.h"

namespace measure {

// The sample rate the filter texts' standard biquads are designed at.
inline constexpr double kStandardSampleRate = 96000.0;

// The standard peaking or shelving biquad of a filter text (the audio EQ cookbook's designs, which
// Equalizer APO and REW draw), at 96 kHz. These are the curves imported filters are matched to;
// the unit's own curves come from dsp's response model only.
dsp::Cascade DesignStandard(const TextFilter& filter);

// Its magnitude in dB at the grid frequencies.
dsp::Response StandardCurve(const TextFilter& filter);

// The Q that gives the same curve: the filter's Q, or for a shelf given by its slope S = slope / 12
// the Q of the same shelf, 1 / sqrt((A + 1/A)(1/S - 1) + 2).
double EffectiveQ(const TextFilter& filter);

}  // namespace measure
