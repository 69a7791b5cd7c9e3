/*
 * Runs the file commands through the connection session's slot transfers and guards them with the
 * edit session. Opening asks whether unsaved edits may be discarded, runs the load inside one
 * EditScope and puts the chosen file in the recent list. Saving marks the edits saved and records
 * the saved name. Restoring a program state goes through the session when there is one, otherwise
 * straight into the view's program, and always ends by refreshing the whole view.
 */
#include "view/TuningFileActions.h"

#include <QFileInfo>

#include "link/ConnectionSession.h"
#include "model/ActionNames.h"
#include "model/ProgramRestore.h"
#include "view/EditPrompts.h"
#include "view/EditSession.h"
#include "view/RecentFiles.h"
#include "view/ViewFrontEnd.h"
#include "view/ZT350View.h"

TuningFileActions::TuningFileActions(CZT350View& view, ViewFrontEnd& frontEnd)
    : view_(view), frontEnd_(frontEnd), recent_(std::make_unique<RecentFiles>()) {}

TuningFileActions::~TuningFileActions() = default;

void TuningFileActions::RestoreProgramState(const ProgramState& state) {
    if (ConnectionSession* session = view_.Session()) {
        session->RestoreProgramState(state);
    } else {
        RestoreProgram(view_.Program(), state);
    }
    view_.RefreshAll();
}

// Without a session nothing opens, and the discard question is not asked.
bool TuningFileActions::OpenTuningFile(const QString& path) {
    ConnectionSession* session = view_.Session();
    EditSession& edits = view_.Edits();
    if (session == nullptr || !EditPrompts::MayDiscard(view_, edits)) {
        return false;
    }
    if (!path.isEmpty()) {
        // A given path is pre-answered to the front end's next open dialog, so the command opens
        // it without showing the dialog.
        frontEnd_.AnswerNextOpenDialog(path.toStdString());
    }
    // Clearing the chosen file first makes ChosenFile afterwards reflect only this command.
    frontEnd_.ForgetChosenFile();
    SlotTransfers::FileOutcome outcome = SlotTransfers::FileOutcome::kCancelled;
    {
        // The scope closes before the outcome is checked, so the whole load is recorded as one
        // undoable action named kFileLoad.
        EditScope action(&edits, action_names::kFileLoad);
        outcome = session->Transfers().OpenTuningFile();
    }
    // Cleared in every case, so a later open command asks normally.
    frontEnd_.AnswerNextOpenDialog(std::nullopt);  // unused when the command asked nothing
    if (outcome != SlotTransfers::FileOutcome::kDone) {
        // A recent entry whose file no longer exists is dropped after a failed open.
        if (!path.isEmpty() && !QFileInfo::exists(path)) {
            recent_->Remove(path);  // gone since: the message said so once
        }
        return false;
    }
    edits.MarkSaved();
    recent_->Add(frontEnd_.ChosenFile());
    return true;
}

bool TuningFileActions::SaveProgramFile() {
    ConnectionSession* session = view_.Session();
    if (session == nullptr) {
        return false;
    }
    frontEnd_.ForgetChosenFile();
    if (session->Transfers().SaveProgramFile() != SlotTransfers::FileOutcome::kDone) {
        return false;
    }
    view_.Edits().MarkSaved();
    // The recent list records the chosen name with the program extension applied, as
    // SlotTransfers::WithExtension gives it.
    recent_->Add(QString::fromStdString(SlotTransfers::WithExtension(frontEnd_.ChosenFile().toStdString(),
                                                                     SlotTransfers::kProgramExtension)));
    return true;
}

bool TuningFileActions::MayClose() {
    // Once AgreeToClose has been called, MayClose returns true without asking again.
    return closing_ || EditPrompts::MayDiscard(view_, view_.Edits());
}
