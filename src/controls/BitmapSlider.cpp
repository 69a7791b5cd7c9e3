/*
 * Runs a fader whose position, clamped to minimum_..maximum_, CentreFor maps to a thumb centre
 * along the travel axis and PositionFor maps back. Painting and mouse handling both work through
 * that mapping. Mouse, keys and the wheel change position_. A drag or click step sets dirty_, and
 * timer_ turns that into at most one posted moved per tick; releases, keys and the wheel post
 * settled. Signals are queued and carry the position as it was when posted. Painting puts the
 * channel and thumb, as pictures or drawn shapes, into an off-screen buffer first.
 */
#include "controls/BitmapSlider.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "controls/ControlId.h"
#include "controls/ControlIds.h"
#include "controls/NumEdit.h"
#include "controls/SkinPainter.h"

namespace {

// One wheel notch in angleDelta's units of an eighth of a degree, which makes 15 degrees.
constexpr int kWheelNotch = 120;
// Size of the drawn thumb when no thumb picture is set: its length along the travel and its
// breadth across it, the breadth capped by the control's own.
constexpr int kFallbackThumbLength = 12;
constexpr int kFallbackThumbWidth = 22;

}  // namespace

BitmapSlider::BitmapSlider(int id, QWidget* parent) : QWidget(parent), id_(id) {
    ControlId::Assign(this, id);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Not opaque: the buffer is filled transparent, so whatever lies behind the control shows
    // through the keyed parts.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // The timer paces moved signals; a press starts it and a release stops it.
    timer_.setInterval(kFaderTimerMs);
    connect(&timer_, &QTimer::timeout, this, &BitmapSlider::OnTimer);
}

void BitmapSlider::SetChannelBitmaps(const QPixmap& channel, const QPixmap& active, bool transparent,
                                     QColor key) {
    channel_ = SkinPainter::Keyed(channel, transparent, key);
    channelActive_ = SkinPainter::Keyed(active, transparent, key);
    if (!channel_.isNull()) {
        // The channel picture fixes the control's size; without one, the size is left to the
        // layout and sizeHint.
        setFixedSize(SkinPainter::LogicalSize(channel_));
    }
    update();
}

void BitmapSlider::SetThumbBitmaps(const QPixmap& thumb, const QPixmap& active, bool transparent,
                                   QColor key) {
    thumb_ = SkinPainter::Keyed(thumb, transparent, key);
    thumbActive_ = SkinPainter::Keyed(active, transparent, key);
    update();
}

void BitmapSlider::SetRange(int minimum, int maximum) {
    minimum_ = minimum;
    // A maximum below the minimum collapses the range to the minimum alone, so SetRange(10, 5)
    // gives 10..10; the position is then clamped into the new range.
    maximum_ = std::max(minimum, maximum);
    position_ = Limited(position_);
    update();
}

void BitmapSlider::SetMargins(int left, int right, int top, int bottom) {
    marginLeft_ = left;
    marginRight_ = right;
    marginTop_ = top;
    marginBottom_ = bottom;
    update();
}

void BitmapSlider::SetVertical(bool vertical) {
    vertical_ = vertical;
    update();
}

int BitmapSlider::Limited(int value) const {
    return std::clamp(value, minimum_, maximum_);
}

void BitmapSlider::SetPosition(int value) {
    position_ = Limited(value);
    update();
}

void BitmapSlider::SetValueMirrored(int value) {
    // When not direct the value is mirrored: with range 0..100, value 30 puts the thumb at 70.
    // repaint draws at once instead of waiting for the event loop.
    position_ = Limited(direct_ ? value : maximum_ - value);
    repaint();
}

void BitmapSlider::FollowFrequency(int /*hz*/) {
    position_ = Limited(position_);
    update();
}

void BitmapSlider::SetFocusMark() {
    setFocus(Qt::OtherFocusReason);
    focused_ = true;
    update();
}

