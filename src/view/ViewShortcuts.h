#pragma once

#include <QObject>

class CZT350View;

// The main window's keys: 1 to 7 select a channel as its strip header does (while an entry has
// the focus the digit goes into the entry); Ctrl+O opens a tuning file and Ctrl+S saves the
// program to a file, as the file buttons of the sound-effect dialogs do; F1 opens the user guide.
// None of them acts while a transfer runs or a sound-effect dialog is open.
class ViewShortcuts : public QObject {
    Q_OBJECT

public:
    explicit ViewShortcuts(CZT350View& view);

private:
    bool MayAct() const;
    void OpenFile();
    void SaveFile();

    CZT350View& view_;
};
