/*
 * Draws a bitmap button whose picture and caption colour are picked by two things: its look
 * (checked or not) and its state (pressed, else hover, else normal). SetBitmaps keeps the source
 * pictures, and Rekey turns them into the keyed copies that paintEvent draws. The enter and leave
 * events set the hover through ChangeHover, which also passes it to linked buttons. A right press
 * is turned into a queued menuRequested signal and never reaches the base class.
 */
#include "controls/BitButton.h"

#include <QMouseEvent>
#include <QPainter>

#include "controls/ControlId.h"
#include "controls/SkinPainter.h"
#include "platform/SharedStyle.h"

namespace {
constexpr int kCaptionPixels = 14;
}

BitButton::BitButton(int id, QWidget* parent) : QAbstractButton(parent) {
    ControlId::Assign(this, id);
    // Every caption colour starts white, in both looks and all three states, until SetTextColour
    // changes one.
    for (auto& look : text_) {
        for (QColor& c : look) {
            c = Qt::white;
        }
    }
    setFont(SharedStyle::Arial(kCaptionPixels));
    setCursor(Qt::PointingHandCursor);
}

void BitButton::SetBitmaps(const QPixmap& normal, const QPixmap& hover, const QPixmap& pressed,
                           const QPixmap& checkedNormal, const QPixmap& checkedHover,
                           const QPixmap& checkedPressed) {
    // Row 0 holds the unchecked pictures and row 1 the checked ones, with columns indexed by
    // State.
    const QPixmap* given[2][kStates] = {{&normal, &hover, &pressed},
                                        {&checkedNormal, &checkedHover, &checkedPressed}};
    for (int s = 0; s < kStates; ++s) {
        source_[0][s] = *given[0][s];
        // A null checked picture takes the unchecked picture of the same state, so a button given
        // only three pictures still has one to draw when checked.
        source_[1][s] = given[1][s]->isNull() ? *given[0][s] : *given[1][s];
    }
    // paintEvent draws only the keyed copies, so they are rebuilt whenever the sources or the key
    // change.
    Rekey();
}

void BitButton::SetTransparentColour(QColor key) {
    key_ = key;
    Rekey();
}

void BitButton::Rekey() {
    for (int look = 0; look < 2; ++look) {
        for (int s = 0; s < kStates; ++s) {
            // key_.isValid() is passed as the transparency flag, so the default, invalid QColor
            // asks for no keying until SetTransparentColour gives a real colour.
            keyed_[look][s] = SkinPainter::Keyed(source_[look][s], key_.isValid(), key_);
        }
    }
    update();
}

void BitButton::SetTextColour(State state, bool checked, QColor colour) {
    // The state must be one of the three real states; kStates would index past the row.
    text_[checked ? 1 : 0][state] = colour;
    update();
}

void BitButton::SetLinkedButtons(BitButton* first, BitButton* second) {
    linked_[0] = first;
    linked_[1] = second;
}

void BitButton::SetHover(bool hover) {
    hover_ = hover;
    update();
}

void BitButton::SetCursorFlag(bool on) {
    setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

QSize BitButton::sizeHint() const {
    if (!source_[0][kNormal].isNull()) {
        return SkinPainter::LogicalSize(source_[0][kNormal]);
    }
    // Without a picture the size is the caption's width plus 20 pixels, by 24 high; a caption 50
    // pixels wide gives 70x24.
    return {fontMetrics().horizontalAdvance(text()) + 20, 24};
}

void BitButton::ChangeHover(bool hover) {
    SetHover(hover);
    // A checked button still takes the hover itself but leaves its linked buttons' hover as it is.
    if (isCheckable() && isChecked()) {
        return;
    }
    for (const QPointer<BitButton>& other : linked_) {
        // QPointer becomes null when a linked button is destroyed, so a dead link is skipped.
        if (other) {
            other->SetHover(hover);
        }
    }
}

void BitButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int look = isCheckable() && isChecked() ? 1 : 0;
    const State state = isDown() ? kPressed : hover_ ? kHover : kNormal;
    // A missing picture for hover or pressed falls back to the normal picture of the same look.
    const QPixmap& pm = keyed_[look][state].isNull() ? keyed_[look][kNormal] : keyed_[look][state];
    if (!pm.isNull()) {
        p.drawPixmap(0, 0, pm);
    } else {
        // No picture: the system's face colour, with a frame that shows the state.
        p.fillRect(rect(), palette().color(QPalette::Button));
        // Checked buttons get a blue frame, 2 pixels wide; unchecked ones get the palette's mid
        // colour, 1 pixel wide. Either is darkened while hovered or down.
        QColor frame = look ? QColor(40, 110, 200) : palette().color(QPalette::Mid);
        if (hover_ || isDown()) {
            frame = frame.darker(130);
        }
        p.setPen(QPen(frame, look ? 2 : 1));
        p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    QColor colour = text_[look][state];
    if (pm.isNull() && colour == Qt::white) {
        colour = palette().color(QPalette::ButtonText);  // white on the face colour would vanish
    }
    p.setFont(font());
    // A disabled button draws its caption grey, whatever colour was set.
    p.setPen(isEnabled() ? colour : QColor(150, 150, 150));
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}

void BitButton::enterEvent(QEnterEvent* event) {
    ChangeHover(true);
    QAbstractButton::enterEvent(event);
}

void BitButton::leaveEvent(QEvent* event) {
    ChangeHover(false);
    QAbstractButton::leaveEvent(event);
}

void BitButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        // The signal is queued, so it is emitted after this handler returns. The press is accepted
        // and not passed to QAbstractButton, so a right press never presses or clicks the button.
        QMetaObject::invokeMethod(
            this, [this] { emit menuRequested(); }, Qt::QueuedConnection);
        event->accept();
        return;
    }
    QAbstractButton::mousePressEvent(event);
}
