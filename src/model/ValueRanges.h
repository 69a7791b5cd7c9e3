#pragma once

#include <string_view>

#include "model/DataDefine.h"

// The ranges of the values the unit holds, in its own codes, each with the words that give the
// range in the user's units and a conversion of a code into those units. dsptool's `set` parses
// edits within them, and a tuning file is checked against them before it is sent to the unit.
struct ValueRange {
    int low;
    int high;
    std::string_view words;       // the range in the user's units, e.g. "-60..0 dB"
    double (*toUnits)(int code);  // nullptr: the code is shown as it is
    std::string_view unit;        // after a converted value, e.g. "dB"; empty for none

    constexpr bool Holds(int code) const { return code >= low && code <= high; }
};

namespace ValueRanges {

inline constexpr double Hz(int code) {
    return code;
}
inline constexpr double OutputGainInDb(int step) {
    return OutputGainDb(step);
}

inline constexpr ValueRange kFrequency{kMinFrequency, kMaxFrequency, "20..20000 Hz", &Hz, "Hz"};
// Band gain as its code g (the wire word is g + 400).
inline constexpr ValueRange kBandGain{0, kGainCodeMax, "-20..+20 dB", &GainDbFromCode, "dB"};
// Codes below 4 mean 0.09 octaves, as code 4 does; the window offers them.
inline constexpr ValueRange kBandwidth{0, kBandwidthCodeMax, "0.09..3.00 octaves", &BandwidthFromCode,
                                       "octaves"};
inline constexpr ValueRange kBandKind{0, 2, "PEQ, Lo_Shf or Hi_Shf", nullptr, {}};
// A band's slope byte is the filter's slope code, the crossovers' domain: a shelf uses 0 and 1,
// a peaking band keeps the filter's default (2) that the program writes for it.
inline constexpr ValueRange kBandSlope{0, kSlopeOff, "slope codes 0..7", nullptr, {}};
inline constexpr ValueRange kOutputGain{0, kOutputGainMax, "-60..0 dB", &OutputGainInDb, "dB"};
inline constexpr ValueRange kDelay{0, kDelayMax, "0..20 ms", &DelayMs, "ms"};
inline constexpr ValueRange kSwitch{0, 1, "off or on", nullptr, {}};
inline constexpr ValueRange kPhase{0, 1, "normal or inverted", nullptr, {}};
inline constexpr ValueRange kEQMode{0, 1, "PEQ or GEQ", nullptr, {}};
inline constexpr ValueRange kFamily{0, 2, "Link_Ril, Bessel or Butter_W", nullptr, {}};
inline constexpr ValueRange kCrossoverSlope{0, kSlopeOff, "12..48 dB/Oct or off", nullptr, {}};
inline constexpr ValueRange kMix{0, kMixLevelMax, "0..100 %", nullptr, {}};
inline constexpr ValueRange kLimitThreshold{0, 360, "-30.0..+6.0 dBu", &LimitThresholdDbu, "dBu"};
inline constexpr ValueRange kLimitAttack{0, 106, "0.3..100 ms", &LimitAttackMs, "ms"};
inline constexpr ValueRange kLimitRelease{0, 5, "2, 4, 6, 8, 16 or 32 times the attack", nullptr, {}};
inline constexpr ValueRange kSpeakerType{0, kSpeakerTypeCount - 1, "speaker types 0..24", nullptr, {}};

}  // namespace ValueRanges
