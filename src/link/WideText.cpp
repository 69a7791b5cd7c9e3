/*
 * Converts a zero-terminated wide string to UTF-8 one code point at a time, joining UTF-16
 * surrogate pairs where wchar_t has two bytes.
 */
#include "link/WideText.h"

#include <cstdint>
#include <type_traits>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t code) {
    // Values past U+10FFFF and lone surrogates become U+FFFD, so no invalid sequence is written.
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        code = kReplacement;
    }
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        // Four bytes for U+10000 and above: U+1F600 gives F0 9F 98 80.
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

std::string Utf8FromWide(const wchar_t* text) {
    std::string out;
    if (text == nullptr) {
        return out;
    }
    for (const wchar_t* p = text; *p != L'\0'; ++p) {
        // Going through the unsigned type keeps a signed wchar_t from sign-extending into a huge
        // value.
        auto unit = static_cast<char32_t>(static_cast<std::make_unsigned_t<wchar_t>>(*p));
        if constexpr (sizeof(wchar_t) == 2) {
            // A high surrogate followed by a low one is one code point.
            if (unit >= 0xD800 && unit <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
                const auto low = static_cast<char32_t>(p[1]);
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                ++p;
            }
        }
        AppendUtf8(out, unit);
    }
    return out;
}
