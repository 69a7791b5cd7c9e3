#pragma once

#include <vector>

#include "dsp/FilterParams.h"
#include "dsp/GridTrig.h"
#include "model/DataDefine.h"

namespace measure {

// One EQ band as the unit holds it: kind (peaking, low or high shelf), frequency in whole hertz,
// gain code (0.1 dB steps, 200 = 0 dB, which is flat), bandwidth code and shelf slope.
struct BandSetting {
    int kind = kKindPeaking;
    int frequency = 1000;
    int gainCode = kGainCodeZero;
    int bandwidthCode = kDefaultBandwidthCode;
    int slope = 0;  // shelves: 0 = 6 dB/Oct, 1 = 12 dB/Oct

    bool IsFlat() const { return gainCode == kGainCodeZero; }
    double GainDb() const { return GainDbFromCode(gainCode); }
    // The parameters the response model draws the band with.
    dsp::FilterParams Params() const;

    friend bool operator==(const BandSetting&, const BandSetting&) = default;
};

// The band's curve in dB at the grid frequencies, from the response model.
dsp::Response ModelCurve(const BandSetting& band);

// The whole-hertz frequency a peaking band is set to so that the model designs it at grid point i,
// or 0 when no whole-hertz frequency reaches that point (a few close points below 30 Hz).
int GridPointFrequency(int gridIndex);

// The band moved to the next reachable grid point below and above its own (either may be missing
// at the ends of the grid): the frequency steps a search over band settings takes.
std::vector<BandSetting> GridNeighbours(const BandSetting& band);

}  // namespace measure
