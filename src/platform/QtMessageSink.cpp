#include "platform/QtMessageSink.h"

#include <QMetaObject>
#include <QObject>

QtMessageSink::QtMessageSink(Handler handler)
    : receiver_(std::make_unique<QObject>()), handler_(std::move(handler)) {}

QtMessageSink::~QtMessageSink() = default;

void QtMessageSink::Post(PostedEvent event) {
    // One queued call per event on one receiver: Qt's event queue keeps them in posting order.
    QMetaObject::invokeMethod(
        receiver_.get(),
        [this, event] {
            if (handler_) {
                handler_(event);
            }
        },
        Qt::QueuedConnection);
}
