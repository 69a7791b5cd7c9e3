#pragma once

#include <QString>
#include <QStringList>

// Pictures of every skinned control in each of its states and of the response graph showing a
// sample tuning, in English and in Chinese, so that a person can judge the look without a unit:
// <folder>/en/*.png, <folder>/zh/*.png, with a sheet per family of controls (sheet-*.png). Needs a
// QApplication; shows no window on screen. The language flag, the online flag and the link group
// table are as before when it returns.
class Gallery {
public:
    // The files written, in order. On failure (folder not writable, a picture not saved) the list
    // holds what was written so far and error says what failed.
    static QStringList Write(const QString& folder, QString* error = nullptr);
};
