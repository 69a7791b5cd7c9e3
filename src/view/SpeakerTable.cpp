#include "view/SpeakerTable.h"

#include <vector>

namespace {

using Preset = SpeakerTable::Preset;

// Position of each code on the car, code order.
constexpr std::array<int, SpeakerTable::kCodes> kPositionOfCode = {
    SpeakerTable::kNoPosition,  // 0 Empty
    0,
    2,
    4,
    0,
    4,
    4,  // FL: tweeter, midrange, woofer, M&T, M&WF, full
    1,
    3,
    5,
    1,
    5,
    5,  // FR: the same
    6,
    8,
    8,  // RL: tweeter, woofer, full
    9,
    11,
    11,  // RR: tweeter, woofer, full
    17,
    15,
    16,  // centre: tweeter, woofer, full
    12,
    14,
    13,  // L-subwoofer, R-subwoofer, subwoofer
};

// The codes a shared position shows, first code first; the first code names the position.
struct SharedPosition {
    int codes[3];
    int count;
};
constexpr SharedPosition kShared[] = {
    {{1, 4, 0}, 2}, {{3, 5, 6}, 3}, {{7, 10, 0}, 2}, {{9, 11, 12}, 3}, {{14, 15, 0}, 2}, {{17, 18, 0}, 2},
};

const SharedPosition* SharedFor(int code) {
    for (const SharedPosition& s : kShared) {
        if (s.codes[0] == code) {
            return &s;
        }
    }
    return nullptr;
}

// Conflict rows: every code of `codes` excludes every code of `excluded`.
struct ConflictRow {
    std::vector<int> codes;
    std::vector<int> excluded;
};
const std::vector<ConflictRow>& ConflictRows() {
    static const std::vector<ConflictRow> rows = {
        {{1, 7}, {4, 6, 10, 12}},
        {{2, 8}, {4, 5, 6, 10, 11, 12}},
        {{3, 9}, {5, 6, 11, 12}},
        {{4, 10}, {1, 2, 5, 6, 7, 8, 11, 12}},
        {{5, 11}, {2, 3, 4, 6, 8, 9, 10, 12}},
        {{6, 12}, {1, 2, 3, 4, 5, 7, 8, 9, 10, 11}},
        {{13, 14, 16, 17}, {15, 18}},
        {{15, 18}, {13, 14, 16, 17}},
        {{19, 20}, {21}},
        {{21}, {19, 20}},
        {{22, 23}, {24}},
        {{24}, {22, 23}},
    };
    return rows;
}

constexpr std::array<Preset, SpeakerTable::kCodes> kPresets = {{
    {20000, 20, {25, 25, 25, 25}},  // 0 Empty
    {20000, 2200, {100, 0, 0, 0}},  // 1 FL-Tweeter
    {1500, 500, {100, 0, 0, 0}},    // 2 FL-Midrange
    {500, 20, {100, 0, 0, 0}},      // 3 FL-Woofer
    {20000, 600, {100, 0, 0, 0}},   // 4 FL-M&T
    {1600, 20, {100, 0, 0, 0}},     // 5 FL-M&WF
    {20000, 20, {100, 0, 0, 0}},    // 6 FL-FB
    {20000, 2200, {0, 100, 0, 0}},  // 7 FR-Tweeter
    {1500, 500, {0, 100, 0, 0}},    // 8 FR-Midrange
    {500, 20, {0, 100, 0, 0}},      // 9 FR-Woofer
    {20000, 600, {0, 50, 0, 0}},    // 10 FR-M&T (50 from input 2, unlike its left twin)
    {1600, 20, {0, 100, 0, 0}},     // 11 FR-M&WF
    {20000, 20, {0, 50, 0, 0}},     // 12 FR-FB (50 from input 2, unlike its left twin)
    {20000, 2200, {0, 0, 100, 0}},  // 13 RL-Tweeter
    {500, 20, {0, 0, 100, 0}},      // 14 RL-Woofer
    {20000, 20, {0, 0, 100, 0}},    // 15 RL-FB
    {20000, 2200, {0, 0, 0, 100}},  // 16 RR-Tweeter
    {500, 20, {0, 0, 0, 100}},      // 17 RR-Woofer
    {20000, 20, {0, 0, 0, 100}},    // 18 RR-FB
    {20000, 2200, {50, 50, 0, 0}},  // 19 C-Tweeter
    {500, 20, {50, 50, 0, 0}},      // 20 C-Woofer
    {20000, 20, {50, 50, 0, 0}},    // 21 C-FB
    {150, 20, {50, 0, 0, 0}},       // 22 L-Subwoofer
    {150, 20, {0, 50, 0, 0}},       // 23 R-Subwoofer
    {150, 20, {50, 50, 0, 0}},      // 24 Subwoofer
}};

// Levels of inputs 1..4 per channel after the layout reset "Default".
constexpr std::array<std::array<std::uint8_t, 4>, kOutputChannels> kDefaultLayoutMix = {{
    {100, 0, 0, 0},
    {0, 100, 0, 0},
    {100, 0, 0, 0},
    {0, 100, 0, 0},
    {0, 0, 100, 0},
    {0, 0, 0, 100},
    {50, 50, 0, 0},
    {50, 50, 0, 0},
}};

bool ValidCode(int code) {
    return code >= 0 && code < SpeakerTable::kCodes;
}

CKTV_OutData::MixLevels Widen(const std::array<std::uint8_t, 4>& inputs) {
    CKTV_OutData::MixLevels levels{};
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        levels[i] = inputs[i];
    }
    return levels;
}

}  // namespace

