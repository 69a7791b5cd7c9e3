/*
 * Turns a SurfaceLayout into pixels on a QPainter. Paint is the only entry point: it fills the
 * base, then walks the layout's lists in a fixed stacking order and hands each entry to a small
 * helper in the anonymous namespace. The helpers take colours from SkinPalette and fonts from
 * SkinFonts. Frames and labels look up their words in TextTable for the language passed to Paint.
 * Every helper that turns on antialiasing does so inside its own save and restore, and Paint wraps
 * the whole run.
 */
#include "skin/SurfacePainter.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "skin/ArtPainter.h"
#include "skin/SkinFonts.h"
#include "skin/SkinPalette.h"
#include "skin/TextTable.h"

namespace {

// Crisp 1-pixel outlines: a rectangle's edge runs through pixel centres.
QRectF Edge(const QRect& r) {
    // Example: QRect(10, 20, 100, 30) becomes left 10.5, top 20.5, right 109.5 and bottom 49.5. A
    // 1-pixel pen then lies on pixel columns 10 and 109 and rows 20 and 49 instead of spreading
    // across two pixels.
    return QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
}

void PaintBase(QPainter& p, const SurfaceLayout& s) {
    const QRect all(QPoint(0, 0), s.size);
    switch (s.base) {
        case SurfaceBase::Black:
            p.fillRect(all, QColor(SkinPalette::kGraphBlack));
            return;
        case SurfaceBase::Window: {
            QLinearGradient fill(0, 0, 0, s.size.height());
            fill.setColorAt(0.0, QColor(SkinPalette::kWindowTop));
            fill.setColorAt(1.0, QColor(SkinPalette::kWindowBottom));
            p.fillRect(all, fill);
            return;
        }
        case SurfaceBase::Dialog:
        // Dialog and Panel share the panel's top colour and a 1-pixel kPanelBorder outline kept
        // inside the surface by Edge. Only the bottom stop differs: Panel ends on kPanelBottom,
        // and Dialog ends on the darker kWindowBottom.
        case SurfaceBase::Panel: {
            QLinearGradient fill(0, 0, 0, s.size.height());
            fill.setColorAt(0.0, QColor(SkinPalette::kPanelTop));
            fill.setColorAt(1.0, QColor(s.base == SurfaceBase::Panel ? SkinPalette::kPanelBottom
                                                                     : SkinPalette::kWindowBottom));
            p.fillRect(all, fill);
            p.setPen(QPen(QColor(SkinPalette::kPanelBorder), 1.0));
            p.setBrush(Qt::NoBrush);
            p.drawRect(Edge(all));
            return;
        }
    }
}

void PaintFrame(QPainter& p, const FramePlace& f, int language) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF body = Edge(f.rect);
    QLinearGradient fill(body.topLeft(), body.bottomLeft());
    fill.setColorAt(0.0, QColor(SkinPalette::kPanelTop));
    fill.setColorAt(1.0, QColor(SkinPalette::kPanelBottom));
    p.setBrush(fill);
    p.setPen(QPen(QColor(SkinPalette::kPanelBorder), 1.0));
    // Radius 4 matches the 4-pixel inset of the highlight line below, so that line spans only the
    // straight part of the top edge.
    p.drawRoundedRect(body, 4, 4);
    p.setPen(QPen(QColor(SkinPalette::kPanelHighlight), 1.0));
    // The body's top is rect.top() + 0.5, so +1 puts the highlight on the first row inside the
    // border, for example row 21 for a frame at y 20.
    p.drawLine(QPointF(body.left() + 4, body.top() + 1), QPointF(body.right() - 4, body.top() + 1));
    p.restore();
    if (f.title != TextId::None) {
        // For a frame at (100, 50) the tick covers x 108..110 and y 56..66. The caption box spans
        // y 52..70, starts at x 116 and stops 8 pixels short of the right edge, so tick and text
        // are both centred on y 61.
        p.fillRect(QRect(f.rect.left() + 8, f.rect.top() + 6, 3, 11), QColor(SkinPalette::kAccent));
        p.setFont(SkinFonts::Font(12, true));
        p.setPen(QColor(SkinPalette::kText));
        p.drawText(QRect(f.rect.left() + 16, f.rect.top() + 2, f.rect.width() - 24, 19),
                   Qt::AlignLeft | Qt::AlignVCenter, TextTable::Text(f.title, language));
    }
}

