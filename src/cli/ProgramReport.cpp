/*
 * Builds a JSON report of the loaded tuning and prints its text form from that same JSON.
 * BuildProgramReport holds the model mutex while it reads outputs, mic, music and effect from the
 * document's data. It reads the slot names and the system area from the device image and passes
 * each section through its own builder. Builders round numbers to fixed steps and turn codes into
 * names. PrintProgramReport reads back the keys these builders write, so a key renamed in one
 * place must be renamed in the other.
 */
#include "cli/ProgramReport.h"

#include <fmt/format.h>

#include <string>

#include "cli/NameText.h"
#include "model/DataDefine.h"
#include "model/ModelMutex.h"
#include "model/UnitName.h"
#include "model/ZT350Doc.h"

using json = nlohmann::ordered_json;

namespace {

// Slots are listed from 1 up to this count.
constexpr int kShownSlots = 6;

// Rounds to the nearest multiple of step: Round(1.234, 0.01) gives 123 steps, so 1.23 up to binary
// rounding.
double Round(double value, double step) {
    return std::round(value / step) * step;
}

// Copies a view into an owning string for the json initialisers.
std::string Text(std::string_view text) {
    return std::string(text);
}

json FilterReport(const CFilter& filter, int bandNumber) {
    // A band reports on when IsFlatOrBypassed returns zero; its gain is rounded to 0.1 dB.
    json band = {
        {"band", bandNumber},
        {"kind", Text(KindName(filter.GetKind(), filter.GetGraphic()))},
        {"freq_hz", filter.GetFrequency()},
        {"gain_db", Round(filter.GetGain(), 0.1)},
        {"on", filter.IsFlatOrBypassed() == 0},
    };
    // Peaking bands carry bandwidth and Q, other kinds a slope name; PrintBands tells them apart
    // by whether "q" is present.
    if (filter.GetKind() == kKindPeaking) {
        band["bandwidth_oct"] = Round(filter.GetBandwidth(), 0.01);
        band["q"] = Round(QFromBandwidthCode(filter.GetBandwidthCode()), 0.001);
    } else {
        band["slope"] = Text(SlopeName(filter.GetKind(), filter.GetSlope(), filter.GetAltSlopeList()));
    }
    return band;
}

json CrossoverReport(const CFilter& filter) {
    const int family = filter.GetFamily();
    // A family code outside kFamilyNames is reported as its number rather than refused.
    const bool known = family >= 0 && family < static_cast<int>(kFamilyNames.size());
    return {
        {"freq_hz", filter.GetFrequency()},
        {"family",
         known ? Text(kFamilyNames[static_cast<std::size_t>(family)].Current()) : std::to_string(family)},
        {"slope", Text(SlopeName(filter.GetKind(), filter.GetSlope(), filter.GetAltSlopeList()))},
    };
}

json BandsReport(CKTVEQ& eq) {
    json bands = json::array();
    // Band numbers follow the index, starting at 0.
    for (int i = 0; i < eq.GetBandCount(); ++i) {
        bands.push_back(FilterReport(eq.GetFilter(i), i));
    }
    return bands;
}

// Every nonzero phase code maps to "Pol-".
std::string PhaseText(int phase) {
    return phase ? "Pol-" : "Pol+";
}

json OutputReport(CKTV_OutData& out, int channel) {
    // Gain step 0 sets gain_off alongside its dB value, and a release code with no name in
    // kLimitReleaseNames is reported as its number.
    const int step = out.GetGain();
    const int release = out.GetLimitRelease();
    // The mix values are copied into a vector of ints so they serialise as a JSON array.
    const auto mix = out.GetMix();
    return {
        {"channel", channel},
        {"name", out.GetName()},
        {"on", out.GetOn() != 0},
        {"phase", PhaseText(out.GetPhase())},
        {"gain_db", OutputGainDb(step)},
        {"gain_off", step == 0},
        {"delay_ms", Round(DelayMs(out.GetDelay()), 0.001)},
        {"delay_samples", out.GetDelay()},
        {"eq_mode", out.GetEQMode() ? "GEQ" : "PEQ"},
        {"high_pass", CrossoverReport(out.GetHighPass())},
        {"low_pass", CrossoverReport(out.GetLowPass())},
        {"limiter",
         {{"threshold_dbu", Round(LimitThresholdDbu(out.GetLimitThreshold()), 0.1)},
          {"attack", FormatLimitAttack(out.GetLimitAttack())},
          {"release", release >= 0 && release < static_cast<int>(kLimitReleaseNames.size())
                          ? Text(kLimitReleaseNames[static_cast<std::size_t>(release)])
                          : std::to_string(release)}}},
        {"mix_percent", std::vector<int>(mix.begin(), mix.end())},
        {"bands", BandsReport(out.GetEQ())},
    };
}

// Mic and music share this form; their delay stays in steps, whereas outputs report milliseconds
// and samples.
json InputReport(CKTV_InData& input) {
    return {
        {"name", input.GetName()},
        {"on", input.GetOn() != 0},
        {"phase", PhaseText(input.GetPhase())},
        {"gain_db", InputGainDb(input.GetGain())},
        {"delay_steps", input.GetDelay()},
        {"gate", FormatGate(input.GetGate())},
        {"limiter_threshold_dbu", Round(LimitThresholdDbu(input.GetLimitThreshold()), 0.1)},
        {"high_pass", CrossoverReport(input.GetHighPass())},
        {"low_pass", CrossoverReport(input.GetLowPass())},
        {"bands", BandsReport(input.GetEQ())},
    };
}

json EffectReport(CEffect_Data& effect) {
    std::vector<int> params;
    // All kParamCount parameters are listed as raw integers in index order.
    for (int i = 0; i < CEffect_Data::kParamCount; ++i) {
        params.push_back(effect.GetParam(i));
    }
    return {
        {"name", effect.GetName()},
        {"params", params},
        {"high_pass", CrossoverReport(effect.GetHighPass())},
        {"low_pass", CrossoverReport(effect.GetLowPass())},
        {"bands", BandsReport(effect.GetEQ())},
    };
}

std::string SlotName(std::span<const std::uint8_t> image) {
    // The name is the first kImageNameSize bytes of the slot image, trimmed and converted by
    // UnitName, so the image must hold at least that many bytes.
    return UnitName::ToText(TrimmedTextReadShort(image.first(kImageNameSize)));
}

json SystemReport(CDeviceImage& image) {
    const SystemArea& system = image.System();
    json speakers = json::array();
    for (int c = 0; c < kOutputChannels; ++c) {
        // Codes at or above kSpeakerTypeCount are named "?".
        const int code = system.speakerTypes[static_cast<std::size_t>(c)];
        speakers.push_back({{"channel", c},
                            {"code", code},
                            {"name", code < kSpeakerTypeCount
                                         ? Text(kSpeakerTypeNames[static_cast<std::size_t>(code)].Current())
                                         : std::string("?")}});
    }
    std::vector<int> aux;
    // Three aux levels, read with GetWord at offsets 0, 2 and 4.
    for (std::size_t i = 0; i < 3; ++i) {
        aux.push_back(GetWord(system.auxLevels, 2 * i));
    }
    return {
        {"input_source", system.master[SystemArea::kMasterSource]},
        {"master_volume", image.MasterVolume()},
        {"noise_gate", system.master[SystemArea::kMasterGate]},
        {"master_on", system.master[SystemArea::kMasterOn] != 0},
        {"speaker_types", speakers},
        {"aux_levels", aux},
    };
}

// --- text form -------------------------------------------------------------------------------

// A name for the text form, inside its quotes.
std::string Name(const json& value) {
    // nlohmann's get throws if the value is not a string, so this must receive a string.
    return EscapedName(value.get<std::string>());
}

std::string OnOff(const json& value) {
    return value.get<bool>() ? "on" : "off";
}

void PrintCrossovers(const json& record, std::ostream& out) {
    for (const char* key : {"high_pass", "low_pass"}) {
        // The record must carry both crossover objects, as every builder here writes them.
        const json& x = record[key];
        // The colon is added before padding to ten characters, so "high-pass:" fills the field
        // exactly and "low-pass:" gets one space.
        out << fmt::format("  {:<10} {} Hz  {}  {}\n",
                           std::string(key == std::string("high_pass") ? "high-pass" : "low-pass") + ":",
                           x["freq_hz"].get<int>(), x["family"].get<std::string>(),
                           x["slope"].get<std::string>());
    }
}

void PrintBands(const json& record, std::ostream& out) {
    for (const json& band : record["bands"]) {
        std::string shape;
        // A "q" entry marks a peaking band.
        if (band.contains("q")) {
            shape = fmt::format("bw {:.2f} oct  Q {}", band["bandwidth_oct"].get<double>(),
                                FormatQ(band["q"].get<double>()));
        } else {
            shape = band["slope"].get<std::string>();
        }
        // The signed format always shows the sign, so a gain of 2.5 prints as "  +2.5".
        out << fmt::format("  band{:<2} {:>6} {:>6} Hz {:>+6.1f} dB  {:<22} {}\n", band["band"].get<int>(),
                           band["kind"].get<std::string>(), band["freq_hz"].get<int>(),
                           band["gain_db"].get<double>(), shape, OnOff(band["on"]));
    }
}

}  // namespace

