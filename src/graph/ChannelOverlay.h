#pragma once

#include <QString>
#include <array>
#include <optional>

#include "measure/GridCurve.h"
#include "measure/LevelAlign.h"
#include "measure/Measurement.h"
#include "measure/Overlays.h"
#include "model/DataDefine.h"

// What one output channel shows over its response: a measurement and a target, where each came
// from, the smoothing and correction range they are compared with, and which of the three curves
// (measurement, target, predicted result) are shown. Part of the working session, never of a file.
struct ChannelOverlay {
    enum class Curve { Measurement, Target, Predicted };
    static constexpr int kCurves = 3;

    std::optional<measure::MeasuredCurve> measurement;
    QString measurementPath;
    measure::GridCurve target = measure::GridCurve::Flat();
    QString targetSource = QStringLiteral("flat");  // "flat", "car" or a file path
    int smoothing = 6;                              // 1/N octave, 0 none
    measure::CorrectionRange range;
    std::array<bool, kCurves> shown{true, true, true};

    bool Shows(Curve c) const { return shown[static_cast<std::size_t>(c)]; }
    // The curves to draw over a channel response; nothing without a measurement (the target alone
    // is drawn as it is).
    std::optional<measure::Overlays> Compute(const dsp::Response& channel) const;
};

// The overlays of every output channel.
class OverlaySet {
public:
    ChannelOverlay& Channel(int channel) { return channels_[static_cast<std::size_t>(Clamp(channel))]; }
    const ChannelOverlay& Channel(int channel) const {
        return channels_[static_cast<std::size_t>(Clamp(channel))];
    }

private:
    static int Clamp(int channel) {
        return channel < 0 ? 0 : channel >= kOutputChannels ? kOutputChannels - 1 : channel;
    }

    std::array<ChannelOverlay, kOutputChannels> channels_;
};
