/*
 * Drop-down selector that keeps a string list and a current index (-1 for none) and draws the
 * current item over a pixmap or a painted face. A left click, Space, F4 or Alt+Down opens a
 * ComBoxList popup under it. The popup's Chosen signal, the Up and Down keys and the wheel all end
 * in Post, which emits chosen through the event queue. Listeners therefore run after the current
 * input event has been handled. The popup is a child created in the constructor and tracked by a
 * QPointer.
 */
#include "controls/ComBoxBtn.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <algorithm>

#include "controls/ComBoxList.h"
#include "controls/ControlId.h"
#include "controls/ControlIds.h"
#include "controls/SkinPainter.h"
#include "platform/SharedStyle.h"

namespace {
// One wheel notch in angleDelta units; smaller deltas build up in wheelRest_.
constexpr int kWheelNotch = 120;
constexpr int kTextPixels = 14;
constexpr int kArrowWidth = 18;
}  // namespace

ComBoxBtn::ComBoxBtn(int id, QWidget* parent) : QWidget(parent) {
    ControlId::Assign(this, id);
    setFont(SharedStyle::Arial(kTextPixels));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // The list is a child of this widget, so it is destroyed with it, and the QPointer turns null
    // if it goes first.
    list_ = new ComBoxList(this);
    connect(list_, &ComBoxList::Chosen, this, &ComBoxBtn::Choose);
}

int ComBoxBtn::AddString(const QString& text) {
    items_ << text;
    // Returns the index of the item just added and leaves the selection unchanged.
    return GetCount() - 1;
}

void ComBoxBtn::ResetContent() {
    items_.clear();
    current_ = -1;
    update();
}

void ComBoxBtn::SetItems(const QStringList& items) {
    items_ = items;
    // The index is kept only while it still fits, so index 3 in a new list of two items becomes
    // -1.
    if (current_ >= GetCount()) {
        current_ = -1;
    }
    update();
}

void ComBoxBtn::SetCurSel(int index) {
    // Out-of-range indexes, negatives included, clear the selection rather than being clamped.
    current_ = (index >= 0 && index < GetCount()) ? index : -1;
    update();
}

QString ComBoxBtn::GetText(int index) const {
    return (index >= 0 && index < GetCount()) ? items_[index] : QString();
}

void ComBoxBtn::SetBitmaps(const QPixmap& normal, const QPixmap& hover) {
    normal_ = normal;
    hover_pm_ = hover;
    if (!normal.isNull()) {
        setFixedSize(SkinPainter::LogicalSize(normal));
    }
    update();
}

void ComBoxBtn::SetTextColour(QColor colour) {
    text_ = colour;
    update();
}

void ComBoxBtn::SetCursorFlag(bool on) {
    setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

bool ComBoxBtn::IsListOpen() const {
    // The QPointer test covers a list that has already been destroyed.
    return list_ && list_->isVisible();
}

QSize ComBoxBtn::sizeHint() const {
    return normal_.isNull() ? QSize(110, 24) : SkinPainter::LogicalSize(normal_);
}

void ComBoxBtn::OpenList() {
    // A disabled or empty box has nothing to show.
    if (!isEnabled() || GetCount() == 0) {
        return;
    }
    list_->setFont(font());
    // The box's rectangle goes in global coordinates so the popup can sit directly below it at the
    // same width.
    list_->Open(items_, current_, QRect(mapToGlobal(QPoint(0, 0)), size()));
}

void ComBoxBtn::Post(int index) {
    // Queued, so chosen reaches its receivers from the event loop after the handler that called
    // Post has returned.
    QMetaObject::invokeMethod(
        this, [this, index] { emit chosen(index); }, Qt::QueuedConnection);
}

void ComBoxBtn::Choose(int index) {
    SetCurSel(index);
    // repaint draws the new text at once rather than at the next update pass, before the queued
    // chosen arrives.
    repaint();
    Post(index);
}

void ComBoxBtn::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // A second click while the list is shown closes it instead of reopening it.
    if (IsListOpen()) {
        list_->hide();
    } else {
        OpenList();
    }
    event->accept();
}

