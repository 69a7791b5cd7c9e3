/*
 * Turns one "outN.path=VALUE" edit into an Edit that holds the unit's own codes, and turns a field
 * back into its canonical key. ParseEdit rejects control characters and splits at the first '='.
 * It lowercases only the key, reads the output index from the "out" prefix and hands the dotted
 * parts to ResolveField, which picks the EditField and its band, crossover or mix index.
 * ParseValue then sends the value text, case unchanged, to a per-field converter that checks the
 * range in user units and rounds to a code; each failure returns an EditError whose message starts
 * with the key. EditKeyName goes the other way through a pattern table ordered like EditField, and
 * EditKeyHelp lists the accepted forms.
 */
#include "cli/EditKey.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "model/DataDefine.h"
#include "model/UnitName.h"
#include "model/ValueRanges.h"

namespace {

// Outputs are out0..out7; ParseEdit gives an index of 8 or more its own message instead of
// "unknown key".
constexpr int kOutputs = 8;
// Band indices 0..30 are accepted. A larger index falls through ResolveField to "unknown key".
constexpr int kBands = 31;
// Mix inputs 0..11 are accepted; "mix.12" is an unknown key.
constexpr int kMixInputs = 12;
// The lowest limiter attack, which is code 0. ParseAttack counts its 0.1 ms steps from here.
constexpr double kAttackMinMs = 0.3;

// Only ASCII A..Z change, and every other byte passes through as is. The result therefore does not
// depend on the locale, and the bytes of multibyte UTF-8 text are never altered.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return out;
}

// Keeps empty pieces: "out0..gain" gives "out0", "", "gain", and an empty text gives one empty
// piece, so the caller's parts.front() always exists. The views point into text, which must
// outlive the result.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find(separator, start);
        parts.push_back(
            text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) {
            return parts;
        }
        start = dot + 1;
    }
}

