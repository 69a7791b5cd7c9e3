/*
 * Paints a button from up to six pixmaps held in a two-by-three table. The table is indexed by
 * look (0 unchecked, 1 checkable and checked) and by state (normal, hover, pressed). SetImages
 * fills the table and fixes the widget to the logical size of the unchecked normal image. Enter
 * and leave events keep the hover flag, which paintEvent reads along with isDown and isChecked.
 * When no image can be found, SkinPainter draws a rounded face with the text in white.
 */
#include "controls/BtnPng.h"

#include <QPainter>

#include "controls/ControlId.h"
#include "controls/SkinPainter.h"

BtnPng::BtnPng(int id, QWidget* parent) : QAbstractButton(parent) {
    // The id travels as the objectName "ctl_<id>" through ControlId.
    ControlId::Assign(this, id);
    setCursor(Qt::PointingHandCursor);
}

void BtnPng::SetImages(const QPixmap& normal, const QPixmap& hover, const QPixmap& pressed,
                       const QPixmap& checkedNormal, const QPixmap& checkedHover,
                       const QPixmap& checkedPressed) {
    images_[0][kNormal] = normal;
    images_[0][kHover] = hover;
    images_[0][kPressed] = pressed;
    images_[1][kNormal] = checkedNormal;
    images_[1][kHover] = checkedHover;
    images_[1][kPressed] = checkedPressed;
    // A null normal image leaves the current size unchanged.
    if (!normal.isNull()) {
        setFixedSize(SkinPainter::LogicalSize(normal));
    }
    update();
}

void BtnPng::SetImagePair(const QPixmap& normal, const QPixmap& active) {
    // The active image fills every slot except the unchecked normal one.
    SetImages(normal, active, active, active, active, active);
}

QPixmap BtnPng::DecodePng(const QByteArray& bytes) {
    QPixmap pm;
    pm.loadFromData(bytes, "PNG");
    return pm;
}

void BtnPng::SetCursorFlag(bool on) {
    setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

QSize BtnPng::sizeHint() const {
    // Without a normal image the hint falls back to 32×32.
    return images_[0][kNormal].isNull() ? QSize(32, 32) : SkinPainter::LogicalSize(images_[0][kNormal]);
}

void BtnPng::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Look 1 applies only to a checkable button that is checked.
    const int look = isCheckable() && isChecked() ? 1 : 0;
    // Pressed outranks hover.
    const State state = isDown() ? kPressed : hover_ ? kHover : kNormal;
    const QPixmap* pm = &images_[look][state];
    // The fallback chain runs from the state image, to the same look's normal image, to the
    // unchecked normal image. With only three images set, a checked button under the pointer finds
    // images_[1][kHover] and images_[1][kNormal] null, so it draws images_[0][kNormal].
    if (pm->isNull()) {
        pm = &images_[look][kNormal];
    }
    if (pm->isNull()) {
        pm = &images_[0][kNormal];
    }
    if (!pm->isNull()) {
        p.drawPixmap(0, 0, *pm);  // alpha blended over the owner's background
        return;
    }
    using Face = SkinPainter::Face;
    const Face face = isDown() ? Face::Pressed
                      : look   ? (hover_ ? Face::CheckedHover : Face::Checked)
                               : (hover_ ? Face::Hover : Face::Normal);
    // The corner radius is half the shorter side, so a 32×20 button gets a radius of 10.
    SkinPainter::DrawButtonFace(p, rect(), face, std::min(width(), height()) / 2.0);
    if (!text().isEmpty()) {
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, text());
    }
}

void BtnPng::enterEvent(QEnterEvent* event) {
    hover_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void BtnPng::leaveEvent(QEvent* event) {
    hover_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}
