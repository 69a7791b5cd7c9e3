#pragma once

#include "graph/ChannelOverlay.h"

// Remembers each output channel's overlays in the program's settings (group "Overlays"): the
// measurement's file, the target (flat, car or a file), the smoothing, the correction range and
// which curves are shown. Tuning files never hold them.
class OverlaySettings {
public:
    static void Save(int channel, const ChannelOverlay& overlay);
    // The channel's overlays as last saved; a file that can no longer be read is left out.
    static ChannelOverlay Load(int channel);

    // Reads a measurement or target file; the error in the interface language when it is refused.
    static std::optional<measure::MeasuredCurve> ReadCurve(const QString& path, QString* error = nullptr);
    // Sets the overlay's target from "flat", "car" or a file path; false (and no change) when the
    // file cannot be read.
    static bool SetTarget(ChannelOverlay& overlay, const QString& source, QString* error = nullptr);
};
