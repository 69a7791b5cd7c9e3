#pragma once

#include "dsp/DspDefine.h"

namespace dsp {

// The parameters of one EQ band or crossover that its drawing depends on. The records fill it
// from their members; tools and tests can build one directly.
struct FilterParams {
    int kind = kKindPeaking;
    int frequency = 1000;  // Hz, the frequency the user set
    double gain = 0.0;     // dB
    bool flat = true;
    bool bypass = false;
    double bandwidth = 0.2;  // octaves
    int family = kFamilyButterworth;
    int slope = 2;
    bool altSlopeList = false;
    bool graphic = false;
    int bandIndex = 0;
    FilterLayout layoutMode = FilterLayout::kBand;

    bool BypassedOrFlat() const { return bypass || flat; }
};

// True when two parameter sets give the same response curve (the fields the designs read).
bool SameResponse(const FilterParams& a, const FilterParams& b);

}  // namespace dsp
