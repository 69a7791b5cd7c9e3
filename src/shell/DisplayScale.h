#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "platform/WindowSettings.h"

// The scale the window is drawn at. The layout is in pixels at 96 dpi and stays so by default; a
// user on a dense screen picks 125, 150 or 200 % (command line or system menu; the choice is
// remembered). Qt draws the whole window at that factor, and the artwork, drawn in code, is drawn
// at the screen's pixel density, so it stays sharp. The factor is Qt's QT_SCALE_FACTOR, which must
// be set before the application object exists: a choice made in the menu applies at the next start.
class DisplayScale {
public:
    static constexpr auto kChoices = WindowSettings::kScaleChoices;

    // "150" or "150%"; nothing for anything that is not one of the choices.
    static std::optional<int> ParsePercent(const QString& text);

    // The percent this start is drawn at: the command line's, else the user's own QT_SCALE_FACTOR
    // (0: left alone), else the stored choice, else 100.
    static int Choose(int commandLinePercent, bool userSetScaleFactor, std::optional<int> stored);

    // Before QApplication: chooses as above from the environment and the settings, and sets
    // QT_SCALE_FACTOR when the choice is not the user's own factor. Returns the percent chosen
    // (0 when the user's QT_SCALE_FACTOR stands). remember stores a command-line choice.
    static int ApplyBeforeApplication(int commandLinePercent, bool remember);

    // "1.25" for 125: the factor as Qt reads it, without the locale.
    static QByteArray FactorText(int percent);
};