json BuildProgramReport(CZT350Doc& doc, bool withPresets) {
    // The lock is held for the whole build, so other holders of ModelMutex cannot change the
    // document or image between sections.
    ModelLock lock(ModelMutex());
    CKTV_Data& data = doc.GetData();
    CDeviceImage& image = TheDeviceImage();
    json report = {
        {"program_name", SlotName(image.Live())},
    };
    json outputs = json::array();
    for (int c = 0; c < kOutputChannels; ++c) {
        outputs.push_back(OutputReport(data.GetOutput(c), c));
    }
    report["outputs"] = outputs;
    // Only mic 0 and music 0 are reported; the mic also gets its level step.
    json mic = InputReport(data.GetMic(0));
    mic["level_step"] = data.GetMic(0).GetLevel();
    report["mic"] = mic;
    report["music"] = InputReport(data.GetMusic(0));
    report["effect"] = EffectReport(data.GetEffect());
    // Slot names and the system area are added together, and only on request.
    if (withPresets) {
        json slots = json::array();
        for (int slot = 1; slot <= kShownSlots; ++slot) {
            slots.push_back({{"slot", slot}, {"name", SlotName(image.Store(slot))}});
        }
        report["slots"] = slots;
        report["system"] = SystemReport(image);
    }
    return report;
}

