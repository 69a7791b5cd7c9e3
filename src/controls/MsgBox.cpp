#include "controls/MsgBox.h"

#include "controls/ControlId.h"
#include "controls/ControlIds.h"
#include "platform/Dialogs.h"

CMsgBox::CMsgBox(QWidget* parent) : QWidget(parent) {
    ControlId::Assign(this, kMsgBoxId);
    setWindowTitle(QString::fromLatin1(kMsgBoxWindowText));
    hide();
    timer_.setInterval(kMsgBoxTimerMs);
    connect(&timer_, &QTimer::timeout, &timer_, &QTimer::stop);
}

void CMsgBox::Show(const QString& text) {
    timer_.start();
    Dialogs::Information(parentWidget() ? parentWidget()->window() : nullptr, text);
}