void ComBoxBtn::wheelEvent(QWheelEvent* event) {
    if (!isEnabled() || GetCount() == 0) {
        event->ignore();
        return;
    }
    // Towards the user: the next item; away: the previous one; never beyond the ends.
    wheelRest_ += event->angleDelta().y();
    // Integer division truncates toward zero and the remainder stays in wheelRest_. Deltas of 60
    // then 60 give no step and then one step back; -240 gives two steps forward.
    const int notches = wheelRest_ / kWheelNotch;
    wheelRest_ -= notches * kWheelNotch;
    for (int i = 0; i < std::abs(notches); ++i) {
        const int step = notches < 0 ? 1 : -1;
        // From no selection (-1), a step forward lands on 0 and a step back is clamped to 0. At
        // either end the index stays put, yet chosen is still posted for each notch.
        current_ = std::clamp(current_ + step, 0, GetCount() - 1);
        update();
        Post(current_);
    }
    event->accept();
}

void ComBoxBtn::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Space:
        case Qt::Key_F4:
            OpenList();
            break;
        case Qt::Key_Down:
            if (event->modifiers() & Qt::AltModifier) {
                OpenList();
            } else if (current_ + 1 < GetCount()) {
                Choose(current_ + 1);
            }
            break;
        case Qt::Key_Up:
            // Up does nothing at the first item or with no selection.
            if (current_ > 0) {
                Choose(current_ - 1);
            }
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    event->accept();
}

void ComBoxBtn::enterEvent(QEnterEvent* event) {
    hover_ = true;
    update();
    QWidget::enterEvent(event);
}

void ComBoxBtn::leaveEvent(QEvent* event) {
    hover_ = false;
    update();
    QWidget::leaveEvent(event);
}

void ComBoxBtn::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The hover pixmap is used only when one was given; otherwise the normal pixmap serves both
    // states.
    const QPixmap& pm = hover_ && !hover_pm_.isNull() ? hover_pm_ : normal_;
    if (!pm.isNull()) {
        p.drawPixmap(0, 0, pm);
    } else {
        using Face = SkinPainter::Face;
        SkinPainter::DrawButtonFace(p, rect(),
                                    !isEnabled() ? Face::Inactive
                                    : hover_     ? Face::Hover
                                                 : Face::Normal);
        // Drop arrow at the right end.
        p.setRenderHint(QPainter::Antialiasing);
        // The arrow is centred in the right-hand kArrowWidth strip, 2 px in from the edge, and the
        // line drawn below separates that strip from the text.
        const QPointF c(width() - kArrowWidth / 2.0 - 2, height() / 2.0);
        QPainterPath arrow;
        arrow.moveTo(c.x() - 4, c.y() - 2);
        arrow.lineTo(c.x() + 4, c.y() - 2);
        arrow.lineTo(c.x(), c.y() + 3);
        arrow.closeSubpath();
        p.fillPath(arrow, QColor(230, 234, 240));
        p.setPen(QColor(0, 0, 0, 90));
        p.drawLine(QPointF(width() - kArrowWidth - 3, 4), QPointF(width() - kArrowWidth - 3, height() - 4));
    }
    p.setFont(font());
    // Disabled text is drawn grey whatever colour SetTextColour set.
    p.setPen(isEnabled() ? text_ : QColor(170, 170, 170));
    // The text rectangle ends kArrowWidth+4 px before the right edge, so long items never run
    // under the arrow.
    p.drawText(rect().adjusted(6, 0, -(kArrowWidth + 4), 0),
               Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, CurrentText());
    if (hasFocus()) {
        p.setPen(QPen(QColor(255, 255, 255, 140), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(2, 2, -3, -3));
    }
}
