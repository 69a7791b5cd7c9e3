#pragma once

#include <QWidget>

class CZT350View;
class QScreen;

// The main window: borderless, the size of the view, centred on the screen at start; after a
// change of the display it moves to the screen's top-left corner. A close request ends the link
// worker before any window goes.
class CMainFrame : public QWidget {
    Q_OBJECT

public:
    CMainFrame();

    // The one view; the frame takes it as its only child.
    void SetView(CZT350View* view);
    CZT350View* View() const { return view_; }

    void CentreOnScreen();
    // After a change of resolution or colour depth.
    void OnDisplayChange();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void WatchScreen(QScreen* screen);

    CZT350View* view_ = nullptr;
};
