/*
 * Turns the document's records and the device image into a flat, ordered list of named parameters.
 * ParameterSink builds each key from the edit-key names, so output keys match what set and apply
 * take. It marks a key settable only when the sink allows it and the key begins with "out".
 * Collect walks the program name, the outputs, the mic, the music input and the effect in that
 * order. The public functions hold the model mutex for the walk; StoredProgramParameters first
 * loads the stored slot into the document's records. The last two functions render the list as
 * JSON or as text.
 */
#include "cli/TuningParameters.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <span>

#include "cli/EditKey.h"
#include "model/DataDefine.h"
#include "model/ModelMutex.h"
#include "model/UnitName.h"
#include "model/ZT350Doc.h"

using json = nlohmann::ordered_json;

namespace {

// The double nearest to the value written with `places` decimals, so that the JSON form prints
// exactly those decimals (and -0 never appears).
double Decimal(double value, int places) {
    // The value is written as fixed text with the given places and parsed back, so the double
    // matches that text, e.g. 2.345 with 1 place becomes 2.3.
    std::array<char, 64> text{};
    const auto written =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, places);
    double parsed = 0;
    std::from_chars(text.data(), written.ptr, parsed);
    // A value such as -0.04 at 1 place writes "-0.0" and parses to -0.0; that compares equal to 0,
    // so plain 0.0 is returned instead.
    return parsed == 0 ? 0.0 : parsed;
}

// Fallback for codes outside a known table: the raw value shows as text such as "code 9".
json Code(int code) {
    return fmt::format("code {}", code);
}

// Crossover slopes: 12..48 dB/Oct in 6 dB steps, or off; set reads the same.
json SlopeValue(int code) {
    if (code == kSlopeOff) {
        return "off";
    }
    // Code 0 gives 12 and code 2 gives 24; negative codes and codes above kSlopeOff fall to the
    // raw code form.
    if (code >= 0 && code < kSlopeOff) {
        return 12 + 6 * code;
    }
    return Code(code);
}

json FamilyValue(int family) {
    if (family >= 0 && family < static_cast<int>(kFamilyNames.size())) {
        return std::string(kFamilyNames[static_cast<std::size_t>(family)].en);
    }
    return Code(family);
}

json KindValue(int kind) {
    if (kind >= 0 && kind < static_cast<int>(kKindNames.size())) {
        return std::string(kKindNames[static_cast<std::size_t>(kind)]);
    }
    return Code(kind);
}

json ReleaseValue(int index) {
    // The release is an index into multiples of the attack time: index 3 shows 8, read with the "x
    // attack" unit that AddOutput gives it.
    static constexpr std::array<int, 6> kMultiples = {2, 4, 6, 8, 16, 32};
    if (index >= 0 && index < static_cast<int>(kMultiples.size())) {
        return kMultiples[static_cast<std::size_t>(index)];
    }
    return Code(index);
}

// Appends parameters under one prefix. Output keys come from the edit keys themselves, so show,
// set and apply cannot drift apart; an input or the effect takes the same key with its own record
// name in place of "outN".
class ParameterSink {
public:
    ParameterSink(TuningParameters& out, std::string prefix, bool settable)
        : out_(out), prefix_(std::move(prefix)), settable_(settable) {}

    // The key of a field for output `channel`, or for the record `record` when it is not empty.
    std::string Key(EditField field, int channel, int index, std::string_view record = "") const {
        // For a record, EditKeyName is given channel 0. Everything before the first dot is then
        // replaced by the record name, so "out0.band3.gain" with record "mic" becomes
        // "mic.band3.gain".
        std::string key = EditKeyName(field, record.empty() ? channel : 0, index);
        if (!record.empty()) {
            key = std::string(record) + key.substr(key.find('.'));
        }
        return key;
    }

    void Add(std::string key, json value, std::string_view unit = "", int decimals = 0) {
        // Using rfind at position 0 is a prefix test, so "out3.gain" qualifies while "mic.gain"
        // and "program_name" never do, even in a settable sink.
        const bool settable = settable_ && key.rfind("out", 0) == 0;
        out_.push_back({prefix_ + key, std::move(value), unit, decimals, settable});
    }

    // A filter's crossover or band fields; record is empty for an output.
    void Crossover(const CFilter& filter, int channel, int which, std::string_view record) {
        Add(Key(EditField::CrossoverFreq, channel, which, record), filter.GetFrequency(), "Hz");
        Add(Key(EditField::CrossoverFamily, channel, which, record), FamilyValue(filter.GetFamily()));
        Add(Key(EditField::CrossoverSlope, channel, which, record), SlopeValue(filter.GetSlope()), "dB/Oct");
    }

