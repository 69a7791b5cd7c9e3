/*
 * Gives each menu action its command id twice: as the action's data, which Of reads back, and as
 * its object name, so command 32774 is named "cmd_32774".
 */
#include "view/MenuCommand.h"

#include <QAction>
#include <QMenu>

namespace {
constexpr const char* kPrefix = "cmd_";
}

QString MenuCommand::Name(int command) {
    return kPrefix + QString::number(command);
}

QAction* MenuCommand::Add(QMenu& menu, const QString& text, int command) {
    QAction* action = menu.addAction(text);
    action->setData(command);
    action->setObjectName(Name(command));
    return action;
}

int MenuCommand::Of(const QAction* action) {
    if (action == nullptr) {
        return -1;
    }
    bool ok = false;
    // A null action, or data that does not convert to an int, yields -1.
    const int command = action->data().toInt(&ok);
    return ok ? command : -1;
}
