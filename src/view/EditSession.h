#pragma once

#include <QObject>
#include <optional>

#include "model/ABComparison.h"
#include "model/EditHistory.h"
#include "model/ProgramState.h"

class CZT350View;
class QTimer;

// The window's side of undo, redo and A/B: it decides where one user action ends and records it
// in the history, and brings the record (and through the change tracker, the unit) to the states
// the history and the A/B holder hand back.
//
// An action is one press: whatever changed between a mouse or key press and its release (a typed
// value, a whole drag, a click) is recorded when the release has been handled, named after what
// it changed; turns of the wheel count as one once they pause. Commands that are one action
// whatever they touch (EQ reset, a file load, ...) run inside an EditScope that gives the name.
// It also knows whether the tuning has changed since it was last saved, loaded or read from the
// unit, and since the unit last had it.
class EditSession : public QObject {
    Q_OBJECT

public:
    explicit EditSession(CZT350View& view);
    ~EditSession() override;

    // The record as it now stands becomes the starting point of everything (start-up).
    void Start();

    // Records what changed since the last action as one action, named after the change.
    void Settle();
    // Commands that are one action: the changes between Begin and the matching End are recorded
    // as one action of this name (scopes nest; the outermost names it).
    void Begin(const ActionName& name);
    void End();

    bool Undo();
    bool Redo();
    const ActionName* UndoName() const { return history_.UndoName(); }
    const ActionName* RedoName() const { return history_.RedoName(); }
    const EditHistory& History() const { return history_; }

    // A/B: switches the unit to the other tuning (never an action), or copies one side over the
    // other (an action of the side that changes).
    void SwitchAB();
    void CopyTo(ABComparison::Side to);
    ABComparison::Side LiveSide() const { return ab_.Live(); }

    // The record was loaded from the unit: the history starts afresh, and the reason is told.
    void ReadFromUnit(int slot);

    // Changed since the last save, load or read-back.
    bool Unsaved();
    void MarkSaved();
    // Changed since the unit last had the tuning (edits made offline, a file loaded offline).
    bool UnsentEdits();
    void MarkSynced();

signals:
    // The undo and redo names, the live side or the saved state may have changed.
    void Changed();
    // The history was cleared; the text says why, in both languages.
    void HistoryCleared(const ActionName& reason);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ProgramState Now();
    void Restore(const ProgramState& state);

    CZT350View& view_;
    EditHistory history_;
    ABComparison ab_;
    ProgramState saved_;
    ProgramState synced_;
    std::optional<ActionName> scopeName_;
    int scopeDepth_ = 0;
    bool restoring_ = false;
    QTimer* wheelPause_ = nullptr;
    QTimer* releaseSettle_ = nullptr;
};

// The changes while it lives are one action of the given name. A null session records nothing.
class EditScope {
public:
    EditScope(EditSession* session, const ActionName& name) : session_(session) {
        if (session_ != nullptr) {
            session_->Begin(name);
        }
    }
    ~EditScope() {
        if (session_ != nullptr) {
            session_->End();
        }
    }
    EditScope(const EditScope&) = delete;
    EditScope& operator=(const EditScope&) = delete;

private:
    EditSession* session_;
};
