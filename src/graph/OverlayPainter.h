#pragma once

#include <QPainter>

#include "dsp/Geometry.h"
#include "dsp/GridTrig.h"
#include "graph/ChannelOverlay.h"

// Draws a channel's overlays over the response graph's plot: the measurement, the target and the
// predicted result in their own colours, each where its curve has points, and a small legend of the
// curves drawn, in the interface language.
class OverlayPainter {
public:
    static void Paint(QPainter& p, const ChannelOverlay& overlay, const dsp::Response& channel,
                      const dsp::Rect& plot, int language);

    // The colour and the dash of each curve, and its legend text.
    static QColor Colour(ChannelOverlay::Curve curve);
    static QString Name(ChannelOverlay::Curve curve, int language);
};
