/*
 * Implements the up-down control. A left press on the upper or lower half steps the value, and
 * holding it repeats through repeatTimer_ with steps that grow over time. During a hold,
 * reportTimer_ limits committed reports, and release sends a final one. position_ holds the value
 * and is mirrored into the buddy through SetValue; the buddy's own reports update position_ and
 * are passed on. For grid types, a plain step only gives the direction and the value moves to the
 * neighbouring kFrequencyGrid entry.
 */
#include "controls/NumSpin.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "controls/ControlId.h"
#include "controls/ControlIds.h"
#include "controls/NumEdit.h"
#include "model/DataDefine.h"
#include "platform/Dialogs.h"

namespace {

// Auto-repeat of a held button: first repeat, then the repeat period; the step grows with time.
constexpr int kFirstRepeatMs = 350;
constexpr int kRepeatMs = 60;
struct Acceleration {
    qint64 afterMs;
    int step;
};
// Entries are tried in order, so they must run from the longest hold down: a 2.5 s hold steps by
// 5, a 6 s hold by 20, and the 0 entry covers the rest.
constexpr Acceleration kAcceleration[] = {{5000, 20}, {2000, 5}, {0, 1}};

bool SnapsToGrid(int type) {
    return type == kTypeFrequency || type == kTypeCrossoverHz || type == kTypeGridFrequency;
}

int GridEntry(int index) {
    return static_cast<int>(kFrequencyGrid[static_cast<std::size_t>(index)]);
}

}  // namespace

NumSpin::NumSpin(int id, QWidget* parent) : QWidget(parent), id_(id) {
    ControlId::Assign(this, id);
    // Clicking the arrows leaves keyboard focus where it was, e.g. in the buddy.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    reportTimer_.setTimerType(Qt::PreciseTimer);
    reportTimer_.setInterval(kSpinReportMs);
    connect(&reportTimer_, &QTimer::timeout, this, &NumSpin::OnReportTick);
    connect(&repeatTimer_, &QTimer::timeout, this, &NumSpin::OnRepeat);
    resize(sizeHint());
}

void NumSpin::SetBuddy(NumEdit* buddy) {
    // Cuts the previous buddy's reports before the new buddy is connected.
    disconnect(buddyReports_);
    buddy_ = buddy;
    if (buddy_) {
        buddy_->SetSpin(this);
        buddyReports_ = connect(buddy_, &NumEdit::committed, this, [this](int raw) {
            position_ = raw;
            emit committed(raw);
        });
    }
}

void NumSpin::GetRange(int& minimum, int& maximum) const {
    minimum = minimum_;
    maximum = maximum_;
}

void NumSpin::SetRange(int minimum, int maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
    if (buddy_) {
        buddy_->SetRange(minimum, maximum);
        rememberedType_ = buddy_->Type();
    }
    // Only clamps position_, while the buddy's SetRange puts its value to the minimum, so the two
    // can differ until the next SetValue.
    position_ = std::clamp(position_, minimum_, std::max(minimum_, maximum_));
}

int NumSpin::GetValue() {
    if (buddy_) {
        // The buddy's GetValue reads its typed text, so an uncommitted entry becomes the position.
        position_ = buddy_->GetValue();
    }
    return position_;
}

void NumSpin::SetValue(int raw) {
    if (raw < minimum_ || raw > maximum_) {
        const int shownId = buddy_ ? buddy_->Id() : id_;
        const QString text = QString::asprintf("%d:", shownId) +
                             QString::fromUtf8(g_nLanguage.load() == kLangChinese ? "数据错误" : "Data err");
        Dialogs::Information(window(), text);
        return;
    }
    position_ = raw;
    if (buddy_) {
        buddy_->SetValue(raw);
    }
}

bool NumSpin::IsModified() const {
    return buddy_ && buddy_->IsModified();
}

void NumSpin::StepBy(int delta) {
    Step(delta, SnapsToGrid(rememberedType_));
}

void NumSpin::StepShown(bool up) {
    const int type = buddy_ ? buddy_->Type() : rememberedType_;
    const int delta = (up ? 1 : -1) * (type == kTypeQ ? -1 : 1);
    Step(delta, SnapsToGrid(type));
}