// Only Zero is changed on the way out, lightened so the zero line reads brighter than its stored
// colour. A value outside the enumerators gives an invalid QColor.
QColor InkColour(Ink ink) {
    switch (ink) {
        case Ink::Border:
            return QColor(SkinPalette::kPanelBorder);
        case Ink::Grid:
            return QColor(SkinPalette::kGrid);
        case Ink::Tick:
            return QColor(SkinPalette::kTick);
        case Ink::Zero:
            return QColor(SkinPalette::kAccentZero).lighter(150);
        case Ink::Accent:
            return QColor(SkinPalette::kAccent);
    }
    return {};
}

void PaintLine(QPainter& p, const LinePlace& l) {
    // Lines are axis-aligned: fill the pixels they cover so they stay exactly one pixel wide.
    const QLine& line = l.line;
    // A QRect built from two points treats both as inclusive corners, so (10, 40)-(200, 40) fills
    // x 10..200 on row 40, which is 191 pixels. normalized() lets the endpoints come in either
    // order. A diagonal line would fill its whole bounding box.
    const QRect covered = QRect(line.p1(), line.p2()).normalized();
    p.fillRect(covered, InkColour(l.ink));
}

void PaintWell(QPainter& p, const WellPlace& w) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF box = Edge(w.rect);
    switch (w.kind) {
        case WellKind::Entry:
        case WellKind::Readout: {
            // Entry wells get the darkest fill, kWell. Readout wells get a slightly lighter fill,
            // so editable and read-only boxes differ.
            p.setBrush(QColor(w.kind == WellKind::Entry ? SkinPalette::kWell : qRgb(0x15, 0x17, 0x1b)));
            p.setPen(QPen(QColor(SkinPalette::kWellBorder), 1.0));
            p.drawRoundedRect(box, 2, 2);
            // Recessed: shadow under the top edge, light on the bottom lip.
            p.setPen(QPen(QColor(0, 0, 0, 150), 1.0));
            p.drawLine(QPointF(box.left() + 2, box.top() + 1), QPointF(box.right() - 2, box.top() + 1));
            p.setPen(QPen(QColor(SkinPalette::kWellHighlight), 1.0));
            // For a well at y 20 and 30 high, box.bottom() is 49.5, so +1 puts the light lip on
            // row 50. That is just below the well's rect, while the shadow above sits on row 21
            // inside it.
            p.drawLine(QPointF(box.left() + 2, box.bottom() + 1), QPointF(box.right() - 2, box.bottom() + 1));
            break;
        }
        case WellKind::Status: {
            // The fill is darker at the top edge, reaches the palette's status colour a quarter of
            // the way down, then lightens to the bottom. A near-black outline frames the light
            // strip on the dark panel.
            QLinearGradient fill(box.topLeft(), box.bottomLeft());
            fill.setColorAt(0.0, QColor(0xc9, 0xcf, 0xd8));
            fill.setColorAt(0.25, QColor(SkinPalette::kStatusWell));
            fill.setColorAt(1.0, QColor(0xe9, 0xec, 0xf0));
            p.setBrush(fill);
            p.setPen(QPen(QColor(0x0b, 0x0c, 0x0e), 1.0));
            p.drawRoundedRect(box, 2, 2);
            break;
        }
        case WellKind::Plot: {
            p.setBrush(QColor(SkinPalette::kGraphBlack));
            p.setPen(QPen(QColor(SkinPalette::kPanelBorder), 1.0));
            p.drawRoundedRect(box, 8, 8);
            break;
        }
    }
    p.restore();
}