QSize BitmapSlider::ThumbSize() const {
    if (!thumb_.isNull()) {
        return SkinPainter::LogicalSize(thumb_);
    }
    // Procedural thumb: a cap across the channel.
    return vertical_ ? QSize(std::min(width(), kFallbackThumbWidth), kFallbackThumbLength)
                     : QSize(kFallbackThumbLength, std::min(height(), kFallbackThumbWidth));
}

QSize BitmapSlider::sizeHint() const {
    if (!channel_.isNull()) {
        return SkinPainter::LogicalSize(channel_);
    }
    return vertical_ ? QSize(kFallbackThumbWidth, 160) : QSize(160, kFallbackThumbWidth);
}

int BitmapSlider::ThumbAlong() const {
    return vertical_ ? ThumbSize().height() : ThumbSize().width();
}

int BitmapSlider::LowEnd() const {
    return vertical_ ? marginTop_ : marginLeft_;
}

int BitmapSlider::TravelLength() const {
    // Pixels the thumb can travel: the control's length less both margins and the thumb's own
    // length. Width 200, margins 10 and 10 and a thumb 12 long give 168. It can be zero or
    // negative on a small control, and its users guard against that.
    return vertical_ ? height() - marginTop_ - marginBottom_ - ThumbAlong()
                     : width() - marginLeft_ - marginRight_ - ThumbAlong();
}

int BitmapSlider::CentreFor(int position) const {
    const int length = TravelLength();
    const int span = maximum_ - minimum_;
    // Truncates towards zero; a zero span or no travel puts every position at the low end. With
    // length 168, range 0..100 and position 50, along is 84; adding LowEnd 10 and half the thumb,
    // 6, gives centre 100.
    const int along = (span == 0 || length <= 0)
                          ? 0
                          : static_cast<int>(static_cast<double>(length) * (position - minimum_) / span);
    return along + LowEnd() + ThumbAlong() / 2;
}

int BitmapSlider::PositionFor(int centre) const {
    const int length = TravelLength();
    if (length <= 0) {
        return minimum_;
    }
    // Offset of the centre from the centre at the minimum: with the numbers above, centre 100
    // gives offset 84 and position 84*100/168 = 50. The result is not clamped here; callers clamp
    // it through SetPosition.
    const double offset = static_cast<double>(centre - LowEnd() - ThumbAlong() / 2);
    // Multiplied before dividing, so that the centre of a position maps back onto it exactly.
    return static_cast<int>(minimum_ + offset * (maximum_ - minimum_) / length);
}

int BitmapSlider::Along(const QPointF& p) const {
    // floor rather than truncation, so a point just before the edge at -0.5 maps to -1, not 0.
    return static_cast<int>(std::floor(vertical_ ? p.y() : p.x()));
}

void BitmapSlider::PostMoved() {
    QMetaObject::invokeMethod(
        this, [this, position = position_] { emit moved(position); }, Qt::QueuedConnection);
}

void BitmapSlider::PostSettled() {
    QMetaObject::invokeMethod(
        this, [this, position = position_] { emit settled(position); }, Qt::QueuedConnection);
}

void BitmapSlider::OnTimer() {
    // Only a change since the last tick is posted, which limits moved to one per timer period.
    if (dirty_) {
        PostMoved();
        dirty_ = false;
    }
}

void BitmapSlider::mousePressEvent(QMouseEvent* event) {
    if (!isEnabled() || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    dragging_ = true;
    const int pointer = Along(event->position());
    const int centre = CentreFor(position_);
    // A press on the thumb keeps the pointer's offset from the thumb centre, so the thumb does not
    // jump under the pointer when the drag starts; anywhere else the offset is zero.
    grabOffset_ = std::abs(pointer - centre) <= ThumbAlong() / 2 ? pointer - centre : 0;
    const int low = LowEnd() + ThumbAlong() / 2;
    // Keeps the pointer within the centres the thumb can take. A press past the end of the travel
    // while the thumb is already there clamps to the thumb's centre, and so starts a drag instead
    // of a step.
    const int c = std::clamp(pointer - grabOffset_, low, low + std::max(0, TravelLength()));
    if (c != centre) {
        // A click on the channel moves one step towards it and starts no drag.
        position_ = Limited(position_ + (c >= centre ? 1 : -1));
        dragging_ = false;
        dirty_ = true;
    }
    // The timer also runs after a click step, so the step's moved is posted on the next tick if
    // the button is still held; a release before that posts only settled.
    timer_.start();
    update();
    event->accept();
}

void BitmapSlider::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const int low = LowEnd() + ThumbAlong() / 2;
    const int c = std::clamp(Along(event->position()) - grabOffset_, low, low + std::max(0, TravelLength()));
    // Only a change of centre moves the position, so pointer motion within one position's pixels
    // posts nothing.
    if (c != CentreFor(position_)) {
        SetPosition(PositionFor(c));
        dirty_ = true;
    }
    event->accept();
}

void BitmapSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (!isEnabled() || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    dragging_ = false;
    update();
    // Release posts settled even after a click step with no drag, and clears dirty_ so no late
    // moved follows it.
    PostSettled();
    dirty_ = false;
    timer_.stop();
    event->accept();
}

void BitmapSlider::keyPressEvent(QKeyEvent* event) {
    if (!isEnabled()) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Reversed keys swap only the arrows' direction; Page Up, Page Down, Home and End are not
    // affected.
    const int arrow = keysReversed_ ? -1 : 1;
    int target = 0;
    switch (event->key()) {
        case Qt::Key_PageUp:
            // Page Up lowers the position by page_; SetPosition clamps the target, so position 10
            // with page 20 gives 0.
            target = position_ - page_;
            break;
        case Qt::Key_PageDown:
            target = position_ + page_;
            break;
        case Qt::Key_End:
            target = maximum_;
            break;
        case Qt::Key_Home:
            target = minimum_;
            break;
        case Qt::Key_Right:
        case Qt::Key_Down:
            target = position_ + arrow;
            break;
        case Qt::Key_Left:
        case Qt::Key_Up:
            target = position_ - arrow;
            break;
        default:
            // Other keys are passed on unhandled.
            QWidget::keyPressEvent(event);
            return;
    }
    SetPosition(target);
    PostSettled();
    event->accept();
}

void BitmapSlider::wheelEvent(QWheelEvent* event) {
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    // Towards the user (negative) moves on, away moves back: one step per notch.
    wheelRest_ += event->angleDelta().y();
    // Integer division leaves the remainder in wheelRest_, so the small deltas of fine-grained
    // wheels add up to steps: three deltas of 50 give one notch with 30 left over.
    const int notches = wheelRest_ / kWheelNotch;
    wheelRest_ -= notches * kWheelNotch;
    if (notches != 0) {
        SetPosition(position_ - notches);
        PostSettled();
    }
    event->accept();
}

void BitmapSlider::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (partner_) {
        // The partner number field shows the focus look too; QPointer leaves it out once it is
        // destroyed.
        partner_->SetFocusLook(true);
    }
    focused_ = true;
    PostMoved();
    update();
}

void BitmapSlider::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    if (partner_) {
        partner_->SetFocusLook(false);
    }
    focused_ = false;
    update();
}

