#pragma once

#include <optional>

#include "measure/GridCurve.h"
#include "measure/LevelAlign.h"

namespace measure {

// The three extra curves drawn over a channel's response: the measurement, the target and the
// predicted result (measurement + the channel's response). The measurement is moved to the target's
// level so that the predicted result meets the target over the correction range: the absolute level
// of a measurement does not matter, and the predicted curve is compared by its shape.
struct Overlays {
    GridCurve measurement;
    GridCurve target;
    GridCurve predicted;
    double offsetDb = 0.0;
};

// Nothing when the measurement and the target share no point in the range.
std::optional<Overlays> ComputeOverlays(const GridCurve& measurement, const GridCurve& target,
                                        const dsp::Response& channel, const CorrectionRange& range);

}  // namespace measure
