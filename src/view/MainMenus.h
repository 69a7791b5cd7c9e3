#pragma once

#include <QObject>

class EditMenu;
class MenuCommands;
class QWidget;
class XPButton;

// The top bar's system and file menus: each button pops its menu up under the system menu button,
// offers the commands that have a handler, and runs the one chosen.
class MainMenus : public QObject {
    Q_OBJECT

public:
    // Connects the two buttons; the view, the buttons, the commands and the edit menu outlive it.
    MainMenus(QWidget& view, XPButton& systemButton, XPButton& fileButton, MenuCommands& commands,
              const EditMenu& editMenu);

    void ShowSystemMenu();
    void ShowFileMenu();

private:
    void RunChosen(int command);

    QWidget& view_;
    XPButton& systemButton_;
    MenuCommands& commands_;
    const EditMenu& editMenu_;
};
