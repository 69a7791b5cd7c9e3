/*
 * Paints one button face into a rectangle. LookFor picks colours from the style and state, and
 * PaintBody draws the graded body with its highlight or shadow and its edge. PaintIcon adds an
 * optional icon. Paint then sets out the words from the text table in the requested language,
 * shrinking the font to fit. All of this runs between one save and one restore on the caller's
 * painter, so pen, brush, font and clip changes stay inside.
 */
#include "skin/FacePainter.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <array>

#include "skin/SkinFonts.h"
#include "skin/SkinPalette.h"
#include "skin/TextTable.h"

namespace {

// The look of one state: body gradient, edge, inner highlight, words, and whether the body is
// pushed in (words shifted by a pixel, no highlight).
struct Look {
    QRgb top;
    QRgb bottom;
    QRgb edge;
    QRgb highlight;
    QRgb ink;
    bool sunken;
};

// Indexed by FaceState.
constexpr std::array<Look, kFaceStates> kPlainLooks = {{
    {qRgb(0x3c, 0x41, 0x4a), qRgb(0x29, 0x2d, 0x34), qRgb(0x4d, 0x54, 0x5f), qRgb(0x4f, 0x56, 0x61),
     SkinPalette::kText, false},  // normal
    {qRgb(0x4a, 0x50, 0x5a), qRgb(0x32, 0x37, 0x3f), qRgb(0xa8, 0x3a, 0x32), qRgb(0x5e, 0x65, 0x70),
     qRgb(0xff, 0xff, 0xff), false},  // hover: brighter body, red edge
    {qRgb(0x1c, 0x1f, 0x23), qRgb(0x2a, 0x2e, 0x35), qRgb(0x7a, 0x22, 0x1c), qRgb(0x1c, 0x1f, 0x23),
     qRgb(0xd8, 0xdc, 0xe2), true},  // pressed: dark, pushed in
    {qRgb(0x2a, 0x2d, 0x32), qRgb(0x25, 0x28, 0x2d), qRgb(0x35, 0x3a, 0x42), qRgb(0x2e, 0x32, 0x38),
     qRgb(0x5c, 0x63, 0x6d), false},  // disabled: flat, faint words
    {qRgb(0xd3, 0x1b, 0x10), qRgb(0x8a, 0x04, 0x00), qRgb(0xe8, 0x47, 0x3b), qRgb(0xee, 0x62, 0x57),
     qRgb(0xff, 0xff, 0xff), false},  // checked
    {qRgb(0xeb, 0x35, 0x22), qRgb(0xa3, 0x09, 0x02), qRgb(0xff, 0x76, 0x69), qRgb(0xff, 0x82, 0x76),
     qRgb(0xff, 0xff, 0xff), false},  // checked hover
    {qRgb(0x6e, 0x03, 0x00), qRgb(0x9e, 0x0c, 0x05), qRgb(0xc4, 0x36, 0x2c), qRgb(0x6e, 0x03, 0x00),
     qRgb(0xf2, 0xd8, 0xd6), true},  // checked pressed
    {qRgb(0x4e, 0x26, 0x24), qRgb(0x3e, 0x1f, 0x1d), qRgb(0x5c, 0x30, 0x2d), qRgb(0x56, 0x2c, 0x29),
     qRgb(0xa3, 0x88, 0x86), false},  // checked disabled
}};

// The table lists the four unchecked looks, then the checked ones in the same order, so an
// unchecked state plus kFaceChecked reaches its checked counterpart. A disabled Primary face
// therefore draws with the checked-disabled look. Only a Round Close face borrows the checked
// looks, and only for hover and pressed.
Look LookFor(const FaceDesign& design, FaceState state) {
    if (design.style == FaceStyle::Primary && state < kFaceChecked) {
        // The main action of a dialog wears the accent already when unchecked.
        return kPlainLooks[static_cast<std::size_t>(state + kFaceChecked)];
    }
    Look look = kPlainLooks[static_cast<std::size_t>(state)];
    if (design.icon == FaceIcon::Close && design.style == FaceStyle::Round &&
        (state == kFaceHover || state == kFacePressed)) {
        // A close button warns in red under the pointer.
        look = kPlainLooks[static_cast<std::size_t>(state + kFaceChecked)];
    }
    return look;
}

bool IsChecked(FaceState state) {
    return state >= kFaceChecked;
}

bool IsDisabled(FaceState state) {
    return state == kFaceDisabled || state == kFaceCheckedDisabled;
}

// The body is inset by half a pixel so that the 1-pixel edge pen falls on pixel centres.
void PaintBody(QPainter& p, const QRectF& body, const FaceDesign& design, const Look& look) {
    QLinearGradient fill(body.topLeft(), body.bottomLeft());
    fill.setColorAt(0.0, QColor(look.top));
    fill.setColorAt(1.0, QColor(look.bottom));
    QPainterPath shape;
    if (design.style == FaceStyle::Round) {
        shape.addEllipse(body);
    } else {
        // The corner radius is a quarter of the height, capped at 4: a body 12 pixels high gets 3,
        // and a body 16 or more pixels high gets 4.
        const double radius = std::min(4.0, body.height() / 4.0);
        shape.addRoundedRect(body, radius, radius);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(shape);

    // Inner highlight along the top edge gives the body its light from above.
    if (!look.sunken) {
        p.save();
        // The highlight and the shadow are both clipped to the shape, so they stop at the rounded
        // corners.
        p.setClipPath(shape);
        p.setPen(QPen(QColor(look.highlight), 1.0));
        if (design.style == FaceStyle::Round) {
            p.setBrush(Qt::NoBrush);
            // Qt measures angles in sixteenths of a degree. This arc starts at 30° and sweeps
            // 120°, lighting the top of the circle.
            p.drawArc(body.adjusted(1, 1, -1, -1), 30 * 16, 120 * 16);
        } else {
            p.drawLine(QPointF(body.left() + 2, body.top() + 1), QPointF(body.right() - 2, body.top() + 1));
        }
        p.restore();
    } else {
        // A pushed-in body carries a short shadow under its top edge.
        p.save();
        p.setClipPath(shape);
        p.setPen(QPen(QColor(0, 0, 0, 110), 1.0));
        p.drawLine(QPointF(body.left(), body.top() + 1), QPointF(body.right(), body.top() + 1));
        p.restore();
    }
    // The edge is stroked last so that it lies over the fill and the highlight.
    p.setPen(QPen(QColor(look.edge), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}

void PaintIcon(QPainter& p, const QRectF& box, FaceIcon icon, const QColor& ink, FaceState state) {
    const QPointF c = box.center();
    const double r = std::min(box.width(), box.height()) / 2.0;
    // Strokes thicken from 1.3 to 1.6 pixels once the icon's half-size is more than 7 pixels.
    QPen pen(ink, r > 7 ? 1.6 : 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (icon) {
        case FaceIcon::None:
            break;
        case FaceIcon::Power: {
            const double a = r * 0.62;
            // The ring starts at 120° and sweeps 300°, leaving a 60° gap at the top. The stem
            // falls through that gap to the centre.
            p.drawArc(QRectF(c.x() - a, c.y() - a + 0.5, 2 * a, 2 * a), 120 * 16, 300 * 16);
            p.drawLine(QPointF(c.x(), c.y() - a - 1), QPointF(c.x(), c.y() - 0.5));
            break;
        }
        case FaceIcon::Speaker: {
            const double a = r * 0.55;
            QPainterPath cone;
            cone.moveTo(c.x() - a, c.y() - a * 0.45);
            cone.lineTo(c.x() - a * 0.35, c.y() - a * 0.45);
            cone.lineTo(c.x() + a * 0.35, c.y() - a);
            cone.lineTo(c.x() + a * 0.35, c.y() + a);
            cone.lineTo(c.x() - a * 0.35, c.y() + a * 0.45);
            cone.lineTo(c.x() - a, c.y() + a * 0.45);
            cone.closeSubpath();
            p.setBrush(ink);
            p.setPen(Qt::NoPen);
            p.drawPath(cone);
            // Only checked states add the sound-wave arc, 100° wide and centred to the right of
            // the cone.
            if (IsChecked(state)) {
                p.setPen(pen);
                p.setBrush(Qt::NoBrush);
                p.drawArc(QRectF(c.x() - a * 0.3, c.y() - a * 0.7, a * 1.4, a * 1.4), -50 * 16, 100 * 16);
            }
            break;
        }
        case FaceIcon::Minimise:
            p.drawLine(QPointF(c.x() - r * 0.4, c.y() + 0.5), QPointF(c.x() + r * 0.4, c.y() + 0.5));
            break;
        case FaceIcon::Close: {
            const double a = r * 0.36;
            p.drawLine(QPointF(c.x() - a, c.y() - a), QPointF(c.x() + a, c.y() + a));
            p.drawLine(QPointF(c.x() + a, c.y() - a), QPointF(c.x() - a, c.y() + a));
            break;
        }
        case FaceIcon::ArrowRight:
        case FaceIcon::ArrowLeft: {
            // "L" and "R" with an arrow from the reference side to the copied side.
            p.setFont(SkinFonts::Font(15, true));
            const QRectF left(box.left() + 8, box.top(), 22, box.height());
            const QRectF right(box.right() - 30, box.top(), 22, box.height());
            p.drawText(left, Qt::AlignCenter, "L");
            p.drawText(right, Qt::AlignCenter, "R");
            const double x0 = left.right() + 6;
            const double x1 = right.left() - 6;
            const double y = c.y() + 0.5;
            p.drawLine(QPointF(x0, y), QPointF(x1, y));
            const bool toRight = icon == FaceIcon::ArrowRight;
            const double tip = toRight ? x1 : x0;
            const double back = toRight ? -6.0 : 6.0;
            p.drawLine(QPointF(tip, y), QPointF(tip + back, y - 4.5));
            p.drawLine(QPointF(tip, y), QPointF(tip + back, y + 4.5));
            break;
        }
        case FaceIcon::LedOff:
        case FaceIcon::LedOn: {
            const bool on = icon == FaceIcon::LedOn;
            const QRectF led(c.x() - 4, c.y() - 4, 8, 8);
            // A lit LED first gets a faint green halo, 3 pixels wider on each side than the
            // 8-pixel lamp.
            if (on) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(63, 211, 90, 70));
                p.drawEllipse(led.adjusted(-3, -3, 3, 3));
            }
            QRadialGradient glow(led.center() - QPointF(1.5, 1.5), 5);
            glow.setColorAt(0.0, on ? QColor(0xc8, 0xff, 0xd2) : QColor(0x80, 0x86, 0x8e));
            glow.setColorAt(1.0, QColor(on ? SkinPalette::kLedOn : SkinPalette::kLedOff));
            p.setBrush(glow);
            p.setPen(QPen(QColor(0x12, 0x14, 0x17), 1.0));
            p.drawEllipse(led);
            break;
        }
    }
}

// Sets the word size from the face height: up to 18 gives 11, up to 26 gives 12, and anything
// taller gives 13. A 24-pixel button therefore gets 12.
int WordSize(int height) {
    if (height <= 18) {
        return 11;
    }
    return height <= 26 ? 12 : 13;
}

}  // namespace

void FacePainter::Paint(QPainter& p, const QRect& rect, const FaceDesign& design, FaceState state,
                        int language) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const Look look = LookFor(design, state);
    const QRectF body = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    PaintBody(p, body, design, look);

    // The icon and the words share this shift, so both move down with a pushed-in body.
    const QPointF shift = look.sunken ? QPointF(0, 1) : QPointF(0, 0);
    const QColor ink(look.ink);
    // Checked states use checkedLabel when it is set. Every other case uses label.
    const TextId words =
        IsChecked(state) && design.checkedLabel != TextId::None ? design.checkedLabel : design.label;
    const bool hasWords = words != TextId::None;
    QRectF content = QRectF(rect).translated(shift);

    if (design.icon != FaceIcon::None) {
        QRectF iconBox = content;
        // When there are words, the icon takes a 14-pixel box 6 pixels from the left, and the
        // words start 2 pixels after it. Without words, the icon is centred on the whole face.
        if (hasWords) {
            iconBox = QRectF(content.left() + 6, content.top(), 14, content.height());
            content.setLeft(iconBox.right() + 2);
        }
        QColor iconInk = ink;
        if (design.icon == FaceIcon::Power && !IsChecked(state) && !IsDisabled(state)) {
            iconInk = QColor(SkinPalette::kTextDim);  // a dark power sign reads "off"
        }
        PaintIcon(p, iconBox, design.icon, iconInk, state);
    }
    if (hasWords) {
        const QString text = TextTable::Text(words, language);
        QFont font = SkinFonts::Font(WordSize(rect.height()), true);
        // Shrink rather than clip when a language's words run long.
        while (font.pixelSize() > 9 && QFontMetrics(font).horizontalAdvance(text) > content.width() - 6) {
            font.setPixelSize(font.pixelSize() - 1);
        }
        p.setFont(font);
        // Enabled faces get a black copy of the words one pixel lower as a shadow, fainter on
        // checked faces. Disabled faces get no shadow.
        if (!IsDisabled(state)) {
            p.setPen(QColor(0, 0, 0, IsChecked(state) ? 90 : 120));
            p.drawText(content.translated(0, 1), Qt::AlignCenter, text);
        }
        p.setPen(ink);
        p.drawText(content, Qt::AlignCenter, text);
    }
    p.restore();
}
