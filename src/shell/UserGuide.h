#pragma once

#include <QString>
#include <QStringList>

// The user guide is the README with its pictures: installed in the package's documentation
// folder, or found in the source tree of a build that has not been installed.
class UserGuide {
public:
    // Where to look, first match wins.
    static QStringList Candidates();
    // The guide's path; empty when none of the candidates exists.
    static QString Find();
    // Opens it with the desktop's viewer for its kind; false when there is none to open.
    static bool Open();
};