void PrintProgramReport(const json& report, std::ostream& out) {
    // "file" and "kind" are printed only when they have been added to the report.
    if (report.contains("file")) {
        out << fmt::format("file: {} ({})\n", report["file"].get<std::string>(),
                           report["kind"].get<std::string>());
    }
    out << fmt::format("program name: \"{}\"\n", Name(report["program_name"]));
    // Slots are printed inside this branch because "slots" and "system" are only present together.
    if (report.contains("system")) {
        const json& s = report["system"];
        out << fmt::format("master: volume {}, {}, input source {}, noise gate {}\n",
                           s["master_volume"].get<int>(), OnOff(s["master_on"]), s["input_source"].get<int>(),
                           s["noise_gate"].get<int>());
        out << fmt::format("aux levels: {}\n", fmt::join(s["aux_levels"].get<std::vector<int>>(), ", "));
        for (const json& speaker : s["speaker_types"]) {
            out << fmt::format("speaker type out{}: {} ({})\n", speaker["channel"].get<int>(),
                               speaker["name"].get<std::string>(), speaker["code"].get<int>());
        }
        for (const json& slot : report["slots"]) {
            out << fmt::format("slot {}: \"{}\"\n", slot["slot"].get<int>(), Name(slot["name"]));
        }
    }
    for (const json& o : report["outputs"]) {
        // The delay is printed to three decimals, matching its rounding to 0.001 ms.
        out << fmt::format("\nout{} \"{}\": {}, {}, gain {} dB{}, delay {:.3f} ms ({} samples), {}\n",
                           o["channel"].get<int>(), Name(o["name"]), OnOff(o["on"]),
                           o["phase"].get<std::string>(), o["gain_db"].get<int>(),
                           o["gain_off"].get<bool>() ? " (off)" : "", o["delay_ms"].get<double>(),
                           o["delay_samples"].get<int>(), o["eq_mode"].get<std::string>());
        PrintCrossovers(o, out);
        const json& limiter = o["limiter"];
        out << fmt::format("  limiter:   threshold {:.1f} dBu, attack {}, release {}\n",
                           limiter["threshold_dbu"].get<double>(), limiter["attack"].get<std::string>(),
                           limiter["release"].get<std::string>());
        out << fmt::format("  mix:       {} %\n", fmt::join(o["mix_percent"].get<std::vector<int>>(), " "));
        PrintBands(o, out);
    }
    // The key strings double as the printed labels "mic" and "music".
    for (const char* key : {"mic", "music"}) {
        const json& in = report[key];
        out << fmt::format("\n{} \"{}\": {}, {}, gain {} dB, delay {} steps, gate {}, limiter {:.1f} dBu\n",
                           key, Name(in["name"]), OnOff(in["on"]), in["phase"].get<std::string>(),
                           in["gain_db"].get<int>(), in["delay_steps"].get<int>(),
                           in["gate"].get<std::string>(), in["limiter_threshold_dbu"].get<double>());
        PrintCrossovers(in, out);
        PrintBands(in, out);
    }
    const json& effect = report["effect"];
    // Effect parameters are printed as raw integers separated by spaces.
    out << fmt::format("\neffect \"{}\": parameters {}\n", Name(effect["name"]),
                       fmt::join(effect["params"].get<std::vector<int>>(), " "));
    PrintCrossovers(effect, out);
    PrintBands(effect, out);
}
