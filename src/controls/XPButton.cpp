/*
 * Draws a skinned button from up to ten pictures, chosen by checked look and state, or a
 * procedural face when no picture is set. The setters store source pictures, and Rekey rebuilds
 * every keyed copy, so a key colour set later also applies to pictures set earlier. SetBitmaps
 * also fixes the size. Hover is tracked by enter and leave events.
 */
#include "controls/XPButton.h"

#include <QPainter>

#include "controls/ControlId.h"
#include "controls/SkinPainter.h"
#include "platform/SharedStyle.h"

namespace {
constexpr int kCaptionPixels = 15;
}

XPButton::XPButton(int id, QWidget* parent) : QAbstractButton(parent) {
    ControlId::Assign(this, id);
    setFont(SharedStyle::Arial(kCaptionPixels, QFont::Bold));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void XPButton::SetBitmaps(const QPixmap& normal, const QPixmap& hover, const QPixmap& focus,
                          const QPixmap& checkedNormal, const QPixmap& checkedHover,
                          const QPixmap& checkedFocus) {
    // Row 0 holds the unchecked look and row 1 the checked look.
    source_[0][kNormal] = normal;
    source_[0][kHover] = hover;
    source_[0][kFocus] = focus;
    source_[1][kNormal] = checkedNormal;
    source_[1][kHover] = checkedHover;
    source_[1][kFocus] = checkedFocus;
    Rekey();
    if (!normal.isNull()) {
        // The size follows the unchecked normal picture only; a null picture leaves the size as it
        // was.
        setFixedSize(SkinPainter::LogicalSize(normal));
    }
}

void XPButton::SetPressedBitmaps(const QPixmap& unchecked, const QPixmap& checked) {
    source_[0][kPressed] = unchecked;
    source_[1][kPressed] = checked;
    Rekey();
}

void XPButton::SetInactiveBitmaps(const QPixmap& unchecked, const QPixmap& checked) {
    source_[0][kInactive] = unchecked;
    source_[1][kInactive] = checked;
    Rekey();
}

void XPButton::SetTransparentColour(QColor key) {
    key_ = key;
    Rekey();
}

void XPButton::Rekey() {
    for (int look = 0; look < 2; ++look) {
        for (int s = 0; s < kStates; ++s) {
            // Keying is switched on only once a valid key colour has been set; until then the flag
            // passed is false.
            keyed_[look][s] = SkinPainter::Keyed(source_[look][s], key_.isValid(), key_);
        }
    }
    update();
}

void XPButton::SetTextColours(QColor normal, QColor hover) {
    textNormal_ = normal;
    textHover_ = hover;
    update();
}

void XPButton::SetCursorFlag(bool on) {
    setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

QSize XPButton::sizeHint() const {
    if (!source_[0][kNormal].isNull()) {
        return SkinPainter::LogicalSize(source_[0][kNormal]);
    }
    return {fontMetrics().horizontalAdvance(text()) + 24, 26};
}

const QPixmap& XPButton::PictureFor(State state, bool checked) const {
    // A look without its own picture for a state shows its normal picture.
    const int look = checked ? 1 : 0;
    return keyed_[look][state].isNull() ? keyed_[look][kNormal] : keyed_[look][state];
}

void XPButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // A button that is not checkable always uses the unchecked look.
    const bool checked = isCheckable() && isChecked();
    State state = kNormal;
    // Priority runs disabled, pressed, hovered, focused, then normal; for example, a focused
    // button under the mouse shows its hover picture.
    if (!isEnabled()) {
        state = kInactive;
    } else if (isDown()) {
        state = kPressed;
    } else if (hover_) {
        state = kHover;
    } else if (hasFocus()) {
        state = kFocus;
    }
    // Any picture in either look turns off the procedural face. If both the chosen picture and its
    // normal fallback are null, only the text is drawn.
    bool anyPicture = false;
    for (const auto& look : source_) {
        for (const QPixmap& pm : look) {
            anyPicture = anyPicture || !pm.isNull();
        }
    }
    if (anyPicture) {
        const QPixmap& pm = PictureFor(state, checked);
        if (!pm.isNull()) {
            p.drawPixmap(0, 0, pm);
        }
    } else {
        using Face = SkinPainter::Face;
        // Pressed and inactive override the checked look, and focus has no face of its own, so it
        // draws as normal.
        Face face = checked ? (state == kHover ? Face::CheckedHover : Face::Checked)
                            : (state == kHover ? Face::Hover : Face::Normal);
        if (state == kPressed) {
            face = Face::Pressed;
        } else if (state == kInactive) {
            face = Face::Inactive;
        }
        SkinPainter::DrawButtonFace(p, rect(), face);
    }
    if (!text().isEmpty()) {
        p.setFont(font());
        // Disabled text is grey whatever colours were set; while pressed, the caption shifts one
        // pixel down and right.
        p.setPen(!isEnabled() ? QColor(170, 170, 170) : hover_ ? textHover_ : textNormal_);
        p.drawText(rect().translated(isDown() ? QPoint(1, 1) : QPoint()), Qt::AlignCenter, text());
    }
}

void XPButton::enterEvent(QEnterEvent* event) {
    hover_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void XPButton::leaveEvent(QEvent* event) {
    hover_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}
