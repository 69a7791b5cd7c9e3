/*
 * Keeps undo and redo as deltas against one base state. Record diffs the base with the new state,
 * pushes the delta and moves the base forward. Undo and Redo apply the top delta backward or
 * forward to the base in place and move the action to the other stack. bytes_ counts every kept
 * action, so Trim can drop the oldest until both limits hold.
 */
#include "model/EditHistory.h"

EditHistory::EditHistory(std::size_t maxActions, std::size_t maxBytes)
    : maxActions_(maxActions), maxBytes_(maxBytes) {}

std::size_t EditHistory::BytesOf(const ActionName& name, const StateDelta& delta) {
    // Counts string capacity rather than length, so the estimate covers what the strings hold
    // allocated.
    return sizeof(Action) + name.en.capacity() + name.zh.capacity() + delta.MemoryBytes();
}

void EditHistory::Reset(const ProgramState& base) {
    base_ = base;
    undo_.clear();
    redo_.clear();
    bytes_ = 0;
}

void EditHistory::Rebase(const ProgramState& state) {
    base_ = state;
}

bool EditHistory::Record(ActionName name, const ProgramState& after) {
    StateDelta delta = StateDelta::Between(base_, after);
    if (delta.Empty()) {
        return false;
    }
    // The undone actions can no longer be reached once a new one is kept. A change that made no
    // difference returned above and left redo intact.
    DropRedo();
    const std::size_t bytes = BytesOf(name, delta);
    undo_.push_back({std::move(name), std::move(delta), bytes});
    bytes_ += bytes;
    base_ = after;
    Trim();
    return true;
}

const ActionName* EditHistory::UndoName() const {
    return undo_.empty() ? nullptr : &undo_.back().name;
}

const ActionName* EditHistory::RedoName() const {
    return redo_.empty() ? nullptr : &redo_.back().name;
}

std::optional<ProgramState> EditHistory::Undo() {
    if (undo_.empty()) {
        return std::nullopt;
    }
    undo_.back().delta.Backward(base_);
    redo_.push_back(std::move(undo_.back()));
    undo_.pop_back();
    return base_;
}

std::optional<ProgramState> EditHistory::Redo() {
    if (redo_.empty()) {
        return std::nullopt;
    }
    redo_.back().delta.Forward(base_);
    undo_.push_back(std::move(redo_.back()));
    redo_.pop_back();
    return base_;
}

std::size_t EditHistory::MemoryBytes() const {
    return sizeof(EditHistory) + bytes_;
}

void EditHistory::DropRedo() {
    for (const Action& action : redo_) {
        bytes_ -= action.bytes;
    }
    redo_.clear();
}

void EditHistory::Trim() {
    // With maxActions 1000 and 1001 kept, only the oldest goes. A single action larger than
    // maxBytes is dropped too, which leaves undo empty.
    while (!undo_.empty() && (undo_.size() > maxActions_ || bytes_ > maxBytes_)) {
        bytes_ -= undo_.front().bytes;
        undo_.pop_front();
    }
}