// from_chars takes no leading '+', so one is removed first. The whole text must be consumed ("3 "
// and " 3" fail), and out-of-range or infinite results such as "1e999" or "inf" are rejected.
std::optional<double> ParseNumber(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double value = 0;
    const auto* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (text.empty() || result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// A plain decimal index of at most three digits.
std::optional<int> ParseIndex(std::string_view digits) {
    // At most three digits and no sign, so "band007" reads as 7 and "band-1" or "band1000" is
    // refused.
    if (digits.empty() || digits.size() > 3 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    int value = 0;
    // The checks above guarantee that this conversion succeeds and fits, at most 999, so its
    // result is not tested.
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

// "band12" -> 12 when the prefix matches and an index follows.
std::optional<int> IndexAfter(std::string_view part, std::string_view prefix) {
    // substr clamps a short part, so "ban" simply fails to match. "band" with nothing after it
    // leaves an empty index, which ParseIndex refuses.
    if (part.substr(0, prefix.size()) != prefix) {
        return std::nullopt;
    }
    return ParseIndex(part.substr(prefix.size()));
}

// Compares the lowercased text, so onWord and offWord must be given in lowercase. Gives 1 for on,
// 0 for off and nullopt for anything else.
std::optional<int> ParseSwitch(std::string_view text, std::string_view onWord, std::string_view offWord) {
    const std::string word = Lower(text);
    if (word == "1" || word == "on" || word == "true" || word == "yes" || word == onWord) {
        return 1;
    }
    if (word == "0" || word == "off" || word == "false" || word == "no" || word == offWord) {
        return 0;
    }
    return std::nullopt;
}

using Parsed = std::variant<int, EditError>;

EditError OutOfRange(std::string_view key, std::string_view value, std::string_view range) {
    // Every message starts with the key, so a batch of edits shows which one failed.
    return {fmt::format("{}: value '{}' is out of range ({})", key, value, range)};
}

EditError NotANumber(std::string_view key, std::string_view value) {
    return {fmt::format("{}: '{}' is not a number", key, value)};
}

// A number in [low, high] converted to a code with to_code; the range text names the units.
template <typename ToCode>
Parsed NumberInRange(std::string_view key, std::string_view value, double low, double high,
                     std::string_view range, ToCode to_code) {
    // Each range-checked number field goes through here. The check is done in the user's units
    // (dB, ms, octaves), and to_code then maps the value to the unit's code.
    const auto number = ParseNumber(value);
    if (!number) {
        return NotANumber(key, value);
    }
    // Allow for decimal input that is a hair outside because of binary rounding.
    constexpr double kSlack = 1e-9;
    if (*number < low - kSlack || *number > high + kSlack) {
        return OutOfRange(key, value, range);
    }
    // Clamping brings a value inside the slack back to the exact bound, so to_code never sees a
    // number outside [low, high].
    return to_code(std::clamp(*number, low, high));
}

// std::lround rounds halves away from zero: 232.5 gives 233.
int RoundCode(double value) {
    return static_cast<int>(std::lround(value));
}

// The Hz value is itself the code. "1000.0" and "1e3" pass the whole-number test; "1000.5" does
// not.
Parsed ParseFrequency(std::string_view key, std::string_view value) {
    const auto number = ParseNumber(value);
    if (!number) {
        return NotANumber(key, value);
    }
    if (*number != std::floor(*number)) {
        return EditError{fmt::format("{}: frequency '{}' must be a whole number of Hz", key, value)};
    }
    if (*number < ValueRanges::kFrequency.low || *number > ValueRanges::kFrequency.high) {
        return OutOfRange(key, value, ValueRanges::kFrequency.words);
    }
    return static_cast<int>(*number);
}

// The row index is the family code. Each row lists the lowercase words accepted for it, its digit
// included, so "BW" becomes "bw" and matches row 2.
Parsed ParseFamily(std::string_view key, std::string_view value) {
    const std::string word = Lower(value);
    static constexpr std::array<std::array<std::string_view, 4>, 3> kWords = {{
        {"link_ril", "lr", "linkwitz-riley", "0"},
        {"bessel", "bessel", "bes", "1"},
        {"butter_w", "butterworth", "bw", "2"},
    }};
    // The first row that holds the word wins. "bessel" is listed twice in row 1, which does no
    // harm.
    for (std::size_t family = 0; family < kWords.size(); ++family) {
        if (std::find(kWords[family].begin(), kWords[family].end(), word) != kWords[family].end()) {
            return static_cast<int>(family);
        }
    }
    return EditError{
        fmt::format("{}: unknown crossover family '{}' (Link_Ril, Bessel or Butter_W)", key, value)};
}

// Slope code n means 12 + 6n dB/Oct for n below kSlopeOff, and "off" gives kSlopeOff itself.
// "24dB/Oct" loses its suffix, reads 24 and gives code 2; "48" gives code 6.
Parsed ParseSlope(std::string_view key, std::string_view value) {
    std::string word = Lower(value);
    if (word == "off") {
        return kSlopeOff;
    }
    // The suffix is removed only when something comes before it, so "db/oct" alone fails as a
    // number. A space before the suffix also makes the number fail.
    if (word.size() > 6 && word.substr(word.size() - 6) == "db/oct") {
        word.resize(word.size() - 6);
    }
    const auto number = ParseNumber(word);
    if (number) {
        for (int code = 0; code < kSlopeOff; ++code) {
            // An exact match is required, so "25" or "24.5" gives the error below.
            if (*number == 12 + 6 * code) {
                return code;
            }
        }
    }
    return EditError{
        fmt::format("{}: slope '{}' must be 12, 18, 24, 30, 36, 42, 48 (dB/Oct) or off", key, value)};
}

// The code is the index into kMultiples: "Atk * 16" loses its spaces, becomes "atk*16", then "16",
// and gives code 4.
Parsed ParseRelease(std::string_view key, std::string_view value) {
    // Accept the multiple of the attack ("16", "Atk * 16", "atk*16").
    std::string word = Lower(value);
    word.erase(std::remove(word.begin(), word.end(), ' '), word.end());
    // rfind at position 0 tests for the prefix only, not for "atk*" elsewhere in the text.
    if (word.rfind("atk*", 0) == 0) {
        word.erase(0, 4);
    }
    static constexpr std::array<int, 6> kMultiples = {2, 4, 6, 8, 16, 32};
    const auto number = ParseNumber(word);
    if (number) {
        for (std::size_t index = 0; index < kMultiples.size(); ++index) {
            if (*number == kMultiples[index]) {
                return static_cast<int>(index);
            }
        }
    }
    return EditError{
        fmt::format("{}: release '{}' must be 2, 4, 6, 8, 16 or 32 (times the attack)", key, value)};
}

Parsed ParseAttack(std::string_view key, std::string_view value) {
    // 0.3..0.9 ms in 0.1 ms steps (codes 0..6), then whole milliseconds 1..100 (codes 7..106).
    return NumberInRange(key, value, kAttackMinMs, LimitAttackMs(ValueRanges::kLimitAttack.high),
                         ValueRanges::kLimitAttack.words, [](double ms) {
                             // Below 1 ms the code counts 0.1 ms steps from 0.3 ms, for example
                             // 0.35 ms gives lround(0.5) = 1 (0.4 ms). The min keeps values such
                             // as 0.96 ms (lround(6.6) = 7) on the last fine step instead of
                             // letting them take the code of 1 ms.
                             if (ms < 1.0) {
                                 return std::min(RoundCode((ms - kAttackMinMs) * 10.0),
                                                 kLimitAttackFineSteps);
                             }
                             // From 1 ms the code is the rounded milliseconds plus the fine steps,
                             // for example 1.4 ms gives 1 + kLimitAttackFineSteps, the first
                             // whole-millisecond code.
                             return RoundCode(ms) + kLimitAttackFineSteps;
                         });
}

// A name that fails UnitName::Fit or would be cut is refused rather than shortened. On success,
// text keeps the value with its original case, and the int result 0 is only a placeholder.
Parsed ParseName(std::string_view key, std::string_view value, std::string& text) {
    const UnitName::Fitted fitted = UnitName::Fit(value, UnitName::kChannelNameBytes);
    if (!fitted.Ok()) {
        return EditError{fmt::format("{}: {}", key, UnitName::Problem(fitted, kLangEnglish))};
    }
    if (fitted.Cut()) {
        return EditError{
            fmt::format("{}: name '{}' is longer than {} bytes: {} of its {} characters fit (a "
                        "Chinese character takes 2)",
                        key, value, UnitName::kChannelNameBytes, fitted.kept, fitted.characters)};
    }
    text = std::string(value);
    return 0;
}

// Ties a last key part to its field for keys with two parts.
struct FieldRule {
    std::string_view name;
    EditField field;
};

// Fields directly under outN.
constexpr std::array<FieldRule, 7> kChannelFields = {{
    {"name", EditField::Name},
    {"gain", EditField::Gain},
    {"on", EditField::On},
    {"phase", EditField::Phase},
    {"delay_ms", EditField::Delay},
    {"delay_samples", EditField::Delay},
    {"eq_mode", EditField::EQMode},
}};

// key is used only in messages. fieldName is the last key part and picks between delay_ms and
// delay_samples and between bw and q. text is written only for Name.
Parsed ParseValue(EditField field, std::string_view key, std::string_view fieldName, std::string_view value,
                  std::string& text) {
    switch (field) {
        case EditField::Name:
            return ParseName(key, value, text);
        case EditField::Gain: {
            // "off" gives step 0, the bottom of the output gain range.
            if (Lower(value) == "off") {
                return 0;
            }
            const auto number = ParseNumber(value);
            if (!number) {
                return NotANumber(key, value);
            }
            if (*number != std::floor(*number)) {
                return EditError{fmt::format("{}: gain '{}' must be whole dB", key, value)};
            }
            // The step is the dB value shifted by kOutputGainMax so that the range starts at 0.
            // The range check is done on the shifted step.
            const double step = *number + kOutputGainMax;
            if (step < ValueRanges::kOutputGain.low || step > ValueRanges::kOutputGain.high) {
                return OutOfRange(key, value, ValueRanges::kOutputGain.words);
            }
            return static_cast<int>(step);
        }
        case EditField::On:
        case EditField::BandOn: {
            const auto on = ParseSwitch(value, "on", "off");
            if (!on) {
                return EditError{fmt::format("{}: '{}' is not on or off", key, value)};
            }
            return *on;
        }
        case EditField::Phase: {
            // The explicit symbols below are tested first. After them, ParseSwitch's words apply,
            // so "on", "yes" or "1" mean inverted and "normal" means 0.
            const auto inverted = ParseSwitch(value, "inverted", "normal");
            const std::string word = Lower(value);
            if (word == "pol-" || word == "-" || word == "180") {
                return 1;
            }
            if (word == "pol+" || word == "+") {
                return 0;
            }
            if (!inverted) {
                return EditError{fmt::format("{}: '{}' is not normal (Pol+) or inverted (Pol-)", key, value)};
            }
            return *inverted;
        }
        case EditField::Delay:
            // Samples are the code itself, rounded. Milliseconds are multiplied by
            // kDelaySamplesPerMs, 1/48 ms steps per the help text, so 2.5 ms gives 120.
            if (fieldName == "delay_samples") {
                return NumberInRange(key, value, ValueRanges::kDelay.low, ValueRanges::kDelay.high,
                                     "0..960 samples", [&](double samples) { return RoundCode(samples); });
            }
            return NumberInRange(key, value, DelayMs(ValueRanges::kDelay.low),
                                 DelayMs(ValueRanges::kDelay.high), ValueRanges::kDelay.words,
                                 [](double ms) { return RoundCode(ms * kDelaySamplesPerMs); });
        case EditField::EQMode: {
            const std::string word = Lower(value);
            if (word == "peq" || word == "0") {
                return 0;
            }
            if (word == "geq" || word == "1") {
                return 1;
            }
            return EditError{fmt::format("{}: EQ mode '{}' must be PEQ or GEQ", key, value)};
        }
        case EditField::CrossoverFreq:
        case EditField::BandFreq:
            return ParseFrequency(key, value);
        case EditField::CrossoverFamily:
            return ParseFamily(key, value);
        case EditField::CrossoverSlope:
            return ParseSlope(key, value);
        case EditField::BandGain:
            // The code is tenths of a dB above -20 dB: -20 gives 0, +20 gives 400, and +3.25 gives
            // lround(232.5) = 233 (+3.3 dB).
            return NumberInRange(key, value, GainDbFromCode(ValueRanges::kBandGain.low),
                                 GainDbFromCode(ValueRanges::kBandGain.high), ValueRanges::kBandGain.words,
                                 [](double db) { return RoundCode((db + 20.0) * 10.0); });
        case EditField::BandBandwidth:
            if (fieldName == "q") {
                // The bandwidth code whose Q is nearest to the one asked for.
                const auto& table = QTable();
                // QTable is indexed by bandwidth code, and the Q at the highest code is the lower
                // bound. Q therefore falls as the code grows.
                return NumberInRange(
                    key, value, table[kBandwidthCodeMax], table[kBandwidthCodeMin],
                    fmt::format("{:.3f}..{:.3f}", table[kBandwidthCodeMax], table[kBandwidthCodeMin]),
                    [&table](double q) {
                        int best = kBandwidthCodeMin;
                        for (int code = kBandwidthCodeMin; code <= kBandwidthCodeMax; ++code) {
                            // The comparison is strict, so on a tie the lower code is kept.
                            if (std::abs(table[static_cast<std::size_t>(code)] - q) <
                                std::abs(table[static_cast<std::size_t>(best)] - q)) {
                                best = code;
                            }
                        }
                        return best;
                    });
            }
            // The code is hundredths of an octave above 0.05: 0.09 gives 4 and 3.00 gives 295.
            return NumberInRange(key, value, BandwidthFromCode(kBandwidthCodeMin),
                                 BandwidthFromCode(kBandwidthCodeMax), "0.09..3.00 octaves",
                                 [](double octaves) { return RoundCode((octaves - 0.05) / 0.01); });
        case EditField::LimitThreshold:
            // The code is tenths of a dBu above -30: -30.0 gives 0, +6.0 gives 360, and -12.5
            // gives 175.
            return NumberInRange(key, value, LimitThresholdDbu(ValueRanges::kLimitThreshold.low),
                                 LimitThresholdDbu(ValueRanges::kLimitThreshold.high),
                                 ValueRanges::kLimitThreshold.words,
                                 [](double dbu) { return RoundCode((dbu + 30.0) * 10.0); });
        case EditField::LimitAttack:
            return ParseAttack(key, value);
        case EditField::LimitRelease:
            return ParseRelease(key, value);
        case EditField::Mix:
            return NumberInRange(key, value, ValueRanges::kMix.low, ValueRanges::kMix.high,
                                 ValueRanges::kMix.words, [](double percent) { return RoundCode(percent); });
    }
    // Reached only for a field value outside the enumerators the switch handles.
    return EditError{fmt::format("{}: unknown key", key)};
}

EditError UnknownKey(std::string_view key) {
    return {fmt::format("unknown key '{}' (see 'dsptool set --help')", key)};
}

// Resolves the key path after "outN." to a field with its index.
std::optional<std::pair<EditField, int>> ResolveField(const std::vector<std::string_view>& parts) {
    if (parts.size() == 2) {
        for (const auto& rule : kChannelFields) {
            if (parts[1] == rule.name) {
                return std::pair{rule.field, 0};
            }
        }
        return std::nullopt;
    }
    if (parts.size() != 3) {
        return std::nullopt;
    }
    if (parts[1] == "hp" || parts[1] == "lp") {
        const int which = parts[1] == "hp" ? 0 : 1;
        if (parts[2] == "freq") {
            return std::pair{EditField::CrossoverFreq, which};
        }
        if (parts[2] == "family") {
            return std::pair{EditField::CrossoverFamily, which};
        }
        if (parts[2] == "slope") {
            return std::pair{EditField::CrossoverSlope, which};
        }
        return std::nullopt;
    }
    if (parts[1] == "limiter") {
        if (parts[2] == "threshold") {
            return std::pair{EditField::LimitThreshold, 0};
        }
        if (parts[2] == "attack") {
            return std::pair{EditField::LimitAttack, 0};
        }
        if (parts[2] == "release") {
            return std::pair{EditField::LimitRelease, 0};
        }
        return std::nullopt;
    }
    if (parts[1] == "mix") {
        const auto input = ParseIndex(parts[2]);
        if (input && *input < kMixInputs) {
            return std::pair{EditField::Mix, *input};
        }
        return std::nullopt;
    }
    if (const auto band = IndexAfter(parts[1], "band"); band && *band < kBands) {
        if (parts[2] == "freq") {
            return std::pair{EditField::BandFreq, *band};
        }
        if (parts[2] == "gain") {
            return std::pair{EditField::BandGain, *band};
        }
        // "bw" and "q" resolve to the same field, and ParseValue reads parts.back() to choose the
        // unit.
        if (parts[2] == "bw" || parts[2] == "q") {
            return std::pair{EditField::BandBandwidth, *band};
        }
        if (parts[2] == "on") {
            return std::pair{EditField::BandOn, *band};
        }
    }
    return std::nullopt;
}

}  // namespace

// A value may itself contain '=', because only the first one splits. Only the key is lowercased,
// so "OUT0.Band3.Gain=+2" works while a name keeps its case.
std::variant<Edit, EditError> ParseEdit(std::string_view keyValue) {
    // The reasons quote the key; a control character in it would break the one-line message.
    if (std::any_of(keyValue.begin(), keyValue.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
        return EditError{"the edit holds a control character; write it as KEY=VALUE on one line"};
    }
    const std::size_t equals = keyValue.find('=');
    if (equals == std::string_view::npos) {
        return EditError{fmt::format("'{}' is not KEY=VALUE", keyValue)};
    }
    const std::string key = Lower(keyValue.substr(0, equals));
    const std::string_view value = keyValue.substr(equals + 1);
    const auto parts = Split(key, '.');
    const auto channel = IndexAfter(parts.front(), "out");
    // Covers "gain=3" and a bare "out0", as well as an "out" prefix with a bad index.
    if (!channel || parts.size() < 2) {
        return UnknownKey(key);
    }
    if (*channel >= kOutputs) {
        return EditError{fmt::format("{}: there is no output {} (outputs are out0..out7)", key, *channel)};
    }
    const auto resolved = ResolveField(parts);
    if (!resolved) {
        return UnknownKey(key);
    }
    Edit edit;
    edit.channel = *channel;
    edit.field = resolved->first;
    edit.index = resolved->second;
    // ParseValue writes the name straight into edit.text, and this is the only field that uses it.
    const Parsed parsed = ParseValue(edit.field, key, parts.back(), value, edit.text);
    if (const auto* error = std::get_if<EditError>(&parsed)) {
        return *error;
    }
    edit.value = std::get<int>(parsed);
    return edit;
}

// Example: EditKeyName(BandGain, 2, 5) gives "out2.band5.gain". Delay is always written in its
// delay_ms form.
std::string EditKeyName(EditField field, int channel, int index) {
    // {c} the output, {i} the band or mix input, {x} the crossover; indexed by EditField.
    static constexpr std::array<std::string_view, 17> kPatterns = {
        "out{c}.name",
        "out{c}.gain",
        "out{c}.on",
        "out{c}.phase",
        "out{c}.delay_ms",
        "out{c}.eq_mode",
        "out{c}.{x}.freq",
        "out{c}.{x}.family",
        "out{c}.{x}.slope",
        "out{c}.band{i}.freq",
        "out{c}.band{i}.gain",
        "out{c}.band{i}.bw",
        "out{c}.band{i}.on",
        "out{c}.limiter.threshold",
        "out{c}.limiter.attack",
        "out{c}.limiter.release",
        "out{c}.mix.{i}",
    };
    // This checks only the count. The patterns must also stay in the same order as EditField.
    static_assert(kPatterns.size() == static_cast<std::size_t>(EditField::Mix) + 1);
    // fmt::runtime is needed because the pattern is picked at run time. Named arguments that a
    // pattern does not use are ignored, and {x} is "hp" for index 0 and "lp" otherwise.
    return fmt::format(fmt::runtime(kPatterns[static_cast<std::size_t>(field)]), fmt::arg("c", channel),
                       fmt::arg("i", index), fmt::arg("x", index == 0 ? "hp" : "lp"));
}

// Lines are padded so that the descriptions line up in a column, and the ranges shown are the ones
// ParseValue enforces.
std::vector<std::string> EditKeyHelp() {
    return {
        "outN.name=TEXT            N = 0..7; 7 Latin or 3 Chinese characters at most",
        "outN.gain=DB              -60..0 dB in 1 dB steps, or off",
        "outN.on=on|off            channel sounds or is muted",
        "outN.phase=normal|inverted",
        "outN.delay_ms=MS          0..20 ms (1/48 ms steps); outN.delay_samples=0..960",
        "outN.eq_mode=PEQ|GEQ",
        "outN.hp.freq=HZ           high-pass (lp: low-pass) 20..20000 Hz",
        "outN.hp.family=F          Link_Ril, Bessel or Butter_W",
        "outN.hp.slope=S           12, 18, 24, 30, 36, 42, 48 (dB/Oct) or off",
        "outN.bandB.freq=HZ        B = 0..30; 20..20000 Hz",
        "outN.bandB.gain=DB        -20..+20 dB in 0.1 dB steps",
        "outN.bandB.bw=OCT         0.09..3.00 octaves; or outN.bandB.q=Q (0.404..16.027)",
        "outN.bandB.on=on|off      band active or flat (a band at 0 dB stays flat)",
        "outN.limiter.threshold=DBU  -30.0..+6.0 dBu",
        "outN.limiter.attack=MS    0.3..100 ms",
        "outN.limiter.release=M    2, 4, 6, 8, 16 or 32 times the attack",
        "outN.mix.I=PERCENT        I = 0..11 (input), 0..100 %",
    };
}
