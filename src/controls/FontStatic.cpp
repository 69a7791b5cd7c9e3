/*
 * Single-line centred label in Arial at a chosen pixel height; each setter stores its value and
 * schedules a repaint.
 */
#include "controls/FontStatic.h"

#include <QPainter>

#include "controls/ControlId.h"
#include "platform/SharedStyle.h"

namespace {
constexpr int kDefaultPixels = 14;
}

FontStatic::FontStatic(int id, QWidget* parent) : QWidget(parent) {
    ControlId::Assign(this, id);
    setFont(SharedStyle::Arial(kDefaultPixels));
}

void FontStatic::SetText(const QString& text) {
    text_ = text;
    update();
}

void FontStatic::SetFontSize(int pixelHeight) {
    setFont(SharedStyle::Arial(pixelHeight));
    update();
}

void FontStatic::SetTextColour(QColor colour) {
    textColour_ = colour;
    update();
}

void FontStatic::SetBackgroundColour(QColor colour) {
    background_ = colour;
    update();
}

QSize FontStatic::sizeHint() const {
    // The hint is 8 px wider and 4 px taller than the text, so a 50 px text with a 16 px line
    // height hints 58×20.
    return {fontMetrics().horizontalAdvance(text_) + 8, fontMetrics().height() + 4};
}

void FontStatic::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // A default QColor is invalid, so nothing is filled until a background colour is set.
    if (background_.isValid()) {
        p.fillRect(rect(), background_);
    }
    p.setFont(font());
    p.setPen(textColour_);
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text_);
}
