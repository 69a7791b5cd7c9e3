/*
 * Records the difference between two program states as runs of changed bytes. Each run's old bytes
 * and new bytes are stored back to back in run order, so Put can walk the runs and one byte vector
 * together and move a state either way.
 */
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
        // Keeps looking while a change lies within four bytes of the run's end. Changes at 10 and
        // 14 make one run at 10 of size 5 that takes in the unchanged 11 to 13, while changes at
        // 10 and 15 make two runs.
        for (std::size_t j = end; j < a.size() && j < end + kJoinGap; ++j) {
            if (a[j] != b[j]) {
                end = j + 1;
            }
        }
        delta.runs_.push_back({static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(end - i)});
        delta.before_.insert(delta.before_.end(), a.begin() + static_cast<std::ptrdiff_t>(i),
                             a.begin() + static_cast<std::ptrdiff_t>(end));
        delta.after_.insert(delta.after_.end(), b.begin() + static_cast<std::ptrdiff_t>(i),
                            b.begin() + static_cast<std::ptrdiff_t>(end));
        i = end;
    }
    delta.runs_.shrink_to_fit();
    delta.before_.shrink_to_fit();
    delta.after_.shrink_to_fit();
    return delta;
}

// The bytes are used up in run order, so before_ and after_ each hold exactly the sum of the run
// sizes, as Between builds them.
void StateDelta::Put(ProgramState& state, const std::vector<std::uint8_t>& bytes) const {
    auto target = state.Bytes();
    std::size_t at = 0;
    for (const Run& run : runs_) {
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), run.size, target.begin() + run.offset);
        at += run.size;
    }
}

void StateDelta::Forward(ProgramState& state) const {
    Put(state, after_);
}

void StateDelta::Backward(ProgramState& state) const {
    Put(state, before_);
}

std::size_t StateDelta::MemoryBytes() const {
    return sizeof(StateDelta) + runs_.capacity() * sizeof(Run) + before_.capacity() + after_.capacity();
}
