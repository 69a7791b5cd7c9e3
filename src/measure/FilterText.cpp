/*
 * Reads and writes equaliser filter text, lines such as "Filter 1: ON PK Fc 100 Hz Gain -3 dB Q
 * 2". ParseFilterText goes line by line: blank and comment lines are skipped, filter lines go to
 * ParseFilterWords, and a Preamp line is kept. Any other line is refused unless it lies between a
 * REW title and the first filter. ParseFilterWords reads the ON/OFF word, the type, then keyword
 * and value pairs, and checks ranges before building a TextFilter. WriteFilterText writes filters
 * back in either the REW layout or a plain one, always with a Q.
 */
#include "measure/FilterText.h"

#include <fmt/format.h>

#include <array>
#include <cmath>

#include "measure/NumberText.h"
#include "measure/StandardFilter.h"

namespace measure {
namespace {

constexpr double kMaxGainDb = 20.0;
constexpr double kMinFcHz = 20.0;
constexpr double kMaxFcHz = 20000.0;
// A shelf given without Q or slope: the standard shelf of slope 1, whose Q is 1/sqrt(2).
constexpr double kDefaultShelfQ = 0.70710678118654752;

// Type words and what the unit's bands make of them. Types without an entry cannot be represented.
struct TypeWordEntry {
    std::string_view word;
    TextFilterType type;
};
// FindType returns the first entry whose word matches under SameWord.
constexpr std::array<TypeWordEntry, 9> kTypeWords = {{
    {"PK", TextFilterType::Peaking},
    {"PEQ", TextFilterType::Peaking},
    {"LSC", TextFilterType::LowShelf},
    {"LS", TextFilterType::LowShelf},
    {"LSQ", TextFilterType::LowShelf},
    {"HSC", TextFilterType::HighShelf},
    {"HS", TextFilterType::HighShelf},
    {"HSQ", TextFilterType::HighShelf},
    {"PEAK", TextFilterType::Peaking},
}};

// Header lines of REW's export before its filter lines.
constexpr std::string_view kRewTitle = "Filter Settings file";

const TypeWordEntry* FindType(std::string_view word) {
    for (const TypeWordEntry& entry : kTypeWords) {
        if (SameWord(entry.word, word)) {
            return &entry;
        }
    }
    return nullptr;
}

bool IsComment(std::string_view line) {
    return line.starts_with('#') || line.starts_with(';') || line.starts_with("//");
}

// "12dB" or "12" followed by "dB": a shelf slope in dB per octave.
std::optional<double> SlopeWord(std::string_view word) {
    // The suffix is stripped only from words longer than 2 characters. "12dB" becomes "12", while
    // a lone "dB" is passed to ParseNumber as it is.
    if (word.size() > 2 && SameWord(word.substr(word.size() - 2), "dB")) {
        word.remove_suffix(2);
    }
    return ParseNumber(word);
}

struct LineReader {
    int line;
    std::string_view text;

