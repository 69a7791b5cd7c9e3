#pragma once

class QWidget;

// Where the main window stands: at the remembered position when that still lies on a screen,
// centred otherwise; remembered again when the program ends. Wayland does not let a program know
// or choose where its window is, so there nothing is stored or restored.
class WindowPlacement {
public:
    // True when the remembered position was used.
    static bool Restore(QWidget& window);
    static void Remember(const QWidget& window);
};
