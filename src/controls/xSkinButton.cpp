/*
 * Draws a button from a normal, hover or pressed picture, or from a rounded procedural face, and
 * can cut it to the shape of a mask picture. SetShapeMask turns the mask's non-key pixels into the
 * widget's region. Hover is tracked by enter and leave events.
 */
#include "controls/xSkinButton.h"

#include <QBitmap>
#include <QPainter>
#include <QRegion>

#include "controls/ControlId.h"
#include "controls/SkinPainter.h"
#include "platform/SharedStyle.h"

namespace {
constexpr int kCaptionPixels = 18;
}

xSkinButton::xSkinButton(int id, QWidget* parent) : QAbstractButton(parent) {
    ControlId::Assign(this, id);
    setFont(SharedStyle::Arial(kCaptionPixels));
    setCursor(Qt::PointingHandCursor);
}

void xSkinButton::SetBitmaps(const QPixmap& normal, const QPixmap& hover, const QPixmap& pressed) {
    normal_ = normal;
    hover_pm_ = hover;
    pressed_ = pressed;
    if (!normal.isNull()) {
        // Only a non-null normal picture fixes the size.
        setFixedSize(SkinPainter::LogicalSize(normal));
    }
    update();
}

void xSkinButton::SetShapeMask(const QImage& mask, QColor transparent) {
    if (mask.isNull()) {
        clearMask();
        return;
    }
    // The union of the rectangles of every row's runs of opaque pixels.
    const QImage img = mask.convertToFormat(QImage::Format_RGB32);
    // Alpha is forced opaque on both sides, so only the colour channels decide what counts as the
    // key colour.
    const QRgb clear = transparent.rgb() | 0xff000000u;
    QRegion region;
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        int x = 0;
        while (x < img.width()) {
            // Skip a run of key-coloured pixels, then take the following run of other pixels as
            // one rectangle one pixel tall. For example, with pixels 0 to 1 keyed and 2 to 5
            // opaque in row 3, the region gains QRect(2, 3, 4, 1).
            while (x < img.width() && (line[x] | 0xff000000u) == clear) {
                ++x;
            }
            const int start = x;
            while (x < img.width() && (line[x] | 0xff000000u) != clear) {
                ++x;
            }
            // A row that ends in key pixels leaves an empty run here, which is not added.
            if (x > start) {
                region += QRect(start, y, x - start, 1);
            }
        }
    }
    setMask(region);
}

void xSkinButton::SetTextColour(QColor colour) {
    text_ = colour;
    update();
}

void xSkinButton::SetCursorFlag(bool on) {
    setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

QSize xSkinButton::sizeHint() const {
    // Without a normal picture the button asks for 28 by 28.
    return normal_.isNull() ? QSize(28, 28) : SkinPainter::LogicalSize(normal_);
}

void xSkinButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Pressed takes precedence over hover; a missing pressed or hover picture falls through to the
    // next, ending at normal.
    const QPixmap& pm = isDown() && !pressed_.isNull()  ? pressed_
                        : hover_ && !hover_pm_.isNull() ? hover_pm_
                                                        : normal_;
    if (!pm.isNull()) {
        p.drawPixmap(0, 0, pm);
    } else {
        using Face = SkinPainter::Face;
        // A radius of half the shorter side rounds the ends fully; a square button becomes a
        // circle.
        SkinPainter::DrawButtonFace(p, rect(),
                                    isDown() ? Face::Pressed
                                    : hover_ ? Face::Hover
                                             : Face::Normal,
                                    std::min(width(), height()) / 2.0);
    }
    if (!text().isEmpty()) {
        p.setFont(font());
        p.setPen(text_);
        p.drawText(rect(), Qt::AlignCenter, text());
    }
}

void xSkinButton::enterEvent(QEnterEvent* event) {
    hover_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void xSkinButton::leaveEvent(QEvent* event) {
    hover_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}
