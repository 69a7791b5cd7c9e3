#pragma once

#include <QString>

class QWidget;

// The program's modal message boxes and file dialogs. While a DialogHook exists they ask the hook
// instead of the user. An empty title means the application's name.
class Dialogs {
public:
    static void Information(QWidget* parent, const QString& text, const QString& title = {});
    // True only for OK.
    static bool AskOkCancel(QWidget* parent, const QString& text, const QString& title = {});
    // True only for Yes.
    static bool AskYesNo(QWidget* parent, const QString& text, const QString& title = {});

    // Filters in Qt's form, e.g. "Program (*.dsps);;All files (*)". Empty result: cancelled.
    static QString OpenFile(QWidget* parent, const QString& caption, const QString& folder,
                            const QString& filter);
    // Accepts new names and asks before overwriting; adds the default suffix when none was typed.
    static QString SaveFile(QWidget* parent, const QString& caption, const QString& folder,
                            const QString& filter, const QString& defaultSuffix = {});
};
