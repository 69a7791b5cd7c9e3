/*
 * Holds one shared hub whose Post re-emits a message as its Message signal.
 */
#include "controls/SlotButtonHub.h"

SlotButtonHub* SlotButtonHub::Instance() {
    static SlotButtonHub hub;
    return &hub;
}

void SlotButtonHub::Post(unsigned message, quintptr wParam, qintptr lParam) {
    // Queued, so listeners get the signal from the event loop after Post returns.
    QMetaObject::invokeMethod(
        this, [this, message, wParam, lParam] { emit Message(message, wParam, lParam); },
        Qt::QueuedConnection);
}
