#include "model/EditHistory.h"

EditHistory::EditHistory(std::size_t maxActions, std::size_t maxBytes)
    : m_maxActions(maxActions), m_maxBytes(maxBytes) {}

std::size_t EditHistory::BytesOf(const ActionName& name, const StateDelta& delta) {
    return sizeof(Action) + name.en.capacity() + name.zh.capacity() + delta.MemoryBytes();
}

void EditHistory::Reset(const ProgramState& base) {
    m_base = base;
    m_undo.clear();
    m_redo.clear();
    m_bytes = 0;
}

void EditHistory::Rebase(const ProgramState& state) {
    m_base = state;
}

bool EditHistory::Record(ActionName name, const ProgramState& after) {
    StateDelta delta = StateDelta::Between(m_base, after);
    if (delta.Empty()) {
        return false;
    }
    DropRedo();
    const std::size_t bytes = BytesOf(name, delta);
    m_undo.push_back({std::move(name), std::move(delta), bytes});
    m_bytes += bytes;
    m_base = after;
    Trim();
    return true;
}

const ActionName* EditHistory::UndoName() const {
    return m_undo.empty() ? nullptr : &m_undo.back().name;
}

const ActionName* EditHistory::RedoName() const {
    return m_redo.empty() ? nullptr : &m_redo.back().name;
}

std::optional<ProgramState> EditHistory::Undo() {
    if (m_undo.empty()) {
        return std::nullopt;
    }
    m_undo.back().delta.Backward(m_base);
    m_redo.push_back(std::move(m_undo.back()));
    m_undo.pop_back();
    return m_base;
}

std::optional<ProgramState> EditHistory::Redo() {
    if (m_redo.empty()) {
        return std::nullopt;
    }
    m_redo.back().delta.Forward(m_base);
    m_undo.push_back(std::move(m_redo.back()));
    m_redo.pop_back();
    return m_base;
}

std::size_t EditHistory::MemoryBytes() const {
    return sizeof(EditHistory) + m_bytes;
}

void EditHistory::DropRedo() {
    for (const Action& action : m_redo) {
        m_bytes -= action.bytes;
    }
    m_redo.clear();
}

void EditHistory::Trim() {
    while (!m_undo.empty() && (m_undo.size() > m_maxActions || m_bytes > m_maxBytes)) {
        m_bytes -= m_undo.front().bytes;
        m_undo.pop_front();
    }
}