// All offsets are fixed pixel counts. If r is less than about 172 pixels high, the front and rear
// wheels overlap.
void PaintCar(QPainter& p, const QRect& r) {
    // Top view, nose up: body, windscreen, rear screen, mirrors and wheels, all in 1-pixel lines.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // The 6.5-pixel side insets let the 8-pixel wheels, drawn from 1.5 in, stick out 5 pixels past
    // the body on each side. The half-pixel offsets keep the outline on pixel centres.
    const QRectF body = QRectF(r).adjusted(6.5, 0.5, -6.5, -0.5);
    QPainterPath shell;
    shell.addRoundedRect(body, 34, 44);
    QLinearGradient fill(body.topLeft(), body.topRight());
    fill.setColorAt(0.0, QColor(0x1a, 0x1d, 0x22));
    fill.setColorAt(0.5, QColor(0x24, 0x28, 0x2f));
    fill.setColorAt(1.0, QColor(0x1a, 0x1d, 0x22));
    // Wheels first, so the body overlaps them.
    p.setPen(QPen(QColor(SkinPalette::kPanelBorder), 1.0));
    p.setBrush(QColor(0x0c, 0x0d, 0x10));
    const double wheelH = 38;
    // Front wheels start 48 below the top and rear wheels end 48 above the bottom. For r at y 0
    // and 300 high (bottom 299), they span y 48..86 and 213..251.
    for (double y : {r.top() + 48.0, r.bottom() - 48.0 - wheelH}) {
        p.drawRoundedRect(QRectF(r.left() + 1.5, y, 8, wheelH), 3, 3);
        p.drawRoundedRect(QRectF(r.right() - 8.5, y, 8, wheelH), 3, 3);
    }
    p.setBrush(fill);
    p.setPen(QPen(QColor(0x4a, 0x51, 0x5c), 1.0));
    p.drawPath(shell);
    // Windscreen and rear screen as shallow arcs across the cabin.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x3c, 0x43, 0x4d), 1.0));
    const double front = r.top() + 46;
    const double back = r.bottom() - 66;
    // Each screen is a quadratic curve. The windscreen's control point lies 18 pixels above its
    // ends, bowing towards the nose. The rear screen's lies 16 below its ends, bowing towards the
    // tail.
    QPainterPath screens;
    screens.moveTo(body.left() + 10, front + 8);
    screens.quadTo(body.center().x(), front - 10, body.right() - 10, front + 8);
    screens.moveTo(body.left() + 12, back - 6);
    screens.quadTo(body.center().x(), back + 10, body.right() - 12, back - 6);
    p.drawPath(screens);
    // Mirrors.
    p.setBrush(QColor(0x24, 0x28, 0x2f));
    p.drawRoundedRect(QRectF(body.left() - 6, front + 2, 7, 5), 2, 2);
    p.drawRoundedRect(QRectF(body.right() - 1, front + 2, 7, 5), 2, 2);
    // Head and tail lights: a touch of the accent.
    p.setPen(Qt::NoPen);
    // Headlights are 22 by 3 pixels, inset 14 from each side, in grey at alpha 60. The tail lights
    // below repeat the kAccent red at alpha 150.
    p.setBrush(QColor(0xd8, 0xdc, 0xe2, 60));
    p.drawRoundedRect(QRectF(body.left() + 14, body.top() + 3, 22, 3), 1.5, 1.5);
    p.drawRoundedRect(QRectF(body.right() - 36, body.top() + 3, 22, 3), 1.5, 1.5);
    p.setBrush(QColor(186, 3, 0, 150));
    p.drawRoundedRect(QRectF(body.left() + 14, body.bottom() - 6, 22, 3), 1.5, 1.5);
    p.drawRoundedRect(QRectF(body.right() - 36, body.bottom() - 6, 22, 3), 1.5, 1.5);
    p.restore();
}

// Paint calls this in two passes, bars first and the rest later, so stacking is decided there and
// not by this switch.
void PaintDecor(QPainter& p, const DecorPlace& d) {
    switch (d.kind) {
        case Decor::TopBar: {
            QLinearGradient fill(d.rect.topLeft(), d.rect.bottomLeft());
            fill.setColorAt(0.0, QColor(SkinPalette::kBarTop));
            fill.setColorAt(1.0, QColor(SkinPalette::kBarBottom));
            p.fillRect(d.rect, fill);
            // For a bar at y 0 that is 40 high, the accent fills row 38 and a near-black line
            // fills row 39. A TitleBand gets only the accent, on its last row.
            p.fillRect(QRect(d.rect.left(), d.rect.bottom() - 1, d.rect.width(), 1),
                       QColor(SkinPalette::kAccent));
            p.fillRect(QRect(d.rect.left(), d.rect.bottom(), d.rect.width(), 1), QColor(0x0b, 0x0c, 0x0e));
            break;
        }
        case Decor::TitleBand: {
            QLinearGradient fill(d.rect.topLeft(), d.rect.bottomLeft());
            fill.setColorAt(0.0, QColor(SkinPalette::kBarTop));
            fill.setColorAt(1.0, QColor(SkinPalette::kBarBottom));
            p.fillRect(d.rect, fill);
            p.fillRect(QRect(d.rect.left(), d.rect.bottom(), d.rect.width(), 1),
                       QColor(SkinPalette::kAccent));
            break;
        }
        case Decor::Brand:
            ArtPainter::PaintBrand(p, d.rect, 20);
            break;
        case Decor::Car:
            PaintCar(p, d.rect);
            break;
        case Decor::SpeakerMark: {
            p.save();
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(QPen(QColor(0x3a, 0x40, 0x4a), 1.0, Qt::DotLine));
            p.setBrush(QColor(0x0f, 0x11, 0x14, 120));
            p.drawEllipse(Edge(d.rect));
            p.restore();
            break;
        }
        case Decor::Wave:
            ArtPainter::PaintWave(p, QRectF(d.rect), QColor(0x34, 0x39, 0x42), 2.0);
            break;
    }
}

