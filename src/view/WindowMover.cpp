#include "view/WindowMover.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

WindowMover::WindowMover(QWidget& background) : QObject(&background), background_(background) {
    background.installEventFilter(this);
}

bool WindowMover::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &background_) {
        return false;
    }
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            return OnPress(*static_cast<QMouseEvent*>(event));
        case QEvent::MouseMove:
            return OnMove(*static_cast<QMouseEvent*>(event));
        case QEvent::MouseButtonRelease:
            OnRelease(*static_cast<QMouseEvent*>(event));
            return false;
        default:
            return false;
    }
}

// True when the press was taken (the widget's own handler does not see it).
bool WindowMover::OnPress(QMouseEvent& event) {
    if (event.button() != Qt::LeftButton) {
        return false;
    }
    background_.setFocus(Qt::MouseFocusReason);
    // The window manager moves the window where it can (Wayland allows nothing else); the mover
    // moves it itself where the platform cannot.
    QWidget* window = background_.window();
    if (QWindow* handle = window->windowHandle(); handle != nullptr && handle->startSystemMove()) {
        event.accept();
        return true;
    }
    grab_ = event.globalPosition().toPoint();
    grabFrame_ = window->pos();
    dragging_ = true;
    event.accept();
    return true;
}

bool WindowMover::OnMove(QMouseEvent& event) {
    if (!dragging_) {
        return false;
    }
    // The grabbed point stays under the pointer, whatever frame the window manager adds.
    background_.window()->move(grabFrame_ + event.globalPosition().toPoint() - grab_);
    event.accept();
    return true;
}

void WindowMover::OnRelease(const QMouseEvent& event) {
    if (event.button() == Qt::LeftButton) {
        dragging_ = false;
    }
}
