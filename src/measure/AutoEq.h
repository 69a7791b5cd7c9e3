#pragma once

#include <variant>
#include <vector>

#include "dsp/GridTrig.h"
#include "measure/BandSetting.h"
#include "measure/CurveDistance.h"
#include "measure/GridCurve.h"
#include "measure/LevelAlign.h"
#include "measure/MeasureError.h"
#include "measure/Measurement.h"

namespace measure {

struct AutoEqSettings {
    int smoothing = 6;        // fraction of an octave the measurement is smoothed by: 3, 6, 12 or 0 (none)
    CorrectionRange range;    // where the predicted result should match the target
    double maxBoostDb = 6.0;  // no band, and no point of the bands' summed curve, rises above this
    int maxBands = -1;        // how many bands the fit may use; -1: all the channel has
    bool keep = false;        // start from the current bands instead of clearing them
};

struct AutoEqInput {
    MeasuredCurve measurement;         // as read from its file
    GridCurve target;                  // built-in or read from a file
    dsp::Response fixedDb{};           // the channel's response apart from its bands (crossovers)
    std::vector<BandSetting> current;  // the bands the channel may use, as they are now
};

struct AutoEqResult {
    std::vector<BandSetting>
        bands;             // as many as the input's current bands, rising in frequency, the rest flat
    Distance before;       // predicted result against the target with the current bands
    Distance after;        // the same with the fitted bands
    double levelDb = 0.0;  // what the measurement was moved by to meet the target's level
    int bandsUsed = 0;
    CorrectionRange range;  // the range fitted over (narrowed to what the measurement covers)
};

// Fits the bands so that measurement + channel response matches the target over the range. The
// continuous fit is Eigen's Levenberg-Marquardt over each band's centre, width and gain (the model's
// peaking design between grid points); the bands are then snapped to grid frequencies, bandwidth
// codes and 0.1 dB gain codes within -20..+max boost dB and refined one step at a time. Dips are
// filled less eagerly than peaks are cut, and never beyond the boost limit. The same input always
// gives the same bands.
std::variant<AutoEqResult, MeasureError> FitAutoEq(const AutoEqInput& input, const AutoEqSettings& settings);

}  // namespace measure
