#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace measure {

// A number as measurement and filter files write it, without regard to the locale: an optional
// sign, digits with either a decimal point or a decimal comma, an optional exponent. The whole
// text must be the number.
std::optional<double> ParseNumber(std::string_view text);

// A number with a fixed count of decimals and a point, whatever the locale.
std::string FormatFixed(double value, int decimals);

// The lines of a text, without their line ends (LF, CRLF or CR) and without a leading UTF-8 mark.
std::vector<std::string_view> SplitLines(std::string_view text);

// Blank-separated words of a line (spaces and tabs).
std::vector<std::string_view> SplitWords(std::string_view line);

// The line without leading and trailing blanks.
std::string_view Trim(std::string_view line);

// True when both texts are equal without regard to ASCII case.
bool SameWord(std::string_view a, std::string_view b);

}  // namespace measure
