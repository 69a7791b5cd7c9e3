/*
 * Draws an etched group frame with an optional caption set into its top edge. The setters store
 * the text or colour and repaint.
 */
#include "controls/SxGroupBox.h"

#include <QPainter>

#include "controls/ControlId.h"
#include "platform/SharedStyle.h"

namespace {
constexpr int kCaptionPixels = 14;
constexpr int kCaptionIndent = 8;
}  // namespace

SxGroupBox::SxGroupBox(int id, QWidget* parent) : QWidget(parent) {
    ControlId::Assign(this, id);
    setFont(SharedStyle::Arial(kCaptionPixels));
}

void SxGroupBox::SetText(const QString& text) {
    text_ = text;
    update();
}

void SxGroupBox::SetTextColour(QColor colour) {
    colour_ = colour;
    update();
}

void SxGroupBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(font());
    const QFontMetrics fm = fontMetrics();
    // The frame's top edge runs through the middle of the caption's line height, so the text sits
    // across the line.
    const int top = fm.height() / 2;
    // Six pixels of padding around the text; an empty caption leaves no gap in the line.
    const int captionWidth = text_.isEmpty() ? 0 : fm.horizontalAdvance(text_) + 6;
    const QRect frame = rect().adjusted(0, top, -2, -2);
    // Etched frame: shadow line, highlight line one pixel down and right; the caption cuts a gap.
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    for (int pass = 0; pass < 2; ++pass) {
        const QRect r = frame.translated(pass, pass);
        p.setPen(pass == 0 ? shadow : light);
        // The gap in the top line runs from the indent minus 2 to the indent plus the caption
        // width.
        p.drawLine(r.topLeft(), QPoint(r.left() + kCaptionIndent - 2, r.top()));
        p.drawLine(QPoint(r.left() + kCaptionIndent + captionWidth, r.top()), r.topRight());
        p.drawLine(r.topRight(), r.bottomRight());
        p.drawLine(r.bottomRight(), r.bottomLeft());
        p.drawLine(r.bottomLeft(), r.topLeft());
    }
    if (!text_.isEmpty()) {
        // A colour never set is invalid and falls back to the palette's window-text colour.
        p.setPen(colour_.isValid() ? colour_ : palette().color(QPalette::WindowText));
        // The caption box starts one pixel inside the gap, and the text is centred in it.
        p.drawText(QRect(kCaptionIndent + 1, 0, captionWidth, fm.height()), Qt::AlignCenter, text_);
    }
}
