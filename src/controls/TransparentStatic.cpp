/*
 * Shows a label that paints only its text, word-wrapped and aligned, over a translucent
 * background. Each setter stores its value and repaints.
 */
#include "controls/TransparentStatic.h"

#include <QPainter>

#include "controls/ControlId.h"

CTransparentStatic::CTransparentStatic(int id, QWidget* parent) : QWidget(parent) {
    ControlId::Assign(this, id);
    setAttribute(Qt::WA_TranslucentBackground);
}

void CTransparentStatic::SetText(const QString& text) {
    text_ = text;
    update();
}

void CTransparentStatic::SetTextColour(QColor colour) {
    colour_ = colour;
    update();
}

void CTransparentStatic::SetAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

QSize CTransparentStatic::sizeHint() const {
    // Four pixels wider and two taller than the text on one line; wrapped lines are not counted.
    return {fontMetrics().horizontalAdvance(text_) + 4, fontMetrics().height() + 2};
}

void CTransparentStatic::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(font());
    p.setPen(colour_);
    p.drawText(rect(), static_cast<int>(alignment_) | Qt::TextWordWrap, text_);
}
