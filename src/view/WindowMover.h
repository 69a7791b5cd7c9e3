#pragma once

#include <QObject>
#include <QPoint>

class QMouseEvent;
class QWidget;

// Drags the main window by the background of a widget in it (the form has no title bar): a left
// press there takes the keyboard focus to the widget and starts the move, which the window manager
// makes where it can and the mover makes itself where it cannot. Watches the widget's own mouse
// events as its event filter.
class WindowMover : public QObject {
    Q_OBJECT

public:
    explicit WindowMover(QWidget& background);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool OnPress(QMouseEvent& event);
    bool OnMove(QMouseEvent& event);
    void OnRelease(const QMouseEvent& event);

    QWidget& background_;
    bool dragging_ = false;
    QPoint grab_;       // the pointer's screen position at the press
    QPoint grabFrame_;  // the main window's position at the press
};
