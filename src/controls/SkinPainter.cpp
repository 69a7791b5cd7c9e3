/*
 * Drawing helpers for skinned controls. They paint a rounded, gradient-filled button face whose
 * colours follow its state, make a key colour of a picture transparent, and give a picture's size
 * in logical pixels.
 */
#include "controls/SkinPainter.h"

#include <QBitmap>
#include <QLinearGradient>
#include <QPainter>

void SkinPainter::DrawButtonFace(QPainter& p, const QRect& r, Face face, qreal radius) {
    struct Colours {
        QColor top, bottom, border;
    };
    Colours c{};
    switch (face) {
        case Face::Normal:
            c = {QColor(96, 104, 120), QColor(52, 58, 70), QColor(24, 26, 32)};
            break;
        case Face::Hover:
            c = {QColor(122, 132, 150), QColor(70, 78, 94), QColor(24, 26, 32)};
            break;
        case Face::Pressed:
            c = {QColor(40, 46, 56), QColor(70, 78, 92), QColor(16, 18, 22)};
            break;
        case Face::Checked:
            c = {QColor(70, 150, 225), QColor(28, 90, 170), QColor(14, 40, 80)};
            break;
        case Face::CheckedHover:
            c = {QColor(100, 176, 240), QColor(44, 112, 196), QColor(14, 40, 80)};
            break;
        case Face::Inactive:
            c = {QColor(120, 120, 124), QColor(96, 96, 100), QColor(70, 70, 74)};
            break;
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel antialiased border on pixel centres.
    const QRectF f = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient g(f.topLeft(), f.bottomLeft());
    g.setColorAt(0, c.top);
    g.setColorAt(1, c.bottom);
    p.setPen(c.border);
    p.setBrush(g);
    p.drawRoundedRect(f, radius, radius);
    // A faint inner highlight one pixel inside the border, fainter when pressed.
    p.setPen(QColor(255, 255, 255, face == Face::Pressed ? 20 : 50));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(f.adjusted(1, 1, -1, -1), radius, radius);
    p.restore();
}

QPixmap SkinPainter::Keyed(const QPixmap& picture, bool transparent, QColor key) {
    // Returns the picture unchanged when it is null, keying is off or the key colour is invalid.
    if (picture.isNull() || !transparent || !key.isValid()) {
        return picture;
    }
    QPixmap keyed = picture;
    // MaskInColor makes every pixel of the key colour transparent.
    keyed.setMask(picture.createMaskFromColor(key, Qt::MaskInColor));
    return keyed;
}

QSize SkinPainter::LogicalSize(const QPixmap& picture) {
    // Divides by the device pixel ratio: a 200x100 picture at ratio 2 gives 100x50.
    return picture.deviceIndependentSize().toSize();
}
