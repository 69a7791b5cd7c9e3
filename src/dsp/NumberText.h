#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

// Numbers as text without the C library's locale. The window sets the user's locale at start-up,
// and a comma-decimal one must change neither what is shown and written nor what typed text means.
// Header-only; it lives in the response layer, the lowest, so that every layer can use it.
namespace NumberText {

// Magnitudes beyond this are held at it when text is read, so a typed number stays finite.
inline constexpr double kLargestRead = 1e12;

// As printf's "%.Nf": the value rounded to that many decimals.
inline std::string Fixed(double value, int decimals) {
    if (!std::isfinite(value)) {
        return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
    }
    char buffer[400];  // the longest double in fixed notation with a few decimals fits
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                      std::clamp(decimals, 0, 17));
    return result.ec == std::errc{} ? std::string(buffer, result.ptr) : std::string();
}

// The decimal number at the start of the text: blanks, a sign, digits with one decimal mark
// ('.' or ','), and an exponent; the text after it is ignored. 0 when the text starts with no
// number; "inf", "nan" and hexadecimal forms are no numbers. Never infinite or NaN.
inline double LeadingReal(std::string_view text) {
    std::size_t p = text.find_first_not_of(" \t");
    if (p == std::string_view::npos) {
        return 0.0;
    }
    std::string number;
    if (text[p] == '+' || text[p] == '-') {
        if (text[p] == '-') {
            number += '-';
        }
        ++p;
    }
    const auto isDigit = [&](std::size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    bool digits = false;
    for (; isDigit(p); ++p) {
        number += text[p];
        digits = true;
    }
    if (p < text.size() && (text[p] == '.' || text[p] == ',')) {
        number += '.';
        for (++p; isDigit(p); ++p) {
            number += text[p];
            digits = true;
        }
    }
    if (!digits) {
        return 0.0;
    }
    bool negativeExponent = false;
    if (p < text.size() && (text[p] == 'e' || text[p] == 'E')) {
        std::size_t q = p + 1;
        std::string exponent = "e";
        if (q < text.size() && (text[q] == '+' || text[q] == '-')) {
            negativeExponent = text[q] == '-';
            exponent += text[q];
            ++q;
        }
        if (isDigit(q)) {
            for (; isDigit(q); ++q) {
                exponent += text[q];
            }
            number += exponent;
        } else {
            negativeExponent = false;
        }
    }
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too small rounds to zero; too large is held below.
        value = negativeExponent ? 0.0 : (number.front() == '-' ? -kLargestRead : kLargestRead);
    }
    return std::clamp(value, -kLargestRead, kLargestRead);
}

// The whole number at the start of the text (blanks, a sign, decimal digits), trailing text
// ignored; 0 when there is none. Held within the range of int.
inline int LeadingInteger(std::string_view text) {
    std::size_t p = text.find_first_not_of(" \t");
    if (p == std::string_view::npos) {
        return 0;
    }
    bool negative = false;
    if (text[p] == '+' || text[p] == '-') {
        negative = text[p] == '-';
        ++p;
    }
    long long v = 0;
    for (; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p) {
        v = std::min<long long>(v * 10 + (text[p] - '0'), std::numeric_limits<int>::max());
    }
    return static_cast<int>(negative ? -v : v);
}

// The whole text as an unsigned number: decimal, or hexadecimal after "0x"; nothing else around it.
// False when it is not one or does not fit.
template <typename Unsigned>
bool WholeUnsigned(std::string_view text, Unsigned& out) {
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    if (text.empty() || text.front() == '+' || text.front() == '-') {
        return false;
    }
    Unsigned value{};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) {
        return false;
    }
    out = value;
    return true;
}

}  // namespace NumberText
