#pragma once

#include <QString>
#include <memory>

class CZT350View;
class ProgramState;
class RecentFiles;
class ViewFrontEnd;

// The window's file commands with its safety around them: unsaved changes are offered for saving
// before they would go, a load is one undoable action, what was opened or saved goes to the recent
// files; and the return of the program to an earlier state (undo, redo, A/B).
class TuningFileActions {
public:
    TuningFileActions(CZT350View& view, ViewFrontEnd& frontEnd);
    ~TuningFileActions();
    TuningFileActions(const TuningFileActions&) = delete;
    TuningFileActions& operator=(const TuningFileActions&) = delete;

    // Brings the record to a state as edits would (undo, redo, A/B): what differs goes to the unit.
    void RestoreProgramState(const ProgramState& state);
    // path opens that file without the file dialog. True when the file was loaded or written.
    bool OpenTuningFile(const QString& path = {});
    bool SaveProgramFile();
    // Save / Discard / Cancel when the tuning has unsaved changes; true when the window may close.
    bool MayClose();
    // The user agreed to close: later questions whether the window may close are answered yes.
    void AgreeToClose() { closing_ = true; }

    RecentFiles& Recent() { return *recent_; }

private:
    CZT350View& view_;
    ViewFrontEnd& frontEnd_;
    std::unique_ptr<RecentFiles> recent_;
    bool closing_ = false;
};