    MeasureError Error(const std::string& en, const std::string& zh) const { return LineError(line, en, zh); }
    MeasureError NotFilterText() const {
        return Error(fmt::format("\"{}\" is not filter text", text),
                     fmt::format("\"{}\" 不是滤波器文本", text));
    }
};

// The number after a keyword, with its optional unit word; kHz is turned into Hz.
std::optional<double> ValueAfter(const std::vector<std::string_view>& words, std::size_t& i) {
    // i is at the keyword on entry. If a value follows, i moves past keyword and value, then past
    // one unit word: "Fc 1.5 kHz" gives 1500 and moves i by 3. If nothing follows the keyword, i
    // stays put and nothing is returned.
    if (i + 1 >= words.size()) {
        return std::nullopt;
    }
    std::optional<double> value = ParseNumber(words[i + 1]);
    i += 2;
    if (value && i < words.size()) {
        if (SameWord(words[i], "Hz") || SameWord(words[i], "dB")) {
            ++i;
        } else if (SameWord(words[i], "kHz")) {
            *value *= 1000.0;
            ++i;
        }
    }
    return value;
}

// Parses the words after "Filter N:". Returns the filter, nothing for a skipped line, or an error.
std::variant<std::optional<TextFilter>, MeasureError> ParseFilterWords(
    const LineReader& reader, const std::vector<std::string_view>& words) {
    if (words.empty()) {
        return reader.NotFilterText();
    }
    std::size_t i = 0;
    bool on = true;
    // A line without ON or OFF is taken as on.
    if (SameWord(words[0], "ON")) {
        ++i;
    } else if (SameWord(words[0], "OFF")) {
        on = false;
        ++i;
    }
    if (i >= words.size()) {
        return reader.NotFilterText();
    }
    const std::string_view typeWord = words[i++];
    // OFF filters and type None count as skipped lines, and their other words are not read.
    if (!on || SameWord(typeWord, "None")) {
        return std::optional<TextFilter>{};
    }
    const TypeWordEntry* type = FindType(typeWord);
    if (type == nullptr) {
        return reader.Error(
            fmt::format("filter type {} cannot be represented by the unit's bands (PK, LSC and HSC can)",
                        typeWord),
            fmt::format("滤波器类型 {} 无法用本机的频段表示 (可用 PK、LSC、HSC)", typeWord));
    }
    TextFilter filter;
    filter.type = type->type;
    filter.line = reader.line;
    filter.text = std::string(reader.text);
    std::optional<double> fc;
    std::optional<double> gain;
    std::optional<double> q;
    std::optional<double> bandwidth;
    std::optional<double> slope;
    while (i < words.size()) {
        const std::string_view key = words[i];
        // A keyword given twice keeps its last value.
        if (SameWord(key, "Fc")) {
            fc = ValueAfter(words, i);
            if (!fc) {
                return reader.NotFilterText();
            }
        } else if (SameWord(key, "Gain")) {
            gain = ValueAfter(words, i);
            if (!gain) {
                return reader.NotFilterText();
            }
        } else if (SameWord(key, "Q")) {
            q = ValueAfter(words, i);
            if (!q) {
                return reader.NotFilterText();
            }
        } else if (SameWord(key, "BW")) {
            // "BW Oct 1.0": a bandwidth in octaves.
            if (i + 1 < words.size() && SameWord(words[i + 1], "Oct")) {
                ++i;
            }
            bandwidth = ValueAfter(words, i);
            if (!bandwidth) {
                return reader.NotFilterText();
            }
        } else if (filter.type != TextFilterType::Peaking && !fc && !slope && SlopeWord(key)) {
            // A shelf's slope stands before its frequency: "LSC 12dB Fc ..." or "LS 6 dB Fc ...".
            slope = SlopeWord(key);
            ++i;
            // A separate "dB" after the number, as in "6 dB", is skipped.
            if (i < words.size() && SameWord(words[i], "dB")) {
                ++i;
            }
        } else {
            // Any other word makes the line not filter text. That includes a slope on a peaking
            // filter, a second slope, or a slope after Fc.
            return reader.NotFilterText();
        }
    }
    if (!fc) {
        return reader.Error("the filter has no Fc", "滤波器缺少 Fc");
    }
    // Fc must lie within 20..20000 Hz and |gain| within 20 dB, checked in that order before width
    // and slope.
    if (*fc < kMinFcHz || *fc > kMaxFcHz) {
        return reader.Error(fmt::format("Fc {} Hz is outside the unit's 20..20000 Hz", FormatFixed(*fc, 1)),
                            fmt::format("Fc {} Hz 超出本机的 20..20000 Hz", FormatFixed(*fc, 1)));
    }
    if (!gain) {
        return reader.Error("the filter has no gain", "滤波器缺少增益");
    }
    if (std::fabs(*gain) > kMaxGainDb) {
        return reader.Error(fmt::format("gain {} dB is outside -20..+20 dB", FormatFixed(*gain, 1)),
                            fmt::format("增益 {} dB 超出 -20..+20 dB", FormatFixed(*gain, 1)));
    }
    if (bandwidth) {
        if (*bandwidth <= 0.0) {
            return reader.Error("the bandwidth must be above 0", "带宽必须大于 0");
        }
        // A bandwidth of N octaves becomes Q = sqrt(2^N) / (2^N - 1), so 1 octave gives 1.414 and
        // 2 octaves give 0.667. It replaces any Q given on the same line.
        q = std::sqrt(std::exp2(*bandwidth)) / (std::exp2(*bandwidth) - 1.0);
    }
    if (q && *q <= 0.0) {
        return reader.Error("Q must be above 0", "Q 必须大于 0");
    }
    if (slope && *slope <= 0.0) {
        return reader.Error("the shelf slope must be above 0 dB", "搁架斜率必须大于 0 dB");
    }
    if (filter.type == TextFilterType::Peaking && !q) {
        return reader.Error("the peaking filter has no Q", "峰值滤波器缺少 Q");
    }
    filter.fc = *fc;
    filter.gain = *gain;
    // Q wins over a slope when both are given. A shelf with neither gets kDefaultShelfQ; a peaking
    // filter without Q was refused above.
    if (q) {
        filter.q = *q;
    } else if (slope) {
        filter.slopeDb = *slope;
    } else {
        filter.q = kDefaultShelfQ;
    }
    if (filter.gain == 0.0) {
        return std::optional<TextFilter>{};  // draws flat: nothing to give a band
    }
    return std::optional<TextFilter>{filter};
}

// "Filter", "Filter 3", "Filter3" before the colon.
bool IsFilterHead(std::string_view head) {
    head = Trim(head);
    // "Filter" may be followed only by digits, with spaces around them trimmed. "Filter 3" and
    // "Filter3" pass, while "Filters" and "Filter 1 2" do not.
    if (head.size() < 6 || !SameWord(head.substr(0, 6), "Filter")) {
        return false;
    }
    head = Trim(head.substr(6));
    for (char c : head) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

std::string FormatFrequency(double hz) {
    // Two decimals, then trailing zeros and a bare point are removed: 1000.00 becomes 1000 and
    // 62.50 becomes 62.5.
    std::string text = FormatFixed(hz, 2);
    while (text.back() == '0') {
        text.pop_back();
    }
    if (text.back() == '.') {
        text.pop_back();
    }
    return text;
}

}  // namespace

std::string_view TypeWord(TextFilterType type) {
    // Each type is written with one word, LSC, HSC or PK, whatever word it was read from.
    switch (type) {
        case TextFilterType::LowShelf:
            return "LSC";
        case TextFilterType::HighShelf:
            return "HSC";
        case TextFilterType::Peaking:
            break;
    }
    return "PK";
}

std::variant<FilterText, MeasureError> ParseFilterText(std::string_view text) {
    FilterText result;
    const std::vector<std::string_view> lines = SplitLines(text);
    bool rewHeader = false;
    bool seenFilter = false;
    int number = 0;
    for (std::string_view raw : lines) {
        // Every line counts, blank and comment lines included, so errors name the line as numbered
        // in the file.
        ++number;
        const std::string_view line = Trim(raw);
        const LineReader reader{number, line};
        if (line.empty() || IsComment(line)) {
            continue;
        }
        // A NUL byte in a non-comment line marks binary data.
        if (line.find('\0') != std::string_view::npos) {
            return reader.Error("binary data, not filter text", "二进制数据, 不是滤波器文本");
        }
        // The REW title is only recognised before the first filter line.
        if (!seenFilter && SameWord(line, kRewTitle)) {
            rewHeader = true;
            continue;
        }
        const std::size_t colon = line.find(':');
        const std::string_view head = colon == std::string_view::npos ? line : line.substr(0, colon);
        if (colon != std::string_view::npos && IsFilterHead(head)) {
            // seenFilter is set for skipped filter lines too. A file whose filters are all off or
            // flat therefore parses with no filters instead of failing.
            seenFilter = true;
            auto parsed = ParseFilterWords(reader, SplitWords(line.substr(colon + 1)));
            if (auto* error = std::get_if<MeasureError>(&parsed)) {
                return std::move(*error);
            }
            auto& filter = std::get<std::optional<TextFilter>>(parsed);
            if (filter) {
                result.filters.push_back(std::move(*filter));
            } else {
                ++result.skippedLines;
            }
            continue;
        }
        if (colon != std::string_view::npos && SameWord(Trim(head), "Preamp")) {
            std::vector<std::string_view> words = SplitWords(line.substr(colon + 1));
            std::optional<double> db = words.empty() ? std::nullopt : ParseNumber(words[0]);
            // A Preamp line takes one number, optionally followed by dB. A later Preamp line
            // replaces an earlier one.
            if (!db || words.size() > 2 || (words.size() == 2 && !SameWord(words[1], "dB"))) {
                return reader.NotFilterText();
            }
            result.preampDb = *db;
            continue;
        }
        // REW writes its notes, equaliser and date lines between the title and the filters.
        if (rewHeader && !seenFilter) {
            continue;
        }
        return reader.NotFilterText();
    }
    if (result.filters.empty() && !seenFilter) {
        return FileError("no filter lines: not filter text", "没有滤波器行: 不是滤波器文本");
    }
    return result;
}

std::string WriteFilterText(std::span<const TextFilter> filters, FilterTextFormat format, double preampDb,
                            std::string_view note) {
    std::string out;
    if (format == FilterTextFormat::Rew) {
        // The REW layout has a title, notes and equaliser header and no preamp line. preampDb is
        // written only in the plain layout, and only when it is not zero.
        out += fmt::format("{}\n\nNotes: {}\n\nEqualiser: Generic\n\n", kRewTitle, note);
    } else {
        out += fmt::format("# {}\n", note);
        if (preampDb != 0.0) {
            out += fmt::format("Preamp: {} dB\n", FormatFixed(preampDb, 1));
        }
    }
    int n = 0;
    for (const TextFilter& f : filters) {
        // Filters are numbered from 1 in the order given.
        ++n;
        const std::string shape = fmt::format("Q {}", FormatFixed(EffectiveQ(f), 4));
        if (format == FilterTextFormat::Rew) {
            // The REW layout pads the number, type, frequency and gain into aligned columns.
            out += fmt::format("Filter {:>2}: ON  {:<4} Fc {:>8} Hz  Gain {:>5} dB  {}\n", n,
                               TypeWord(f.type), FormatFrequency(f.fc), FormatFixed(f.gain, 1), shape);
        } else {
            out += fmt::format("Filter {}: ON {} Fc {} Hz Gain {} dB {}\n", n, TypeWord(f.type),
                               FormatFrequency(f.fc), FormatFixed(f.gain, 1), shape);
        }
    }
    return out;
}

}  // namespace measure
