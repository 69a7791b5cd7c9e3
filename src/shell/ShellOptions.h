#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The tuning program's command line. Besides the options below, "RegServer" and "UnregServer"
// after "-" or "/", in any letter case, end the program at once: it registers nothing.
struct ShellOptions {
    enum class Language { System, English, Chinese };

    bool simulate = false;                 // --simulate: the built-in simulated unit
    bool simulateIfNone = false;           // --simulate-if-none: it, when no unit is found at start
    QString virtualHid;                    // --virtual-hid PATH: a unit served on a socket
    Language language = Language::System;  // --lang en|zh
    QString demoPicture;                   // --demo FILE.png|DIR: a short scripted session, then screenshots
    QString galleryFolder;                 // --gallery DIR: pictures of every control, no window
    bool verbose = false;                  // --verbose: every layer's log on stderr
    int scalePercent = 0;                  // --scale 100|125|150|200 (0: not given)
    bool newInstance = false;              // --new-instance: a copy of its own even when one runs
    QString describeControls;              // --describe-controls FILE: the window's controls as JSON
    QStringList files;                     // tuning files to open, as the open command does
    bool help = false;
    QString error;  // a bad command line, said in one line

    static ShellOptions Parse(const QStringList& arguments);
    static bool HasRegistrationSwitch(int argc, const char* const* argv);
    static QString Usage();
};
