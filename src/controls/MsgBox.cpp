/*
 * Hidden window carrying id 1000 and a fixed title; Show runs a modal information box over the
 * parent's top-level window.
 */
#include "controls/MsgBox.h"

#include "controls/ControlId.h"
#include "controls/ControlIds.h"
#include "platform/Dialogs.h"

CMsgBox::CMsgBox(QWidget* parent) : QWidget(parent) {
    ControlId::Assign(this, kMessageBoxId);
    setWindowTitle(QString::fromLatin1(kMessageBoxWindowText));
    hide();
    timer_.setInterval(kMessageBoxTimerMs);
    // The timer stops itself on its first timeout, so IsTimerActive is true for about one second
    // after Show.
    connect(&timer_, &QTimer::timeout, &timer_, &QTimer::stop);
}

void CMsgBox::Show(const QString& text) {
    timer_.start();
    Dialogs::Information(parentWidget() ? parentWidget()->window() : nullptr, text);
}
