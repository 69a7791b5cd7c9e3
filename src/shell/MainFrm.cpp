/*
 * The borderless main window that holds the one view. Construction fixes its size, titles it in
 * the current language and subscribes to the primary screen's geometry and dpi changes. A display
 * change, or a new primary screen, moves the window to that screen's top-left corner and shows it
 * again. Closing first asks the view's files whether it may close, and only then shuts the link
 * down.
 */
#include "shell/MainFrm.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QRegion>
#include <QScreen>
#include <QWindow>

#include "model/DataDefine.h"
#include "skin/MainLayout.h"
#include "skin/TextTable.h"
#include "view/TuningFileActions.h"
#include "view/ZT350View.h"

CMainFrame::CMainFrame() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    setFixedSize(MainLayout::kSize);
    setWindowTitle(TextTable::Text(TextId::TitleMainWindow, g_nLanguage.load()));
    // The application holds the frame in a unique_ptr, so closing must not delete it as well.
    setAttribute(Qt::WA_DeleteOnClose, false);
    WatchScreen(QGuiApplication::primaryScreen());
    // When the primary screen changes, the new screen is watched too and the window moves to it at
    // once.
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, [this](QScreen* screen) {
        WatchScreen(screen);
        OnDisplayChange();
    });
}

void CMainFrame::WatchScreen(QScreen* screen) {
    if (screen == nullptr) {
        return;
    }
    // UniqueConnection: when a screen becomes primary again, it is not connected twice, which
    // would run OnDisplayChange twice per change.
    connect(screen, &QScreen::geometryChanged, this, &CMainFrame::OnDisplayChange, Qt::UniqueConnection);
    connect(screen, &QScreen::physicalDotsPerInchChanged, this, &CMainFrame::OnDisplayChange,
            Qt::UniqueConnection);
}

void CMainFrame::SetView(CZT350View* view) {
    view_ = view;
    // The view becomes the frame's child, so the frame deletes it; its place is the frame's
    // top-left corner.
    view_->setParent(this);
    view_->move(0, 0);
}

void CMainFrame::CentreOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect available = screen->availableGeometry();
    // Centre minus half the size: with an available area of 0,0 to 1920x1040, QRect::center is
    // (959,519), and an 800x600 window goes to (559,219).
    move(available.center() - QPoint(width() / 2, height() / 2));
}

void CMainFrame::OnDisplayChange() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the window goes to the origin.
    const QPoint corner = screen != nullptr ? screen->geometry().topLeft() : QPoint(0, 0);
    move(corner);
    // The size is fixed again after the display change.
    setFixedSize(MainLayout::kSize);
    show();
    raise();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // Unsaved changes are offered for saving first; Cancel keeps the window.
    if (view_ != nullptr && !view_->Files().MayClose()) {
        event->ignore();
        return;
    }
    // The link is shut down only once closing is certain; after a Cancel it keeps running.
    if (view_ != nullptr) {
        view_->ShutdownLink();
    }
    event->accept();
}

void CMainFrame::changeEvent(QEvent* event) {
    // Re-reads the title in the current language when the window leaves the minimized state.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized) == 0) {
        setWindowTitle(TextTable::Text(TextId::TitleMainWindow, g_nLanguage.load()));
    }
    QWidget::changeEvent(event);
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The window's region is its own rectangle: a window manager that draws shadows or rounded
    // corners around borderless windows leaves this one square.
    setMask(QRegion(rect()));
}
