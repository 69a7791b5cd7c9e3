#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

class CZT350Doc;
class CDeviceImage;

// One parameter of a tuning as dsptool names it. Output parameters carry the keys `set` and `apply`
// take ("out2.band5.gain"); the others are named in the same form ("mic.band3.gain", "effect.param4",
// "system.master_volume"). The value is a number in the parameter's unit, a boolean for a switch,
// or a fixed English word; it never depends on the language or the locale.
struct TuningParameter {
    std::string key;
    nlohmann::ordered_json value;
    std::string_view unit;  // "dB", "Hz", ...; empty when the value carries none
    int decimals = 0;       // places of the text form of a number
    bool settable = false;  // set and apply accept the key
};

using TuningParameters = std::vector<TuningParameter>;

// Every parameter of the document's program record as it stands, in a fixed order: the program
// name (from the live image), outputs 0..7, the microphone, the music input and the effect.
TuningParameters ProgramParameters(CZT350Doc& doc);
// The same for a stored program of the preset store (slot 1..20), loaded into the document's
// records first. The keys carry the prefix ("slot3.") when one is given; none is settable.
TuningParameters StoredProgramParameters(CZT350Doc& doc, int slot, std::string_view prefix);
// The master settings, speaker types and auxiliary levels that an all-presets file carries.
TuningParameters SystemParameters(CDeviceImage& image);

// The parameters as one JSON object, key to value, in order.
nlohmann::ordered_json ParametersObject(const TuningParameters& parameters);

// The text form of a value of the parameter: "-3.5 dB", "on", "\"Door\"", "off", "Link_Ril".
std::string FormatParameterValue(const TuningParameter& parameter, const nlohmann::ordered_json& value);