    void Band(const CFilter& band, int channel, int index, std::string_view record) {
        Add(Key(EditField::BandFreq, channel, index, record), band.GetFrequency(), "Hz");
        Add(Key(EditField::BandGain, channel, index, record), Decimal(band.GetGain(), 1), "dB", 1);
        Add(Key(EditField::BandBandwidth, channel, index, record),
            Decimal(BandwidthFromCode(band.GetBandwidthCode()), 2), "oct", 2);
        // The band reads as on only when IsFlatOrBypassed returns 0.
        Add(Key(EditField::BandOn, channel, index, record), band.IsFlatOrBypassed() == 0);
        // The band's shape; not an edit key, so it reads as the output's key path with "kind".
        std::string kind = Key(EditField::BandOn, channel, index, record);
        kind.replace(kind.rfind('.') + 1, std::string::npos, "kind");
        Add(kind, KindValue(band.GetKind()));
    }

    template <typename Record>
    void Filters(Record& record, int channel, std::string_view name) {
        // Crossover index 0 is the high pass and index 1 the low pass; bands run from 0 up to the
        // record's GetBandCount.
        Crossover(record.GetHighPass(), channel, 0, name);
        Crossover(record.GetLowPass(), channel, 1, name);
        for (int band = 0; band < record.GetBandCount(); ++band) {
            Band(record.GetBand(band), channel, band, name);
        }
    }

private:
    TuningParameters& out_;
    std::string prefix_;
    bool settable_;
};

// Each value is converted to the unit shown beside it; where Decimal is used, its places match the
// decimals field, so the JSON and text forms print the same digits.
void AddOutput(ParameterSink& sink, CKTV_OutData& out, int c) {
    sink.Add(sink.Key(EditField::Name, c, 0), out.GetName());
    sink.Add(sink.Key(EditField::On, c, 0), out.GetOn() != 0);
    sink.Add(sink.Key(EditField::Phase, c, 0), out.GetPhase() ? "inverted" : "normal");
    sink.Add(sink.Key(EditField::Gain, c, 0), OutputGainDb(out.GetGain()), "dB");
    sink.Add(sink.Key(EditField::Delay, c, 0), Decimal(DelayMs(out.GetDelay()), 3), "ms", 3);
    sink.Add(sink.Key(EditField::EQMode, c, 0), out.GetEQMode() ? "GEQ" : "PEQ");
    sink.Add(sink.Key(EditField::LimitThreshold, c, 0),
             Decimal(LimitThresholdDbu(out.GetLimitThreshold()), 1), "dBu", 1);
    sink.Add(sink.Key(EditField::LimitAttack, c, 0), Decimal(LimitAttackMs(out.GetLimitAttack()), 1), "ms",
             1);
    sink.Add(sink.Key(EditField::LimitRelease, c, 0), ReleaseValue(out.GetLimitRelease()), "x attack");
    const auto mix = out.GetMix();
    for (int input = 0; input < CKTV_OutData::kMixLevels; ++input) {
        // One mix level per input index, kMixLevels of them, shown as percentages.
        sink.Add(sink.Key(EditField::Mix, c, input), mix[static_cast<std::size_t>(input)], "%");
    }
    sink.Filters(out, c, "");
}

void AddInput(ParameterSink& sink, CKTV_InData& input, std::string_view name) {
    sink.Add(sink.Key(EditField::Name, 0, 0, name), input.GetName());
    sink.Add(sink.Key(EditField::On, 0, 0, name), input.GetOn() != 0);
    sink.Add(sink.Key(EditField::Phase, 0, 0, name), input.GetPhase() ? "inverted" : "normal");
    sink.Add(sink.Key(EditField::Gain, 0, 0, name), InputGainDb(input.GetGain()), "dB");
    // Delay and gate have no edit keys, so their keys are spelled out under the record name; the
    // delay stays in raw steps.
    const std::string prefix(name);
    sink.Add(prefix + ".delay_steps", input.GetDelay());
    const int gate = input.GetGate();
    // A gate code of 0 is the string "off"; any other code becomes a number in dBu, so this
    // value's JSON type depends on the code.
    sink.Add(prefix + ".gate", gate == 0 ? json("off") : json(GateDbu(gate)), "dBu");
    sink.Add(sink.Key(EditField::LimitThreshold, 0, 0, name),
             Decimal(LimitThresholdDbu(input.GetLimitThreshold()), 1), "dBu", 1);
    sink.Filters(input, 0, name);
}

}  // namespace

