/*
 * Aligns the predicted curve (measurement plus the channel response) to the target over the
 * correction range. It then moves both the measurement and the prediction by that same offset, so
 * the gap between them stays exactly the channel response.
 */
#include "measure/Overlays.h"

namespace measure {

std::optional<Overlays> ComputeOverlays(const GridCurve& measurement, const GridCurve& target,
                                        const dsp::Response& channel, const CorrectionRange& range) {
    const GridCurve raw = Plus(measurement, channel);
    const std::optional<double> offset = AlignmentOffset(raw, target, range.Span());
    if (!offset) {
        return std::nullopt;
    }
    Overlays o;
    o.offsetDb = *offset;
    o.measurement = Shifted(measurement, *offset);
    o.target = target;
    o.predicted = Shifted(raw, *offset);
    return o;
}

}  // namespace measure
