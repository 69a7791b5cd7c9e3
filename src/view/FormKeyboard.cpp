#include "view/FormKeyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "controls/NumEdit.h"

FormKeyboard::FormKeyboard(QWidget& form, QWidget& eqFrame, const QWidget& tabFrom)
    : QObject(&form), form_(form), eqFrame_(eqFrame), tabFrom_(tabFrom) {}

void FormKeyboard::Install() {
    qApp->installEventFilter(this);
}

void FormKeyboard::Uninstall() {
    qApp->removeEventFilter(this);
}

bool FormKeyboard::HandleKey(const QObject* watched, const QKeyEvent& key) {
    switch (key.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            // The entry that had the focus commits its text by losing it; nothing closes.
            form_.setFocus(Qt::OtherFocusReason);
            return true;
        case Qt::Key_Tab:
            if (watched == &tabFrom_) {
                eqFrame_.setFocus(Qt::TabFocusReason);
                return true;
            }
            return false;
        default:
            return false;
    }
}

bool FormKeyboard::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::MouseButtonPress) {
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    // Only the form's own controls: dialogs and popups are windows of their own.
    if (widget == nullptr || widget == &form_ || !form_.isAncestorOf(widget) ||
        widget->window() != form_.window()) {
        return false;
    }
    if (type == QEvent::MouseButtonPress) {
        // A left click anywhere gives the form the focus first, so that an entry being typed in
        // commits before the click acts.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        QWidget* focus = QApplication::focusWidget();
        if (mouse->button() == Qt::LeftButton && focus != nullptr && focus != widget &&
            qobject_cast<NumEdit*>(focus) != nullptr && form_.isAncestorOf(focus)) {
            form_.setFocus(Qt::MouseFocusReason);
        }
        return false;
    }
    // The EQ panel in its frame keeps its own keyboard rules.
    if (eqFrame_.isAncestorOf(widget)) {
        return false;
    }
    return HandleKey(watched, *static_cast<QKeyEvent*>(event));
}
