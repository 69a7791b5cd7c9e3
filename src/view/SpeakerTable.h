#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "model/DataDefine.h"
#include "model/KTV_OutData.h"

// What each speaker-type code means to the speaker layout: the position on the car that shows it,
// the types it excludes on other channels, and the crossover and mix preset it brings. Pure tables;
// the speaker-type codes themselves live in the model's speaker-type table.
class SpeakerTable {
public:
    static constexpr int kCodes = kSpeakerTypeCount;  // 0 "Empty" .. 24 "Subwoofer"
    static constexpr int kPositions = 18;
    static constexpr int kNoPosition = -1;
    static constexpr int kNoChannel = -1;

    struct Preset {
        int lowPassHz;
        int highPassHz;
        std::array<std::uint8_t, 4> mix;  // levels of inputs 1..4
    };

    // Position 0..17 of a code (button 2700 + k, delay entry 2580 + k); kNoPosition for "Empty" or
    // an unknown code.
    static int PositionOf(int code);
    // The code a position stands for when it is clicked: the first code shown there.
    static int CodeOfPosition(int position);
    // True when a code's position also shows other codes (a channel is then found by its first match).
    static bool IsSharedPosition(int code);
    // True when a channel of code `channelCode` is found by the position of `code`.
    static bool MatchesPosition(int code, int channelCode);

    // The channel that owns a position: scanning channels 0..7, the first match for a shared
    // position, the last channel with exactly that code otherwise; kNoChannel when none.
    static int FindChannelForPosition(int code, std::span<const int> channelCodes);

    // Codes another channel of type `code` makes unavailable (not counting the code itself).
    static std::span<const int> Conflicts(int code);

    // Crossover and mix preset of a code; code 0 for an unknown code.
    static const Preset& PresetFor(int code);
    // The 12 mix levels a preset gives a channel: inputs 1..4 as listed, the rest 0.
    static CKTV_OutData::MixLevels PresetMix(int code);

    // Mix levels of channels 0..7 after the layout reset "Default".
    static CKTV_OutData::MixLevels DefaultLayoutMix(int channel);
};
