#pragma once

#include <string_view>
#include <variant>
#include <vector>

#include "measure/MeasureError.h"

namespace measure {

// A measured or target magnitude curve as a file gives it: rising frequencies (Hz) and levels (dB).
struct MeasuredCurve {
    std::vector<double> hz;
    std::vector<double> db;

    std::size_t Size() const { return hz.size(); }
};

// Points outside this band are dropped when a file is read.
inline constexpr double kLowestMeasuredHz = 10.0;
inline constexpr double kHighestMeasuredHz = 24000.0;

// Reads REW's "export measurement as text" (lines of '*' comments, then frequency, SPL and phase),
// plain "frequency dB" text, CSV and .frd files: blanks, tabs, commas or semicolons between the
// numbers, a decimal point or comma, an optional third column ignored, comments starting with '*',
// '#' or ';', and one header line before the first point. Frequencies must rise. Refuses with the
// line at fault, or when no point lies between 10 Hz and 24 kHz.
std::variant<MeasuredCurve, MeasureError> ParseMeasurement(std::string_view text);

}  // namespace measure
