/*
 * Reads and writes the numbers and lines of measurement and filter text without regard to the
 * locale. ParseNumber copies the text into a small buffer, turning a comma into a point, and lets
 * std::from_chars read it. FormatFixed writes with std::to_chars. SplitLines, SplitWords and Trim
 * return views into the caller's text, so that text must outlive them.
 */
#include "measure/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>

namespace measure {
namespace {

bool Blank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::optional<double> ParseNumber(std::string_view text) {
    // The 64-character cap matches the buffer's size, so the copy loop below cannot overrun it.
    if (text.empty() || text.size() > 64) {
        return std::nullopt;
    }
    std::array<char, 64> buffer{};
    std::size_t n = 0;
    int commas = 0;
    int points = 0;
    for (char c : text) {
        if (c == ',') {
            ++commas;
            c = '.';
        } else if (c == '.') {
            ++points;
        }
        buffer[n++] = c;
    }
    // A comma is a decimal comma only when it stands alone; "1,000.5" or "1,2,3" is not a number.
    if (commas + points > 1) {
        return std::nullopt;
    }
    const char* first = buffer.data();
    const char* last = buffer.data() + n;
    // After the plus is skipped, "+-5" would read as -5 and "++5" would be handed on with a sign,
    // so a second sign is refused here.
    if (*first == '+') {
        ++first;  // from_chars takes no plus sign
        if (first != last && (*first == '-' || *first == '+')) {
            return std::nullopt;
        }
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    // The whole text must be consumed, so "12dB" fails. from_chars accepts "inf" and "nan", and
    // the finiteness check refuses them.
    if (error != std::errc() || end != last || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::string FormatFixed(double value, int decimals) {
    std::array<char, 64> buffer{};
    // -0.0 compares equal to 0.0, so this assignment replaces a negative zero with a positive one.
    if (value == 0.0) {
        value = 0.0;  // no "-0.0"
    }
    const double scale = std::pow(10.0, decimals);
    // A value that rounds to zero at this precision is zeroed as well; otherwise -0.004 with 2
    // decimals would print "-0.00".
    if (std::round(value * scale) == 0.0) {
        value = 0.0;
    }
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::fixed, decimals);
    if (error != std::errc()) {
        // to_chars fails only when 64 characters are too few, such as for a huge value with many
        // decimals.
        return "0";
    }
    return std::string(buffer.data(), end);
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    // A UTF-8 byte order mark is dropped so the first line's first word or number reads normally.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || text[i] == '\r') {
            lines.push_back(text.substr(start, i - start));
            // CRLF counts as one line end. A lone CR also ends a line, so "a\r\rb" gives the lines
            // "a", "" and "b".
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    // A last line without a line end is kept, and text ending in a line end adds no empty line
    // after it.
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && Blank(line[i])) {
            ++i;
        }
        const std::size_t start = i;
        while (i < line.size() && !Blank(line[i])) {
            ++i;
        }
        if (i > start) {
            words.push_back(line.substr(start, i - start));
        }
    }
    return words;
}

std::string_view Trim(std::string_view line) {
    while (!line.empty() && Blank(line.front())) {
        line.remove_prefix(1);
    }
    while (!line.empty() && Blank(line.back())) {
        line.remove_suffix(1);
    }
    return line;
}

// Only ASCII letters are folded; every other byte, including UTF-8 sequences, must match exactly.
bool SameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace measure