int SpeakerTable::PositionOf(int code) {
    return ValidCode(code) ? kPositionOfCode[static_cast<std::size_t>(code)] : kNoPosition;
}

int SpeakerTable::CodeOfPosition(int position) {
    for (int code = 1; code < kCodes; ++code) {
        if (PositionOf(code) == position) {
            return code;
        }
    }
    return 0;
}

bool SpeakerTable::IsSharedPosition(int code) {
    return SharedFor(code) != nullptr;
}

bool SpeakerTable::MatchesPosition(int code, int channelCode) {
    if (const SharedPosition* shared = SharedFor(code)) {
        for (int i = 0; i < shared->count; ++i) {
            if (shared->codes[i] == channelCode) {
                return true;
            }
        }
        return false;
    }
    return code == channelCode;
}

int SpeakerTable::FindChannelForPosition(int code, std::span<const int> channelCodes) {
    if (code <= 0 || code >= kCodes) {
        return kNoChannel;
    }
    const bool shared = IsSharedPosition(code);
    int found = kNoChannel;
    for (std::size_t channel = 0; channel < channelCodes.size(); ++channel) {
        if (!MatchesPosition(code, channelCodes[channel])) {
            continue;
        }
        found = static_cast<int>(channel);
        if (shared) {
            break;
        }
    }
    return found;
}

std::span<const int> SpeakerTable::Conflicts(int code) {
    for (const ConflictRow& row : ConflictRows()) {
        for (int c : row.codes) {
            if (c == code) {
                return row.excluded;
            }
        }
    }
    return {};
}

const SpeakerTable::Preset& SpeakerTable::PresetFor(int code) {
    return kPresets[static_cast<std::size_t>(ValidCode(code) ? code : 0)];
}

CKTV_OutData::MixLevels SpeakerTable::PresetMix(int code) {
    return Widen(PresetFor(code).mix);
}

CKTV_OutData::MixLevels SpeakerTable::DefaultLayoutMix(int channel) {
    if (channel < 0 || channel >= kOutputChannels) {
        return {};
    }
    return Widen(kDefaultLayoutMix[static_cast<std::size_t>(channel)]);
}
