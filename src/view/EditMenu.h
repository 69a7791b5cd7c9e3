#pragma once

#include <QString>
#include <functional>

class CZT350View;
class EditSession;
class QMenu;
class RecentFiles;

// The File menu's part for editing safety: "Undo band 7 gain" and "Redo ..." named after the
// actions, the A/B switch and copies, and the recent files. Registers the commands' handlers with
// the view; opening a recent file goes through openFile.
class EditMenu {
public:
    EditMenu(CZT350View& view, EditSession& edits, RecentFiles& recent,
             std::function<void(const QString&)> openFile);

    // Appends the entries in the language given.
    void Fill(QMenu& menu, int language) const;

    static QString UndoText(const EditSession& edits, int language);
    static QString RedoText(const EditSession& edits, int language);

private:
    EditSession& edits_;
    RecentFiles& recent_;
};
