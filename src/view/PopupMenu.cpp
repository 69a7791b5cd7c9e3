/*
 * Shows popup menus in the skin's colours. Each menu is handed to the newest PopupHook when one
 * exists, and is otherwise run with QMenu::exec. Hooks form a stack through previous_ and the
 * file-level pointer, so destroying a hook brings back the one created before it.
 */
#include "view/PopupMenu.h"

#include <QAction>
#include <QColor>
#include <QMenu>

#include "skin/SkinPalette.h"
#include "view/MenuCommand.h"

namespace {
PopupHook* g_activeHook = nullptr;
}

QString PopupMenu::SkinStyle() {
    const auto colour = [](QRgb rgb) { return QColor(rgb).name(); };
    return QStringLiteral(
               "QMenu { background-color: %1; color: %2; border: 1px solid %3; padding: 3px 0px; }"
               "QMenu::item { padding: 5px 22px 5px 22px; background-color: transparent; }"
               "QMenu::item:selected { background-color: %4; color: %2; }"
               "QMenu::item:disabled { color: %5; }"
               "QMenu::separator { height: 1px; background-color: %3; margin: 3px 6px; }")
        .arg(colour(SkinPalette::kPanelTop), colour(SkinPalette::kText), colour(SkinPalette::kPanelBorder),
             colour(SkinPalette::kAccent), colour(SkinPalette::kTextFaint));
}

QAction* PopupMenu::Exec(QMenu& menu, const QPoint& globalPos) {
    menu.setStyleSheet(SkinStyle());
    // The style sheet is applied before either path, so a hook sees the menu as it would be drawn.
    if (PopupHook* hook = PopupHook::Active()) {
        return hook->Respond(menu, globalPos);
    }
    return menu.exec(globalPos);
}

PopupHook::PopupHook(Responder responder) : previous_(g_activeHook), responder_(std::move(responder)) {
    // The new hook becomes active and remembers the one it replaced.
    g_activeHook = this;
}

PopupHook::~PopupHook() {
    // Restores the previous hook. Hooks must be destroyed in reverse order of creation for the
    // chain to stay right.
    g_activeHook = previous_;
}

PopupHook* PopupHook::Active() {
    return g_activeHook;
}

QAction* PopupHook::Respond(QMenu& menu, const QPoint& globalPos) {
    // Counts every menu offered, even when there is no responder and nullptr is returned.
    ++shown_;
    return responder_ ? responder_(menu, globalPos) : nullptr;
}

QAction* PopupHook::FindCommand(QMenu& menu, int command) {
    const QString name = MenuCommand::Name(command);
    for (QAction* action : menu.actions()) {
        if (action->objectName() == name) {
            return action;
        }
        if (QMenu* sub = action->menu()) {
            // Searches submenus depth first, so the first match in menu order wins.
            if (QAction* found = FindCommand(*sub, command)) {
                return found;
            }
        }
    }
    return nullptr;
}
