#pragma once

#include "dsp/DspDefine.h"

namespace dsp {

// The parameters of one EQ band or crossover that its drawing depends on. The records fill it
// from their members; tools and tests can build one directly.
struct FilterParams {
    int kind = kKindPeaking;
    int frequency = 1000;  // Hz, the frequency the user set
    double gain = 0.0;     // dB
    int flat = 1;
    int bypass = 0;
    double bandwidth = 0.2;  // octaves
    int family = kFamilyButterworth;
    int slope = 2;
    int altSlopeList = 0;
    int graphic = 0;
    int bandIndex = 0;
    int layoutMode = kLayoutBand;

    bool BypassedOrFlat() const { return bypass != 0 || flat != 0; }
};

// True when two parameter sets give the same response curve (the fields the designs read).
bool SameResponse(const FilterParams& a, const FilterParams& b);

}  // namespace dsp
