/*
 * Draws one part of a fader into a picture of the given size: the groove or the thumb, lit or
 * plain, vertical or horizontal. Paint picks the part and wraps the drawing in save and restore,
 * leaving the caller's painter unchanged. All coordinates start at (0, 0), so the painter must
 * already be at the picture's origin.
 */
#include "skin/FaderPainter.h"

#include <QLinearGradient>
#include <QPainter>

#include "skin/SkinPalette.h"

namespace {

void PaintChannel(QPainter& p, const QSize& size, bool vertical, bool active) {
    const double w = size.width();
    const double h = size.height();
    // A 4-pixel groove along the middle, 3 pixels short of each end.
    const QRectF groove = vertical ? QRectF(w / 2 - 2, 3, 4, h - 6) : QRectF(3, h / 2 - 2, w - 6, 4);
    p.setPen(Qt::NoPen);
    if (active) {
        // The lit gradient runs across the groove, not along it. A translucent red rounded rect, 2
        // pixels larger all round, is painted first as the glow beneath it.
        QLinearGradient fill = vertical ? QLinearGradient(groove.topLeft(), groove.topRight())
                                        : QLinearGradient(groove.topLeft(), groove.bottomLeft());
        fill.setColorAt(0.0, QColor(SkinPalette::kAccentHigh));
        fill.setColorAt(1.0, QColor(SkinPalette::kAccentDeep));
        // A soft glow around the lit groove.
        p.setBrush(QColor(186, 3, 0, 55));
        p.drawRoundedRect(groove.adjusted(-2, -2, 2, 2), 3, 3);
        p.setBrush(fill);
    } else {
        p.setBrush(QColor(SkinPalette::kWell));
    }
    p.drawRoundedRect(groove, 2, 2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(active ? SkinPalette::kAccentDeep : SkinPalette::kWellBorder), 1.0));
    // The outline is inset by half a pixel so that its 1-pixel pen stays inside the groove and
    // lands on pixel centres.
    p.drawRoundedRect(groove.adjusted(0.5, 0.5, -0.5, -0.5), 1.5, 1.5);
    // Light catches the lower or right lip of the groove.
    p.setPen(QPen(QColor(SkinPalette::kWellHighlight), 1.0));
    if (vertical) {
        p.drawLine(QPointF(groove.right() + 0.5, groove.top() + 2),
                   QPointF(groove.right() + 0.5, groove.bottom() - 2));
    } else {
        p.drawLine(QPointF(groove.left() + 2, groove.bottom() + 0.5),
                   QPointF(groove.right() - 2, groove.bottom() + 0.5));
    }
}

void PaintThumb(QPainter& p, const QSize& size, bool vertical, bool active) {
    // The thumb fills the whole picture, inset by half a pixel for its outline, and darkens from
    // top to bottom in both orientations. Lit thumbs get a lighter body and an accent outline.
    const QRectF cap = QRectF(0, 0, size.width(), size.height()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient fill(cap.topLeft(), cap.bottomLeft());
    fill.setColorAt(0.0, active ? QColor(0xff, 0xff, 0xff) : QColor(0xe1, 0xe4, 0xe8));
    fill.setColorAt(0.5, active ? QColor(0xe4, 0xe7, 0xeb) : QColor(0xb9, 0xbe, 0xc5));
    fill.setColorAt(1.0, active ? QColor(0xb4, 0xba, 0xc2) : QColor(0x8b, 0x92, 0x9b));
    p.setBrush(fill);
    p.setPen(QPen(active ? QColor(SkinPalette::kAccent) : QColor(0x14, 0x16, 0x19), 1.0));
    p.drawRoundedRect(cap, 2, 2);
    // The index line across the cap, in the accent red.
    p.setPen(QPen(QColor(active ? SkinPalette::kAccentHigh : SkinPalette::kAccent), 2.0, Qt::SolidLine,
                  Qt::FlatCap));
    const QPointF c = cap.center();
    // The 2-pixel index line crosses the direction of travel through the centre, stopping 2 pixels
    // short of each end. On a vertical fader it is horizontal.
    if (vertical) {
        p.drawLine(QPointF(cap.left() + 2, c.y()), QPointF(cap.right() - 2, c.y()));
    } else {
        p.drawLine(QPointF(c.x(), cap.top() + 2), QPointF(c.x(), cap.bottom() - 2));
    }
}

}  // namespace

void FaderPainter::Paint(QPainter& p, const QSize& size, const FaderDesign& design) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    switch (design.part) {
        case FaderPart::Channel:
        case FaderPart::ActiveChannel:
            PaintChannel(p, size, design.vertical, design.part == FaderPart::ActiveChannel);
            break;
        case FaderPart::Thumb:
        case FaderPart::ActiveThumb:
            PaintThumb(p, size, design.vertical, design.part == FaderPart::ActiveThumb);
            break;
    }
    p.restore();
}
