/*
 * Turns a channel's overlay curves into strokes clipped to the plot, then stacks a legend plate in
 * the plot's top-left corner. Paint asks the overlay to compute all three curves for the channel;
 * when that gives nothing, only the overlay's stored target is drawn. A curve is stroked and added
 * to the legend only if the overlay shows it and it has at least one valid point, so the legend
 * lists exactly the curves drawn, in drawing order. Colour and Name map each curve kind to its
 * colour constant and text id, with Predicted as the fallback for both.
 */
#include "graph/OverlayPainter.h"

#include <QPainterPath>
#include <algorithm>
#include <vector>

#include "dsp/PixelMap.h"
#include "graph/GraphIds.h"
#include "skin/TextTable.h"

namespace {

using Curve = ChannelOverlay::Curve;

// Pen width of every overlay curve and legend swatch. The legend sizes below are pixels: row
// height, padding and swatch line length.
constexpr double kPenWidth = 1.6;
constexpr int kLegendLine = 14;
constexpr int kLegendPad = 6;
constexpr int kLegendSwatch = 18;

// Builds one path across the frequency grid, offset by the plot's left and top edges. An invalid
// point ends the current subpath, and the next valid point starts a new one with moveTo, so no
// line bridges a gap in the data.
QPainterPath PathOf(const measure::GridCurve& curve, const dsp::Rect& plot) {
    QPainterPath path;
    const int width = plot.right - plot.left;
    const int height = plot.bottom - plot.top;
    bool open = false;
    for (std::size_t i = 0; i < kGridPoints; ++i) {
        if (!curve.valid[i]) {
            // Valid flags 1,1,0,1 give a two-point segment plus a lone moveTo, and that last point
            // draws nothing.
            open = false;
            continue;
        }
        const QPointF point(dsp::FreqToXF(kFrequencyGrid[i], width) + plot.left,
                            dsp::DbToYF(curve.db[i], height) + plot.top);
        if (open) {
            path.lineTo(point);
        } else {
            path.moveTo(point);
            open = true;
        }
    }
    return path;
}

QPen PenFor(Curve curve) {
    QPen pen(OverlayPainter::Colour(curve), kPenWidth);
    // Only the target is dashed, so the dash and the colour both come from this one pen, on the
    // plot and in the legend.
    if (curve == Curve::Target) {
        pen.setStyle(Qt::DashLine);
    }
    return pen;
}

}  // namespace

// Predicted leaves the switch and takes the colour after it.
QColor OverlayPainter::Colour(Curve curve) {
    switch (curve) {
        case Curve::Measurement:
            return QColor(kGraphMeasurementCurve);
        case Curve::Target:
            return QColor(kGraphTargetCurve);
        case Curve::Predicted:
            break;
    }
    return QColor(kGraphPredictedCurve);
}

QString OverlayPainter::Name(Curve curve, int language) {
    switch (curve) {
        case Curve::Measurement:
            return TextTable::Text(TextId::LabelOverlayMeasurement, language);
        case Curve::Target:
            return TextTable::Text(TextId::LabelOverlayTarget, language);
        case Curve::Predicted:
            break;
    }
    return TextTable::Text(TextId::LabelOverlayPredicted, language);
}

void OverlayPainter::Paint(QPainter& p, const ChannelOverlay& overlay, const dsp::Response& channel,
                           const dsp::Rect& plot, int language) {
    std::vector<std::pair<Curve, const measure::GridCurve*>> drawn;
    // The computed curves live in this local, so the pointers stored in drawn are valid only until
    // Paint returns.
    const std::optional<measure::Overlays> curves = overlay.Compute(channel);
    if (curves) {
        drawn = {{Curve::Target, &curves->target},
                 {Curve::Measurement, &curves->measurement},
                 {Curve::Predicted, &curves->predicted}};
    } else {
        drawn = {{Curve::Target, &overlay.target}};
    }
    // The clip, antialiasing, pen, brush and font changed below are undone by restore, so the rest
    // of the graph paint is unaffected.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setClipRect(QRect(plot.left, plot.top, plot.right - plot.left, plot.bottom - plot.top));
    p.setBrush(Qt::NoBrush);
    std::vector<Curve> legend;
    for (const auto& [curve, grid] : drawn) {
        if (!overlay.Shows(curve) || !grid->Any()) {
            continue;
        }
        p.setPen(PenFor(curve));
        p.drawPath(PathOf(*grid, plot));
        legend.push_back(curve);
    }
    if (!legend.empty()) {
        QFont font = p.font();
        font.setPixelSize(11);
        p.setFont(font);
        const QFontMetrics metrics(font);
        // The widest label sets one text column that every legend row shares.
        int textWidth = 0;
        for (Curve c : legend) {
            textWidth = std::max(textWidth, metrics.horizontalAdvance(Name(c, language)));
        }
        // The width is the swatch plus the text plus three pads: left of the swatch, between
        // swatch and text, and at the right. The height is rows × 14 + 6, so two curves give a
        // plate 34 px tall.
        const QRect box(plot.left + kLegendPad, plot.top + kLegendPad,
                        kLegendSwatch + textWidth + 3 * kLegendPad,
                        static_cast<int>(legend.size()) * kLegendLine + kLegendPad);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, kGraphCaptionPlateAlpha));
        p.drawRoundedRect(box, 4, 4);
        // This is the vertical centre of the first row: box top + 3 + 7.
        int y = box.top() + kLegendPad / 2 + kLegendLine / 2;
        for (Curve c : legend) {
            p.setPen(PenFor(c));
            p.drawLine(box.left() + kLegendPad, y, box.left() + kLegendPad + kLegendSwatch, y);
            p.setPen(QColor(Qt::white));
            p.drawText(QRect(box.left() + 2 * kLegendPad + kLegendSwatch, y - kLegendLine / 2,
                             textWidth + kLegendPad, kLegendLine),
                       Qt::AlignVCenter | Qt::AlignLeft, Name(c, language));
            y += kLegendLine;
        }
    }
    p.restore();
}
