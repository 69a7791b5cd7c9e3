#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "model/BlockLayout.h"
#include "model/DataDefine.h"

class CKTV_Data;

// What the user tunes, as one value: the eight output channels in their block layout (with target
// frequencies, and a band's gain even while the EQ bypass hides it) and the speaker type of each
// output. Undo, redo and A/B hold these and their differences; the master section (volume,
// source, gate), the inputs and the effect are not part of it.
class ProgramState {
public:
    static constexpr std::size_t kChannelSize = OutBlock::kSize;
    static constexpr std::size_t kSpeakerTypesOffset = kChannelSize * kOutputChannels;
    static constexpr std::size_t kSize = kSpeakerTypesOffset + kOutputChannels;

    // The record and the speaker-type table as they stand.
    static ProgramState Capture(CKTV_Data& data);

    std::span<const std::uint8_t, kSize> Bytes() const { return bytes_; }
    std::span<std::uint8_t, kSize> Bytes() { return bytes_; }
    ConstOutBlockSpan Channel(int channel) const {
        return std::span<const std::uint8_t, kSize>(bytes_)
            .subspan(static_cast<std::size_t>(channel) * kChannelSize)
            .first<kChannelSize>();
    }
    int SpeakerType(int channel) const {
        return bytes_[kSpeakerTypesOffset + static_cast<std::size_t>(channel)];
    }

    bool operator==(const ProgramState&) const = default;

    // The items of a channel (bands 0..30, then 31..36 as the change tracker numbers them) whose
    // bytes differ between two states, in that order.
    static std::vector<int> ChangedItems(const ProgramState& a, const ProgramState& b, int channel);

private:
    std::array<std::uint8_t, kSize> bytes_{};
};
