#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/ProgramState.h"

// The difference between two program states: the runs of bytes that changed, with their bytes
// before and after, so that one delta takes a state either way. A band edit costs a few dozen
// bytes where a copy of the state would cost ProgramState::kSize.
class StateDelta {
public:
    static_assert(ProgramState::kSize <= 0xFFFF, "run offsets are 16-bit");

    static StateDelta Between(const ProgramState& before, const ProgramState& after);

    bool Empty() const { return runs_.empty(); }
    // before -> after, and back. The bytes outside the runs are left as they are.
    void Forward(ProgramState& state) const;
    void Backward(ProgramState& state) const;
    // What the delta holds in memory, its containers' capacity included.
    std::size_t MemoryBytes() const;

private:
    struct Run {
        std::uint16_t offset;
        std::uint16_t size;
    };
    void Put(ProgramState& state, const std::vector<std::uint8_t>& bytes) const;

    std::vector<Run> runs_;
    std::vector<std::uint8_t> before_;
    std::vector<std::uint8_t> after_;
};
