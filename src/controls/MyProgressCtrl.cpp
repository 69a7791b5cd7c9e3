/*
 * Progress bar drawn from an empty and a full pixmap. The empty one covers the widget, and the
 * left FilledWidth pixels of the full one are drawn over it. Without pixmaps, a dark gradient and
 * a blue gradient stand in.
 */
#include "controls/MyProgressCtrl.h"

#include <QPainter>
#include <algorithm>

#include "controls/ControlId.h"
#include "controls/SkinPainter.h"

MyProgressCtrl::MyProgressCtrl(int id, QWidget* parent) : QWidget(parent) {
    ControlId::Assign(this, id);
    // The pictures cover the whole control: never erase underneath.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MyProgressCtrl::SetBitmaps(const QPixmap& empty, const QPixmap& full) {
    empty_ = empty;
    full_ = full;
    // A null empty pixmap leaves the size as it was.
    if (!empty_.isNull()) {
        setFixedSize(SkinPainter::LogicalSize(empty_));
    }
    update();
}

void MyProgressCtrl::SetRange(int lower, int upper) {
    lower_ = lower;
    upper_ = upper;
    update();
}

void MyProgressCtrl::SetPos(int position) {
    position_ = position;
    // repaint draws at once, not at the next event-loop pass.
    repaint();
}

QSize MyProgressCtrl::sizeHint() const {
    return empty_.isNull() ? QSize(200, 14) : SkinPainter::LogicalSize(empty_);
}

int MyProgressCtrl::FilledWidth() const {
    if (upper_ == lower_) {
        return 0;
    }
    // The width is width × position / (upper − lower), clamped to the widget. Width 200, range
    // 0..100 and position 40 give 80; an empty range gives 0.
    const int w = static_cast<int>(static_cast<double>(width()) * position_ / (upper_ - lower_));
    return std::clamp(w, 0, width());
}

void MyProgressCtrl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int filled = FilledWidth();
    if (!empty_.isNull()) {
        p.drawPixmap(0, 0, empty_);
    } else {
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(58, 62, 72));
        g.setColorAt(1, QColor(36, 38, 46));
        p.fillRect(rect(), g);
    }
    if (!full_.isNull()) {
        // The source rectangle is in the picture's own pixels, which a scaled window multiplies.
        const qreal ratio = full_.devicePixelRatio();
        const int height = SkinPainter::LogicalSize(full_).height();
        // With a ratio of 2, 80 filled logical pixels read a 160-pixel-wide strip from the
        // picture.
        p.drawPixmap(QRectF(0, 0, filled, height), full_, QRectF(0, 0, filled * ratio, height * ratio));
    } else if (filled > 0) {
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(120, 200, 255));
        g.setColorAt(1, QColor(30, 110, 200));
        p.fillRect(QRect(0, 0, filled, height()), g);
    }
}
