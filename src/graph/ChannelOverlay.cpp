/*
 * Builds a channel's overlays from its measurement resampled at the set smoothing, or none without
 * a measurement.
 */
#include "graph/ChannelOverlay.h"

std::optional<measure::Overlays> ChannelOverlay::Compute(const dsp::Response& channel) const {
    if (!measurement) {
        return std::nullopt;
    }
    return measure::ComputeOverlays(measure::ResampleToGrid(*measurement, smoothing), target, channel, range);
}
