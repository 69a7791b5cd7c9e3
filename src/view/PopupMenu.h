#pragma once

#include <QPoint>
#include <QString>
#include <functional>

class QAction;
class QMenu;

// Runs the view's popup menus. While a PopupHook exists the hook picks the item instead of the
// user, so tests see the real menu (items, checks, disabled items) without a modal loop.
class PopupMenu {
public:
    // The chosen action, or nullptr when the menu was dismissed. The menu (and its submenus) is
    // drawn in the skin's colours.
    static QAction* Exec(QMenu& menu, const QPoint& globalPos);
    // The style sheet that draws a menu in the skin.
    static QString SkinStyle();
};

// Stands in for the user at every popup menu while it exists; the newest hook wins.
class PopupHook {
public:
    using Responder = std::function<QAction*(QMenu& menu, const QPoint& globalPos)>;

    explicit PopupHook(Responder responder);
    ~PopupHook();
    PopupHook(const PopupHook&) = delete;
    PopupHook& operator=(const PopupHook&) = delete;

    static PopupHook* Active();
    QAction* Respond(QMenu& menu, const QPoint& globalPos);
    int Shown() const { return shown_; }

    // The action whose object name is the menu command's name ("cmd_32794"), searched through
    // every submenu; nullptr when the menu has none.
    static QAction* FindCommand(QMenu& menu, int command);

private:
    PopupHook* previous_;
    Responder responder_;
    int shown_ = 0;
};
