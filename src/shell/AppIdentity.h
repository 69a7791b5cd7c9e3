#pragma once

#include <QIcon>
#include <QString>

// How the desktop knows the program: the desktop entry's name (which ties the window to its
// launcher, icon and MIME types on Wayland and X11), the window icon and the version.
class AppIdentity {
public:
    static QString DesktopFileName();  // "io.github.dsptuner.DspTune"
    // The packaged icon in every size it ships in.
    static QIcon Icon();
    // Sets all three on the application.
    static void Apply();
};