void NumSpin::Step(int delta, bool grid) {
    const int before = position_;
    // A step right after typing continues from the typed entry. buddyValue is the buddy's stored
    // value before this step, used to decide whether to snap.
    const int start = (buddy_ && buddy_->IsModified()) ? buddy_->GetValue() : position_;
    const int buddyValue = buddy_ ? buddy_->StoredValue() : before;
    const int stepped = std::clamp(start + delta, minimum_, std::max(minimum_, maximum_));
    if (stepped != position_) {
        position_ = stepped;
        changed_ = true;
    }
    // Snapping is skipped when the clamped step leaves the value equal to the buddy's stored one,
    // as at a range end. The move up stops at the last grid entry and the maximum; the move down
    // stops at grid index 1 and the minimum.
    if (grid && delta != 0 && position_ != buddyValue) {
        // The plain step only tells the direction: move to the neighbouring grid frequency.
        const int k = NearestGridIndex(position_);
        int target = 0;
        if (delta > 0) {
            target = std::min(GridEntry(std::min(k + 1, static_cast<int>(kGridPoints) - 1)), maximum_);
        } else {
            target = std::max(GridEntry(std::max(k - 1, 1)), minimum_);
        }
        position_ = target;
        changed_ = changed_ || position_ != before;
    }
    if (buddy_) {
        buddy_->SetValue(position_);
    }
    update();
    // While a button is held, reports come from the report timer and from release instead.
    if (!pressed_) {
        ReportStep();
    }
}

void NumSpin::ReportStep() {
    emit committed(position_);
}

void NumSpin::OnReportTick() {
    if (changed_) {
        changed_ = false;
        ReportStep();
    }
}

int NumSpin::RepeatDelta() const {
    for (const Acceleration& a : kAcceleration) {
        // Time since the press that started the hold.
        if (held_.elapsed() >= a.afterMs) {
            return a.step;
        }
    }
    return 1;
}

void NumSpin::OnRepeat() {
    if (heldDirection_ == 0) {
        repeatTimer_.stop();
        return;
    }
    // The first timeout comes after kFirstRepeatMs; later ones come every kRepeatMs.
    repeatTimer_.setInterval(kRepeatMs);
    StepBy(heldDirection_ * RepeatDelta());
}

void NumSpin::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        QWidget::mousePressEvent(event);
        return;
    }
    pressed_ = true;
    reportTimer_.start();
    // The upper half steps up (+1), the lower half down (-1).
    heldDirection_ = event->position().y() < height() / 2.0 ? 1 : -1;
    held_.start();
    StepBy(heldDirection_);
    repeatTimer_.start(kFirstRepeatMs);
    event->accept();
}

void NumSpin::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    pressed_ = false;
    heldDirection_ = 0;
    repeatTimer_.stop();
    reportTimer_.stop();
    // Reports a last step that the report timer had not yet sent.
    if (changed_) {
        changed_ = false;
        ReportStep();
    }
    update();
    event->accept();
}

void NumSpin::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int half = height() / 2;
    const QRect halves[2] = {QRect(0, 0, width(), half), QRect(0, half, width(), height() - half)};
    for (int i = 0; i < 2; ++i) {
        // Draws the half of the button being held in darker colours.
        const bool down = pressed_ && heldDirection_ == (i == 0 ? 1 : -1);
        const QRectF r = QRectF(halves[i]).adjusted(0.5, 0.5, -0.5, -0.5);
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, down ? QColor(70, 90, 120) : QColor(92, 100, 116));
        g.setColorAt(1, down ? QColor(50, 66, 92) : QColor(52, 58, 70));
        p.setPen(QColor(30, 32, 38));
        p.setBrush(g);
        p.drawRoundedRect(r, 2, 2);
        const QPointF c = r.center();
        const qreal w = std::max(2.0, r.width() / 4.0);
        const qreal h = std::max(1.5, r.height() / 5.0);
        QPainterPath arrow;
        if (i == 0) {
            arrow.moveTo(c.x() - w, c.y() + h / 2);
            arrow.lineTo(c.x() + w, c.y() + h / 2);
            arrow.lineTo(c.x(), c.y() - h);
        } else {
            arrow.moveTo(c.x() - w, c.y() - h / 2);
            arrow.lineTo(c.x() + w, c.y() - h / 2);
            arrow.lineTo(c.x(), c.y() + h);
        }
        arrow.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(isEnabled() ? QColor(230, 234, 240) : QColor(130, 130, 130));
        p.drawPath(arrow);
    }
}
