#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

// One offline edit of a program file, parsed and range-checked from "KEY=VALUE". Values are held
// in the unit's own codes (gain steps, 1/48 ms, bandwidth codes, ...), ready for the record setters.
enum class EditField {
    Name,             // text, at most 7 characters
    Gain,             // step 0..60 (dB + 60)
    On,               // 0 or 1
    Phase,            // 0 normal, 1 inverted
    Delay,            // samples at 48 kHz, 0..960
    EQMode,           // 0 PEQ, 1 GEQ
    CrossoverFreq,    // Hz 20..20000 (index 0 high-pass, 1 low-pass)
    CrossoverFamily,  // 0..2
    CrossoverSlope,   // 0..7
    BandFreq,         // Hz 20..20000
    BandGain,         // gain code 0..400
    BandBandwidth,    // bandwidth code 4..295
    BandOn,           // 0 or 1
    LimitThreshold,   // step 0..360
    LimitAttack,      // step 0..106
    LimitRelease,     // index 0..5
    Mix,              // percent 0..100 (index = input 0..11)
};

struct Edit {
    int channel = 0;  // output 0..7
    int index = 0;    // band 0..30, crossover 0/1 or mix input 0..11; 0 otherwise
    EditField field = EditField::Gain;
    int value = 0;
    std::string text;  // Name only
};

struct EditError {
    std::string message;
};

// Parses "outN.FIELD=VALUE". Never throws; any input gives an Edit or a one-line reason.
std::variant<Edit, EditError> ParseEdit(std::string_view keyValue);

// The canonical key of a field ("out2.band5.gain", "out0.hp.freq", "out3.delay_ms"): what `show
// --json` prints and ParseEdit reads back to the same field, channel and index.
std::string EditKeyName(EditField field, int channel, int index);

// The key patterns, for the help text.
std::vector<std::string> EditKeyHelp();
