/*
 * Builds the system menu's scale submenu and maps each scale percent to a menu command by its
 * index in WindowSettings::kScaleChoices. AddTo creates one checkable item per choice, checks the
 * one equal to the stored percent, and disables any item whose command has no handler in the given
 * MenuCommands.
 */
#include "view/ScaleMenu.h"

#include <QAction>
#include <QMenu>

#include "platform/WindowSettings.h"
#include "skin/TextTable.h"
#include "view/MenuCommand.h"
#include "view/MenuCommands.h"
#include "view/ViewIds.h"

// This is a linear search, and the command is kCmdScaleFirst plus the choice's index: a percent at
// index 2 maps to kCmdScaleFirst + 2.
int ScaleMenu::Command(int percent) {
    const auto& choices = WindowSettings::kScaleChoices;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (choices[i] == percent) {
            return kCmdScaleFirst + static_cast<int>(i);
        }
    }
    return -1;
}

void ScaleMenu::AddTo(QMenu& menu, const MenuCommands& commands, int language) {
    QMenu* sub = menu.addMenu(TextTable::Text(TextId::MenuScale, language));
    sub->setObjectName(QStringLiteral("scaleMenu"));
    // With no stored scale, 100 counts as stored, so the 100 % item starts checked if 100 is one
    // of the choices.
    const int stored = WindowSettings::ScalePercent().value_or(100);
    for (const int percent : WindowSettings::kScaleChoices) {
        const int command = Command(percent);
        QAction* item = MenuCommand::Add(*sub, QString::number(percent) + QStringLiteral(" %"), command);
        item->setCheckable(true);
        item->setChecked(percent == stored);
        item->setEnabled(commands.HasHandler(command));
    }
}
