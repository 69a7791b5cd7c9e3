#pragma once

#include <QPoint>
#include <QString>
#include <array>
#include <optional>

// What the window remembers between runs: the scale it is drawn at, where it stood, and the folder
// the file dialogs last showed. Kept in the program's settings file (SettingsStore), so a test that
// moves XDG_CONFIG_HOME is obeyed at once.
class WindowSettings {
public:
    // The scales a user may choose, in percent; 100 draws the layout's own pixels.
    static constexpr std::array<int, 4> kScaleChoices = {100, 125, 150, 200};

    // Percent, or nothing when no choice was stored (or what was stored is not a number).
    static std::optional<int> ScalePercent();
    static bool SetScalePercent(int percent);

    // The main window's top-left corner in screen coordinates.
    static std::optional<QPoint> Position();
    static bool SetPosition(QPoint corner);

    // Empty when none was stored.
    static QString LastFolder();
    static bool SetLastFolder(const QString& folder);
};
