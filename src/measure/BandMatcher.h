#pragma once

#include "dsp/GridTrig.h"
#include "measure/BandSetting.h"
#include "measure/CurveDistance.h"
#include "measure/FilterText.h"

namespace measure {

// The unit's band closest to a filter of a filter text, and how far its model curve lies from the
// filter's standard curve over 25 Hz .. 16 kHz.
struct BandMatch {
    BandSetting band;
    Distance distance;
};

// Chooses the band settings (grid frequency or whole hertz for shelves, bandwidth code, gain code,
// kind and shelf slope) whose model curve is closest to the filter's own curve. Curves are compared,
// never labels: the model's bandwidth and the Q of its table do not agree exactly.
BandMatch MatchFilter(const TextFilter& filter);

// The filter text line that reproduces a band's model curve in the other tools: centre frequency as
// the model designs it, the band's gain, and the Q whose standard curve matches the model curve.
// The band must not be flat.
TextFilter ExportBand(const BandSetting& band);

}  // namespace measure
