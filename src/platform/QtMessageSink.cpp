#include "platform/QtMessageSink.h"

#include <QMetaObject>
#include <QObject>

QtMessageSink::QtMessageSink(Handler handler)
    : receiver_(std::make_unique<QObject>()), handler_(std::move(handler)) {}

QtMessageSink::~QtMessageSink() = default;

void QtMessageSink::Post(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    // One posted event per message on one receiver: Qt's event queue keeps them in posting order.
    QMetaObject::invokeMethod(
        receiver_.get(),
        [this, message, wParam, lParam] {
            if (handler_) {
                handler_(message, wParam, lParam);
            }
        },
        Qt::QueuedConnection);
}
