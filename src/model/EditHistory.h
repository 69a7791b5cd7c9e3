#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "model/DataDefine.h"
#include "model/ProgramState.h"
#include "model/StateDelta.h"

// The name of an action in both languages ("band 7 gain" / "频段7增益"), for "Undo ..." entries.
struct ActionName {
    std::string en;
    std::string zh;
    const std::string& Get(int language) const { return language == kLangChinese ? zh : en; }
    bool operator==(const ActionName&) const = default;
};

// Undo and redo of the user's actions, below any window: each action is kept as the difference it
// made to the program state, so hundreds fit in little memory. The history only does the
// bookkeeping; the caller captures states and restores the ones Undo and Redo return.
//
// The oldest actions go when more than maxActions are kept or their differences take more than
// maxBytes; with the defaults at least 500 actions that each change every channel fit.
class EditHistory {
public:
    static constexpr std::size_t kMaxActions = 1000;
    static constexpr std::size_t kMaxBytes = std::size_t{8} << 20;

    explicit EditHistory(std::size_t maxActions = kMaxActions, std::size_t maxBytes = kMaxBytes);

    // Forgets every action; the state becomes the starting point.
    void Reset(const ProgramState& base);
    // Takes the state as the base without making an action of the change.
    void Rebase(const ProgramState& state);
    // One user action took the base to `after`. Kept (and anything to redo forgotten) unless it
    // changed nothing; returns whether it was kept.
    bool Record(ActionName name, const ProgramState& after);

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // The action the next Undo or Redo takes back or does again; nullptr when there is none.
    const ActionName* UndoName() const;
    const ActionName* RedoName() const;
    // The state before the last action, or after the last undone one: the base moves there and
    // the caller brings the record to it. Nothing when there is nothing to undo or redo.
    std::optional<ProgramState> Undo();
    std::optional<ProgramState> Redo();

    const ProgramState& Base() const { return base_; }
    std::size_t UndoCount() const { return undo_.size(); }
    std::size_t RedoCount() const { return redo_.size(); }
    // Everything the history holds, the base state included.
    std::size_t MemoryBytes() const;

private:
    struct Action {
        ActionName name;
        StateDelta delta;
        std::size_t bytes;
    };
    static std::size_t BytesOf(const ActionName& name, const StateDelta& delta);
    void DropRedo();
    void Trim();

    std::size_t maxActions_;
    std::size_t maxBytes_;
    ProgramState base_;
    std::deque<Action> undo_;
    std::vector<Action> redo_;
    std::size_t bytes_ = 0;  // of the actions on both stacks
};
