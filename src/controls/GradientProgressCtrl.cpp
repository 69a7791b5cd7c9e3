/*
 * Progress bar with a range and a position. paintEvent fills the done fraction with a
 * green-to-blue gradient over white. PercentText builds the optional label in English or Chinese,
 * chosen from g_nLanguage.
 */
#include "controls/GradientProgressCtrl.h"

#include <QLinearGradient>
#include <QPainter>

#include "controls/ControlId.h"
#include "model/DataDefine.h"
#include "platform/SharedStyle.h"

namespace {
const QColor kFillStart(113, 210, 49);
const QColor kFillEnd(0, 0, 255);
constexpr int kTextPixels = 13;
}  // namespace

GradientProgressCtrl::GradientProgressCtrl(int id, QWidget* parent) : QWidget(parent) {
    ControlId::Assign(this, id);
    setFont(SharedStyle::Arial(kTextPixels));
}

void GradientProgressCtrl::SetRange(int lower, int upper) {
    lower_ = lower;
    upper_ = upper;
    update();
}

void GradientProgressCtrl::SetPos(int position) {
    position_ = position;
    // repaint paints synchronously, so the bar moves even while the caller keeps the event loop
    // busy.
    repaint();
}

void GradientProgressCtrl::SetShowText(bool on) {
    showText_ = on;
    update();
}

QString GradientProgressCtrl::PercentText() const {
    const double span = upper_ - lower_;
    // An empty range gives 0 %. Range 0..200 at 50 gives 25, which "%3.0f" formats as " 25", so
    // the label reads "Complete 25 %".
    const double percent = span == 0 ? 0.0 : 100.0 * (position_ - lower_) / span;
    const char* done = g_nLanguage.load() == kLangChinese ? "已完成" : "Complete";
    return QString::fromUtf8(done) + QString::asprintf("%3.0f %%", percent);
}

void GradientProgressCtrl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // A reversed or empty range, or a position outside it, draws neither fill nor text.
    const bool inRange = upper_ > lower_ && position_ >= lower_ && position_ <= upper_;
    if (inRange && position_ > lower_) {
        const int filled =
            static_cast<int>(static_cast<double>(width()) * (position_ - lower_) / (upper_ - lower_));
        const QRect part(0, 0, filled, height());
        // The gradient spans the filled part only, so its right end is always blue.
        QLinearGradient g(part.topLeft(), part.topRight());
        g.setColorAt(0, kFillStart);
        g.setColorAt(1, kFillEnd);
        p.fillRect(part, g);
    }
    if (showText_ && inRange) {
        p.setFont(font());
        p.setPen(Qt::black);
        p.drawText(rect(), Qt::AlignCenter, PercentText());
    }
}
