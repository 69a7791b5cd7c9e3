#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "measure/MeasureError.h"

namespace measure {

enum class TextFilterType { Peaking, LowShelf, HighShelf };

// One active filter of an Equalizer APO or REW filter text, in the file's own terms: the standard
// peaking or shelving biquad with centre frequency fc, gain and either Q or, for shelves, a slope
// in dB per octave.
struct TextFilter {
    TextFilterType type = TextFilterType::Peaking;
    double fc = 1000.0;    // Hz
    double gain = 0.0;     // dB
    double q = 0.0;        // > 0 when the filter gives a Q (or a bandwidth turned into one)
    double slopeDb = 0.0;  // > 0 when a shelf gives its slope instead
    int line = 0;          // 1-based line in the file; 0 for a filter that did not come from a file
    std::string text;      // the line as written, without its blanks at either end
};

// What a filter text holds: the preamp line if any, and the active filters in file order.
struct FilterText {
    std::optional<double> preampDb;
    std::vector<TextFilter> filters;
    int skippedLines = 0;  // OFF, None and zero-gain filter lines
};

// Reads Equalizer APO configuration lines (Preamp, Filter) or REW's "Filter Settings" export:
// blanks or tabs between words, decimal point or comma. Refuses, with the line at fault, a file
// that is not filter text, a filter type the unit's bands cannot represent, a gain outside
// -20..+20 dB, a frequency outside 20..20000 Hz, or a missing or non-positive Q.
std::variant<FilterText, MeasureError> ParseFilterText(std::string_view text);

enum class FilterTextFormat { Apo, Rew };

// Writes filters as the chosen format reads them. preampDb is written as a Preamp line for APO
// (nothing when 0); note goes into the comment or notes line.
std::string WriteFilterText(std::span<const TextFilter> filters, FilterTextFormat format, double preampDb,
                            std::string_view note);

// The filter's type word as both formats write it: PK, LSC, HSC.
std::string_view TypeWord(TextFilterType type);

}  // namespace measure