void BitmapSlider::DrawChannel(QPainter& p) const {
    const int centre = CentreFor(position_);
    // The part before the thumb: left of it, or below it on a vertical fader.
    const QRect before =
        vertical_ ? QRect(0, centre, width(), height() - centre) : QRect(0, 0, centre, height());
    // The channel picture replaces the drawn channel. The active picture is laid only over the
    // part before the thumb, and not at all while disabled.
    if (!channel_.isNull()) {
        p.drawPixmap(0, 0, channel_);
        if (!channelActive_.isNull() && isEnabled()) {
            // The source rectangle is in the picture's own pixels, which a scaled window multiplies.
            const qreal ratio = channelActive_.devicePixelRatio();
            const QRectF source(before.x() * ratio, before.y() * ratio, before.width() * ratio,
                                before.height() * ratio);
            p.drawPixmap(QRectF(before), channelActive_, source);
        }
        return;
    }
    // Procedural channel: a dark slot with scale ticks; the part before the thumb lit.
    const int slot = 4;
    // The groove spans the thumb centres, from the centre at the minimum to the centre at the
    // maximum.
    const int low = LowEnd() + ThumbAlong() / 2;
    const int high = low + std::max(0, TravelLength());
    QRectF groove = vertical_ ? QRectF(width() / 2.0 - slot / 2.0, low, slot, high - low)
                              : QRectF(low, height() / 2.0 - slot / 2.0, high - low, slot);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(20, 22, 28));
    p.setBrush(QColor(36, 40, 48));
    p.drawRoundedRect(groove.adjusted(-1, -1, 1, 1), 2, 2);
    if (isEnabled()) {
        // The lit part is where the groove overlaps the part before the thumb.
        QRectF lit = groove.intersected(QRectF(before));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(64, 156, 230));
        p.drawRoundedRect(lit, 2, 2);
    }
    p.setPen(QColor(120, 128, 140));
    constexpr int kTicks = 10;
    // Eleven ticks with both ends included, drawn on both sides of the groove.
    for (int i = 0; i <= kTicks; ++i) {
        const double t = low + (high - low) * static_cast<double>(i) / kTicks;
        if (vertical_) {
            p.drawLine(QPointF(1, t), QPointF(4, t));
            p.drawLine(QPointF(width() - 5, t), QPointF(width() - 2, t));
        } else {
            p.drawLine(QPointF(t, 1), QPointF(t, 4));
            p.drawLine(QPointF(t, height() - 5), QPointF(t, height() - 2));
        }
    }
}

void BitmapSlider::DrawThumb(QPainter& p) const {
    // The active look shows while dragging or while focused.
    const bool active = dragging_ || focused_;
    const QSize ts = ThumbSize();
    const int centre = CentreFor(position_);
    const QPoint topLeft = vertical_ ? QPoint((width() - ts.width()) / 2, centre - ts.height() / 2)
                                     : QPoint(centre - ts.width() / 2, (height() - ts.height()) / 2);
    // An active thumb with no active picture falls back to the normal thumb picture.
    const QPixmap& picture = (active && !thumbActive_.isNull()) ? thumbActive_ : thumb_;
    if (!picture.isNull()) {
        p.drawPixmap(topLeft, picture);
        return;
    }
    // Inset by half a pixel so the one-pixel outline falls on whole pixels.
    const QRectF r(QRectF(topLeft, ts).adjusted(0.5, 0.5, -0.5, -0.5));
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    const QColor top = !isEnabled() ? QColor(120, 120, 120)
                       : active     ? QColor(250, 214, 120)
                                    : QColor(226, 230, 236);
    const QColor bottom = !isEnabled() ? QColor(90, 90, 90)
                          : active     ? QColor(206, 150, 40)
                                       : QColor(150, 156, 166);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(30, 30, 34));
    p.setBrush(g);
    p.drawRoundedRect(r, 2, 2);
    p.setPen(QColor(40, 40, 44));
    // A grip line across the thumb, at right angles to the travel.
    if (vertical_) {
        p.drawLine(QPointF(r.left() + 3, r.center().y()), QPointF(r.right() - 3, r.center().y()));
    } else {
        p.drawLine(QPointF(r.center().x(), r.top() + 3), QPointF(r.center().x(), r.bottom() - 3));
    }
}

void BitmapSlider::paintEvent(QPaintEvent*) {
    // Drawn off-screen first so that a drag never flickers.
    QPixmap buffer(size() * devicePixelRatioF());
    // The buffer is sized in device pixels and carries the ratio, so it draws sharp at its logical
    // size on scaled screens.
    buffer.setDevicePixelRatio(devicePixelRatioF());
    buffer.fill(Qt::transparent);
    {
        QPainter p(&buffer);
        DrawChannel(p);
        DrawThumb(p);
        // The dotted focus frame is drawn only while the fader is focused and enabled.
        if (focused_ && isEnabled()) {
            QPen pen(QColor(255, 255, 255, 160), 1, Qt::DotLine);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }
    QPainter screen(this);
    screen.drawPixmap(0, 0, buffer);
}
