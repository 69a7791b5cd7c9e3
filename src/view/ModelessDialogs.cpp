/*
 * Keeps QPointers to the view's modeless dialogs: Adopt ignores null and already-held dialogs,
 * CloseLater queues Close on the event loop, and Close deletes a dialog only if it is held, also
 * dropping entries whose dialogs were already destroyed.
 */
#include "view/ModelessDialogs.h"

#include <algorithm>

ModelessDialogs::ModelessDialogs(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("ModelessDialogs"));
}

void ModelessDialogs::Adopt(QWidget* dialog) {
    if (dialog != nullptr && !Holds(dialog)) {
        dialogs_.emplace_back(dialog);
    }
}

bool ModelessDialogs::Holds(const QWidget* dialog) const {
    return dialog != nullptr &&
           std::any_of(dialogs_.begin(), dialogs_.end(),
                       [dialog](const QPointer<QWidget>& held) { return held.data() == dialog; });
}

void ModelessDialogs::CloseLater(QWidget* dialog) {
    // The target is captured as a QPointer, so a dialog destroyed before the queued call runs
    // arrives as null and Close does nothing.
    QMetaObject::invokeMethod(
        this, [this, target = QPointer<QWidget>(dialog)] { Close(target); }, Qt::QueuedConnection);
}

void ModelessDialogs::Close(const QPointer<QWidget>& dialog) {
    if (!dialog || !Holds(dialog.data())) {
        return;
    }
    // The entry is removed before the delete, so the list never holds the deleted dialog.
    std::erase_if(dialogs_, [&](const QPointer<QWidget>& held) { return held.isNull() || held == dialog; });
    delete dialog.data();
}
