#pragma once

#include <optional>

#include "model/EditHistory.h"
#include "model/ProgramState.h"

// Two tunings, A and B, to hear against each other. One is live (in the record and on the unit);
// the other is parked here with its own history, so undo always works on the tuning one hears.
// Switching is never an action: no history gains an entry. The caller restores the states this
// returns into the record (RestoreProgram), which sends only what differs.
class ABComparison {
public:
    enum class Side { A, B };

    Side Live() const { return live_; }
    Side Parked() const { return live_ == Side::A ? Side::B : Side::A; }
    // The parked tuning; nothing before the first switch or copy (B then starts as a copy of A).
    const std::optional<ProgramState>& ParkedState() const { return parked_; }

    // Parks the live tuning (the state as it stands, with its history) and returns the other one,
    // whose history becomes the live one.
    ProgramState Switch(const ProgramState& live, EditHistory& history);

    // The tuning of side `to` becomes a copy of side `from`. When `to` is parked its own history
    // keeps the copy as an action and nothing is returned; when `to` is live the state to restore
    // is returned, and the caller records the action on the live history.
    std::optional<ProgramState> Copy(Side to, const ProgramState& live, const ActionName& name);

    // Both sides forgotten: the live tuning is A again and B will start as its copy.
    void Reset();

private:
    Side live_ = Side::A;
    std::optional<ProgramState> parked_;
    EditHistory parkedHistory_;
};
