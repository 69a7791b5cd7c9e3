#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/DataDefine.h"

// One value of a tuning file that the unit cannot hold: where it is, in the key words of
// `dsptool set` ("out2.band5.gain", "slot3.out1.hp.freq"), what it is, and what the unit holds.
struct OutOfRangeField {
    std::string field;
    std::string value;       // in the user's units where the field has them, e.g. "-1055.6 dB"
    std::string_view range;  // e.g. "-20..+20 dB"

    // "out2.band5.gain is -1055.6 dB (the unit holds -20..+20 dB)", in the interface language
    // (the field's key and the range's words stay as dsptool writes them).
    std::string Describe(int language = kLangEnglish) const;
};

// Checks every value a tuning file would send to the unit against the ranges the unit holds
// (ValueRanges), before anything is sent: per output channel its bands, gain, switches, delay, EQ
// mode, crossovers, mix and limiter timing, the music input's bands, and every name a transfer sends
// (a name holds no control characters). A program file (.dsps) is its live image; an all-slots file
// (.dspa) also holds the six stored slots the unit has and the speaker-type table. The files'
// sizes and markers are checked elsewhere, first.
//
// Values the unit itself gives out pass: the limiter threshold is not checked, because the unit's
// own factory blocks hold words there that are outside the range the window offers.
class TuningFileCheck {
public:
    // The fields of one 2792-byte image; prefix goes before each field name ("slot3.").
    static std::vector<OutOfRangeField> Image(std::span<const std::uint8_t> image,
                                              std::string_view prefix = {});
    // The fields of a whole file's bytes; allSlots for the all-slots kind.
    static std::vector<OutOfRangeField> File(std::span<const std::uint8_t> file, bool allSlots);
};
