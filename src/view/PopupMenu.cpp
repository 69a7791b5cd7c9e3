#include "view/PopupMenu.h"

#include <QAction>
#include <QMenu>

#include "view/MenuCommand.h"

namespace {
PopupHook* g_activeHook = nullptr;
}

QAction* PopupMenu::Exec(QMenu& menu, const QPoint& globalPos) {
    if (PopupHook* hook = PopupHook::Active()) {
        return hook->Respond(menu, globalPos);
    }
    return menu.exec(globalPos);
}

PopupHook::PopupHook(Responder responder) : previous_(g_activeHook), responder_(std::move(responder)) {
    g_activeHook = this;
}

PopupHook::~PopupHook() {
    g_activeHook = previous_;
}

PopupHook* PopupHook::Active() {
    return g_activeHook;
}

QAction* PopupHook::Respond(QMenu& menu, const QPoint& globalPos) {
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
            if (QAction* found = FindCommand(*sub, command)) {
                return found;
            }
        }
    }
    return nullptr;
}