QFont LabelFont(LabelStyle style) {
    switch (style) {
        case LabelStyle::Brand:
            return SkinFonts::Font(20, true);
        case LabelStyle::Heading:
            return SkinFonts::Font(15, true);
        case LabelStyle::Title:
            return SkinFonts::Font(12, true);
        case LabelStyle::Caption:
        case LabelStyle::Dim:
        case LabelStyle::Dark:
            return SkinFonts::Font(12, false);
        case LabelStyle::Scale:
            return SkinFonts::Font(10, false);
        case LabelStyle::Note:
            return SkinFonts::Font(30, true);
    }
    return SkinFonts::Font(12);
}

// Dark is the only near-black text colour, meant for the light Status well. The others are light
// shades for dark grounds.
QColor LabelColour(LabelStyle style) {
    switch (style) {
        case LabelStyle::Brand:
        case LabelStyle::Heading:
        case LabelStyle::Title:
            return QColor(SkinPalette::kText);
        case LabelStyle::Caption:
            return QColor(0xd0, 0xd5, 0xdc);
        case LabelStyle::Dim:
            return QColor(SkinPalette::kTextDim);
        case LabelStyle::Scale:
            return QColor(SkinPalette::kTextFaint);
        case LabelStyle::Note:
            return QColor(0x3b, 0x41, 0x4b);
        case LabelStyle::Dark:
            return QColor(0x1a, 0x1d, 0x22);
    }
    return {};
}

void PaintLabel(QPainter& p, const LabelPlace& l, int language) {
    const QString text = l.text == TextId::None ? l.literal : TextTable::Text(l.text, language);
    QFont font = LabelFont(l.style);
    // Shrink rather than clip when a language's words run long.
    while (font.pixelSize() > 9 && QFontMetrics(font).horizontalAdvance(text) > l.rect.width()) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    p.setFont(font);
    p.setPen(LabelColour(l.style));
    p.drawText(l.rect, l.align, text);
}

}  // namespace

// Layers, each over the last: base, bar decorations, frames, shades, lines, other decorations,
// wells, labels. Within a layer, entries are drawn in the order they were added to the layout.
void SurfacePainter::Paint(QPainter& p, const SurfaceLayout& s, int language) {
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing, true);
    PaintBase(p, s);
    // Bars lie under everything; the other decorations sit inside frames and under the wells.
    const auto isBar = [](const DecorPlace& d) {
        return d.kind == Decor::TopBar || d.kind == Decor::TitleBand;
    };
    // This first pass draws only TopBar and TitleBand, so frames and everything after lie on top
    // of the bars.
    for (const DecorPlace& d : s.decors) {
        if (isBar(d)) {
            PaintDecor(p, d);
        }
    }
    for (const FramePlace& f : s.frames) {
        PaintFrame(p, f, language);
    }
    for (const ShadePlace& shade : s.shades) {
        // White at alpha 9 of 255 lifts each shaded rectangle very slightly above the frames
        // beneath it.
        p.fillRect(shade.rect, QColor(255, 255, 255, 9));
    }
    for (const LinePlace& l : s.lines) {
        PaintLine(p, l);
    }
    // This second pass puts the other decorations over frames, shades and lines but under wells
    // and labels.
    for (const DecorPlace& d : s.decors) {
        if (!isBar(d)) {
            PaintDecor(p, d);
        }
    }
    for (const WellPlace& w : s.wells) {
        PaintWell(p, w);
    }
    for (const LabelPlace& l : s.labels) {
        PaintLabel(p, l, language);
    }
    // Undoes the pen, brush, font and hints left by the helpers, for example the font and pen set
    // for frame titles and labels.
    p.restore();
}
