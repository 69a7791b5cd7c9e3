#include "controls/NumEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include "controls/ControlId.h"
#include "controls/ControlIds.h"
#include "controls/NumSpin.h"

NumEdit::NumEdit(int id, QWidget* parent) : QLineEdit(parent), id_(id) {
    ControlId::Assign(this, id);
    // A click on an unfocused field takes the focus here, not in the framework, so that the first
    // click selects the whole text instead of placing the caret.
    setFocusPolicy(Qt::TabFocus);
    setFrame(false);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    connect(this, &QLineEdit::textEdited, this, [this] { modified_ = true; });
    ApplyColours();
}

void NumEdit::SetType(int type, const QString& unit) {
    setup_.type = type;
    unit_ = unit;
    UpdateText();
}

void NumEdit::SetRange(int minimum, int maximum) {
    setup_.minimum = minimum;
    setup_.maximum = maximum;
    value_ = minimum;
}

void NumEdit::SetValue(int raw) {
    if (raw > setup_.maximum || raw < setup_.minimum) {
        return;
    }
    value_ = raw;
    UpdateText();
}

int NumEdit::GetValue() {
    if (modified_) {
        value_ = NumFormat::ReadText(setup_, text(), value_);
        modified_ = false;
    }
    return value_;
}

void NumEdit::UpdateText() {
    setText(NumFormat::Display(setup_, value_) + unit_);
    InvalidateInParent();
}

void NumEdit::SetFocusLook(bool on) {
    if (on == focusLook_) {
        return;
    }
    focusLook_ = on;
    ApplyColours();
    InvalidateInParent();
}

void NumEdit::SetSpin(NumSpin* spin) {
    spin_ = spin;
}

void NumEdit::SetCustomColours(bool on) {
    customColours_ = on;
    ApplyColours();
}

void NumEdit::InvalidateInParent() {
    if (parentWidget() != nullptr) {
        parentWidget()->update(geometry());
    }
    update();
}

void NumEdit::ApplyColours() {
    QPalette pal = palette();
    if (!customColours_) {
        setPalette(QPalette());
        return;
    }
    if (focusLook_) {
        const QColor back(kFocusBackgroundRgb[0], kFocusBackgroundRgb[1], kFocusBackgroundRgb[2]);
        pal.setColor(QPalette::Base, back);
        pal.setColor(QPalette::Text, Qt::black);
    } else {
        // Transparent: the owner's picture shows through under white text.
        pal.setColor(QPalette::Base, Qt::transparent);
        pal.setColor(QPalette::Text, Qt::white);
    }
    setPalette(pal);
}

void NumEdit::GainFocusLook() {
    focusLook_ = true;
    ApplyColours();
    InvalidateInParent();
    if (partner_) {
        partner_->update();
    }
    if (!isReadOnly()) {
        selectAll();
    }
}

void NumEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (event->reason() == Qt::PopupFocusReason) {
        return;  // back from the context menu: keep the selection the user had
    }
    GainFocusLook();
}

void NumEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (event->reason() == Qt::PopupFocusReason) {
        return;  // the context menu is no leaving of the field
    }
    if (modified_ && CommitTyped()) {
        emit committed(value_);
    }
    focusLook_ = false;
    ApplyColours();
    InvalidateInParent();
    if (partner_) {
        partner_->update();
    }
}

bool NumEdit::CommitTyped() {
    const NumFormat::Commit c = NumFormat::CommitText(setup_, text(), value_);
    if (c.act) {
        value_ = c.raw;
    }
    // "OFF" in a frequency field changes nothing; the field shows the value it still holds rather
    // than a text that is not its value.
    UpdateText();
    return c.act;
}

void NumEdit::mousePressEvent(QMouseEvent* event) {
    // Typed text is committed before the click reports what the field holds: the read rule alone
    // would drop a value out of its bounds, or the whole text for a crossover field.
    if (modified_) {
        CommitTyped();
    }
    emit committed(GetValue());
    if (!hasFocus()) {
        swallowingClick_ = true;
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void NumEdit::mouseMoveEvent(QMouseEvent* event) {
    if (swallowingClick_) {
        event->accept();
        return;
    }
    QLineEdit::mouseMoveEvent(event);
}

void NumEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (swallowingClick_) {
        swallowingClick_ = false;
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void NumEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    QLineEdit::mouseDoubleClickEvent(event);
    QTimer::singleShot(0, this, [this] {
        if (hasFocus()) {
            GainFocusLook();
        }
    });
}

void NumEdit::keyPressEvent(QKeyEvent* event) {
    // The arrow keys step the value through the spin, as with any up-down control's buddy.
    if (spin_ && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        spin_->StepShown(event->key() == Qt::Key_Up);
        if (!isReadOnly()) {
            selectAll();
        }
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
