#pragma once

#include <QString>

class QAction;
class QMenu;

// Menu items carry their command id, as controls carry their control id: in the action's data and
// as its object name ("cmd_32774"), so handlers, tests and automation find them.
class MenuCommand {
public:
    static QString Name(int command);
    static QAction* Add(QMenu& menu, const QString& text, int command);
    // The command of an action; -1 for none.
    static int Of(const QAction* action);
};
