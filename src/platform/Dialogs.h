#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The program's modal message boxes and file dialogs. While a DialogHook exists they ask the hook
// instead of the user. An empty title means the application's name.
class Dialogs {
public:
    static void Information(QWidget* parent, const QString& text, const QString& title = {});
    // A modeless information box that returns at once. A window shows at most one: a newer notice
    // replaces the text of the one still open, so notices that come in bursts (a unit plugged in
    // and out) neither stack up nor nest event loops.
    static void Notice(QWidget* parent, const QString& text, const QString& title = {});
    // True only for OK.
    static bool AskOkCancel(QWidget* parent, const QString& text, const QString& title = {});
    // True only for Yes.
    static bool AskYesNo(QWidget* parent, const QString& text, const QString& title = {});

    // A question with its own buttons, in order; the index of the one chosen. Closing the box
    // (Escape) chooses escapeChoice.
    static int Choose(QWidget* parent, const QString& text, const QStringList& choices, int escapeChoice,
                      const QString& title = {});

    // Filters in Qt's form, e.g. "Program (*.dsps);;All files (*)". Empty result: cancelled.
    static QString OpenFile(QWidget* parent, const QString& caption, const QString& folder,
                            const QString& filter);
    // Accepts new names and asks before overwriting; adds the default suffix when none was typed.
    static QString SaveFile(QWidget* parent, const QString& caption, const QString& folder,
                            const QString& filter, const QString& defaultSuffix = {});
};