namespace {

// The image supplies only the program name; every other value is read from the document's records
// as they stand.
TuningParameters Collect(CZT350Doc& doc, std::span<const std::uint8_t, kImageSize> image,
                         std::string_view prefix, bool settable) {
    CKTV_Data& data = doc.GetData();
    TuningParameters parameters;
    ParameterSink sink(parameters, std::string(prefix), settable);
    // The name comes from the image's first kImageNameSize bytes, trimmed, and is converted from
    // the unit's characters to text.
    sink.Add("program_name", UnitName::ToText(TrimmedTextReadShort(image.first(kImageNameSize))));
    for (int c = 0; c < kOutputChannels; ++c) {
        AddOutput(sink, data.GetOutput(c), c);
    }
    // Only mic record 0 and music record 0 are listed.
    CMIC_InData& mic = data.GetMic(0);
    AddInput(sink, mic, "mic");
    sink.Add("mic.level", mic.GetLevel());
    AddInput(sink, data.GetMusic(0), "music");
    CEffect_Data& effect = data.GetEffect();
    sink.Add("effect.name", effect.GetName());
    for (int i = 0; i < CEffect_Data::kParamCount; ++i) {
        sink.Add(fmt::format("effect.param{}", i), effect.GetParam(i));
    }
    sink.Filters(effect, 0, "effect");
    return parameters;
}

}  // namespace

TuningParameters ProgramParameters(CZT350Doc& doc) {
    // The lock is held for the whole walk, so the image and the records are read under the same
    // lock.
    ModelLock lock(ModelMutex());
    return Collect(doc, TheDeviceImage().Live(), "", true);
}

TuningParameters StoredProgramParameters(CZT350Doc& doc, int slot, std::string_view prefix) {
    ModelLock lock(ModelMutex());
    const auto stored = TheDeviceImage().Store(slot);
    // Every record from the stored image, the effect too: here the file is all there is.
    doc.GetData().ApplyImage(stored, -1);
    doc.GetData().GetEffect().ApplyImage(stored.subspan(kImageEffectOffset).first<EffectBlock::kSize>());
    return Collect(doc, stored, prefix, false);
}

TuningParameters SystemParameters(CDeviceImage& image) {
    ModelLock lock(ModelMutex());
    const SystemArea& system = image.System();
    TuningParameters parameters;
    ParameterSink sink(parameters, "system.", false);
    sink.Add("input_source", system.master[SystemArea::kMasterSource]);
    sink.Add("master_volume", image.MasterVolume());
    sink.Add("noise_gate", system.master[SystemArea::kMasterGate]);
    sink.Add("master_on", system.master[SystemArea::kMasterOn] != 0);
    for (int c = 0; c < kOutputChannels; ++c) {
        sink.Add(fmt::format("speaker_type.out{}", c), system.speakerTypes[static_cast<std::size_t>(c)]);
    }
    // Three auxiliary levels, each a word read from auxLevels at byte offset 2*i, so level 2 is
    // read at offset 4.
    for (std::size_t i = 0; i < 3; ++i) {
        sink.Add(fmt::format("aux_level.{}", i), GetWord(system.auxLevels, 2 * i));
    }
    return parameters;
}

json ParametersObject(const TuningParameters& parameters) {
    json object = json::object();
    for (const TuningParameter& parameter : parameters) {
        // A repeated key keeps its first position and takes the last value, as ordered_json
        // assignment does.
        object[parameter.key] = parameter.value;
    }
    return object;
}

std::string FormatParameterValue(const TuningParameter& parameter, const json& value) {
    if (value.is_boolean()) {
        return value.get<bool>() ? "on" : "off";
    }
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        // Only string values of keys ending in "name" are quoted: "out0.name" prints as "Door"
        // with its quotes, while a phase prints as the bare word normal.
        const bool isName =
            parameter.key.size() >= 4 && parameter.key.compare(parameter.key.size() - 4, 4, "name") == 0;
        return isName ? fmt::format("\"{}\"", text) : text;
    }
    // Integers are tested before doubles so they print with no decimals; unsigned values are
    // printed through long long.
    if (value.is_number_integer() || value.is_number_unsigned()) {
        return fmt::format("{}", value.get<long long>());
    }
    if (value.is_number()) {
        std::array<char, 64> text{};
        // A double is printed with the parameter's decimals, so -3.5 at 1 place gives "-3.5", and
        // 2.6 at 0 places gives "3".
        const auto written = std::to_chars(text.data(), text.data() + text.size(), value.get<double>(),
                                           std::chars_format::fixed, parameter.decimals);
        return std::string(text.data(), written.ptr);
    }
    // Any other type, such as null, is printed as its JSON text.
    return value.dump();
}
