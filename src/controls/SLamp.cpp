/*
 * Draws the level meter into an off-screen image on every level change and resize, and paints that
 * image as it stands.
 */
#include "controls/SLamp.h"

#include <QPainter>
#include <algorithm>

#include "controls/ControlId.h"

namespace {

constexpr int kLevelLow = 4;
constexpr int kLevelHigh = 40;
constexpr int kLevelSpan = kLevelHigh - kLevelLow;
const QColor kMeterBackground(41, 41, 49);

QColor ColumnColour(int e) {
    // 0..255 raises red at full green (green to yellow); 256..510 lowers green at full red (yellow
    // to red).
    return e <= 255 ? QColor(std::max(e, 0), 255, 0) : QColor(255, std::clamp(510 - e, 0, 255), 0);
}

}  // namespace

SLamp::SLamp(int id, QWidget* parent) : QWidget(parent) {
    ControlId::Assign(this, id);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SLamp::SetLevel(int level) {
    if (level > peak_) {
        peak_ = level;
    }
    if (level == 0) {
        peak_ = 0;
    }
    level_ = std::clamp(level, kLevelLow, kLevelHigh);
    Render();
    if (peak_ > 0) {
        --peak_;
    }
    update();
}

void SLamp::Render() {
    const int w = std::max(1, width());
    const int h = std::max(1, height());
    meter_ = QImage(w, h, QImage::Format_RGB32);
    meter_.fill(kMeterBackground);
    QPainter p(&meter_);
    const int step = std::max(1, 510 / w);
    // Example: width 120, level 22 gives 18 * 120 / 36 = 60, so columns 0..60 are filled; step is
    // 510 / 120 = 4, giving column 60 the value 240.
    const int end = std::min((level_ - kLevelLow) * w / kLevelSpan, w - 1);
    for (int i = 0; i <= end; ++i) {
        p.setPen(ColumnColour(i * step));
        p.drawLine(i, 0, i, h - 1);
    }
    if (peak_ > 0) {
        // A peak of 1..3 gives a negative column and draws nothing.
        const int column = std::min((peak_ - kLevelLow) * w / kLevelSpan, w - 1);
        if (column >= 0) {
            p.setPen(ColumnColour((end + 1) * step));
            p.drawLine(column, 0, column, h - 1);
        }
    }
}

void SLamp::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Render();
}

void SLamp::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (meter_.size() != size()) {
        Render();
    }
    p.drawImage(0, 0, meter_);
}
