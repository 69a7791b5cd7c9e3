#include "model/StateDelta.h"

#include <algorithm>

namespace {
// Changed bytes this close together share one run: a run header costs four bytes.
constexpr std::size_t kJoinGap = 4;
}  // namespace

StateDelta StateDelta::Between(const ProgramState& before, const ProgramState& after) {
    StateDelta delta;
    const auto a = before.Bytes();
    const auto b = after.Bytes();
    std::size_t i = 0;
    while (i < a.size()) {
        if (a[i] == b[i]) {
            ++i;
            continue;
        }
        std::size_t end = i + 1;  // one past the last changed byte of the run
        for (std::size_t j = end; j < a.size() && j < end + kJoinGap; ++j) {
            if (a[j] != b[j]) {
                end = j + 1;
            }
        }
        delta.m_runs.push_back({static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(end - i)});
        delta.m_before.insert(delta.m_before.end(), a.begin() + static_cast<std::ptrdiff_t>(i),
                              a.begin() + static_cast<std::ptrdiff_t>(end));
        delta.m_after.insert(delta.m_after.end(), b.begin() + static_cast<std::ptrdiff_t>(i),
                             b.begin() + static_cast<std::ptrdiff_t>(end));
        i = end;
    }
    delta.m_runs.shrink_to_fit();
    delta.m_before.shrink_to_fit();
    delta.m_after.shrink_to_fit();
    return delta;
}

void StateDelta::Put(ProgramState& state, const std::vector<std::uint8_t>& bytes) const {
    auto target = state.Bytes();
    std::size_t at = 0;
    for (const Run& run : m_runs) {
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), run.size, target.begin() + run.offset);
        at += run.size;
    }
}

void StateDelta::Forward(ProgramState& state) const {
    Put(state, m_after);
}

void StateDelta::Backward(ProgramState& state) const {
    Put(state, m_before);
}

std::size_t StateDelta::MemoryBytes() const {
    return sizeof(StateDelta) + m_runs.capacity() * sizeof(Run) + m_before.capacity() + m_after.capacity();
}
