#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

class CZT350View;

// Opens a tuning file named from outside the window (the command line, a second copy of the
// program, a file dropped on the window) exactly as the open command does, with its questions and
// messages. It waits while the start-up connection is still identifying or reading the unit back,
// and while a modal dialog is open, so that the unit's read-back does not overwrite the file just
// loaded and no dialog is stacked on another.
class TuningFileOpener : public QObject {
    Q_OBJECT

public:
    explicit TuningFileOpener(CZT350View& view);

    // True for a name ending in .dsps or .dspa (in any letter case).
    static bool IsTuningFile(const QString& path);

    // Opens the first of the files (a later one replaces the settings of an earlier one, so only
    // one is opened); an empty list does nothing.
    void Open(const QStringList& files);
    bool Pending() const { return !pending_.isEmpty(); }
    // True when a file may be opened now.
    bool Ready() const;

signals:
    // The file went through the open command.
    void Opened(const QString& file);

private:
    void TryNow();

    CZT350View& view_;
    QString pending_;
    QTimer retry_;
};
