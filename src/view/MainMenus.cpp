/*
 * Builds the system and file menus afresh each time their button is clicked. Each item's text
 * follows the current language, and it is enabled only if MenuCommands has a handler for its
 * command at that moment. Both menus run through PopupMenu::Exec, and the chosen item's command
 * goes to MenuCommands::Run.
 */
#include "view/MainMenus.h"

#include <QMenu>

#include "controls/XPButton.h"
#include "model/DataDefine.h"
#include "skin/TextTable.h"
#include "view/EditMenu.h"
#include "view/MenuCommand.h"
#include "view/MenuCommands.h"
#include "view/PopupMenu.h"
#include "view/ScaleMenu.h"
#include "view/ViewIds.h"

MainMenus::MainMenus(QWidget& view, XPButton& systemButton, XPButton& fileButton, MenuCommands& commands,
                     const EditMenu& editMenu)
    : view_(view), systemButton_(systemButton), commands_(commands), editMenu_(editMenu) {
    connect(&systemButton, &XPButton::clicked, this, [this] { ShowSystemMenu(); });
    connect(&fileButton, &XPButton::clicked, this, [this] { ShowFileMenu(); });
}

void MainMenus::ShowSystemMenu() {
    const int language = g_nLanguage.load();
    QMenu menu(&view_);
    // Source volume has one command for Chinese and another for other languages; only the one for
    // the current language is offered.
    const struct {
        TextId text;
        int command;
    } items[] = {
        {TextId::MenuFirmwareUpdate, kCmdFirmwareUpdate},
        {TextId::MenuLanguage, kCmdLanguage},
        {TextId::MenuSourceVolume, language == kLangChinese ? kCmdSourceVolumeZh : kCmdSourceVolumeEn},
        {TextId::MenuMeasurement, kCmdMeasurement},
        {TextId::MenuAbout, kCmdAbout},
    };
    for (const auto& item : items) {
        // An item without a handler is still listed, but disabled.
        MenuCommand::Add(menu, TextTable::Text(item.text, language), item.command)
            ->setEnabled(commands_.HasHandler(item.command));
    }
    ScaleMenu::AddTo(menu, commands_, language);
    // The offset is taken from the button's top-left in its own coordinates, just below the
    // button, and mapped to the screen.
    const QPoint at = systemButton_.mapToGlobal(QPoint(-10, systemButton_.height() + 5));
    RunChosen(MenuCommand::Of(PopupMenu::Exec(menu, at)));
}

void MainMenus::ShowFileMenu() {
    const int language = g_nLanguage.load();
    QMenu menu(&view_);
    // Open and save also have separate commands per language, chosen the same way.
    const int load = language == kLangChinese ? kCmdSlotLoadZh : kCmdSlotLoadEn;
    const int save = language == kLangChinese ? kCmdSlotSaveZh : kCmdSlotSaveEn;
    MenuCommand::Add(menu, TextTable::Text(TextId::MenuFileOpen, language), load)
        ->setEnabled(commands_.HasHandler(load));
    MenuCommand::Add(menu, TextTable::Text(TextId::MenuFileSave, language), save)
        ->setEnabled(commands_.HasHandler(save));
    editMenu_.Fill(menu, language);
    // Under the system menu button too, further right: the two menus open at one height.
    const QPoint at = systemButton_.mapToGlobal(QPoint(50, systemButton_.height() + 5));
    RunChosen(MenuCommand::Of(PopupMenu::Exec(menu, at)));
}

void MainMenus::RunChosen(int command) {
    // A negative value means no command came back from the menu, so nothing runs.
    if (command >= 0) {
        commands_.Run(command);
    }
}
