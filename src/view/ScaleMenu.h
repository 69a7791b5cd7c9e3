#pragma once

class MenuCommands;
class QMenu;

// The system menu's scale submenu: one checkable item per scale, the stored choice checked. The
// items run the view's commands kCmdScaleFirst + index, which the shell serves; an item without
// a handler is disabled.
class ScaleMenu {
public:
    // The command of a scale in percent; -1 for a percent that is not a choice.
    static int Command(int percent);
    static void AddTo(QMenu& menu, const MenuCommands& commands, int language);
};
