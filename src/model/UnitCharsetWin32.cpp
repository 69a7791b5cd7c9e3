#include <windows.h>

#include "model/UnitCharset.h"

namespace {

constexpr UINT kUnitCodePage = 936;                        // GBK, the euro sign at 0x80 included
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool IsAscii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// The UTF-16 for bytes of a code page; nothing when any byte sequence is invalid there.
std::optional<std::wstring> ToWide(UINT codePage, std::string_view bytes) {
    const int size = static_cast<int>(bytes.size());
    const int length = ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (length <= 0) {
        return std::nullopt;
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), length);
    return wide;
}

// The bytes of a code page for UTF-16; nothing when a character has no exact equivalent there
// (no "best fit" look-alike stands in for it).
std::optional<std::string> FromWide(UINT codePage, const std::wstring& wide) {
    const int size = static_cast<int>(wide.size());
    const DWORD flags = codePage == CP_UTF8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* const usedDefaultOut = codePage == CP_UTF8 ? nullptr : &usedDefault;
    const int length =
        ::WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr, usedDefaultOut);
    if (length <= 0 || usedDefault) {
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(codePage, flags, wide.data(), size, bytes.data(), length, nullptr, usedDefaultOut);
    if (usedDefault) {
        return std::nullopt;
    }
    return bytes;
}

// One character of the unit's bytes as UTF-8; nothing when the bytes form no character.
std::optional<std::string> DecodeOne(std::string_view character) {
    const std::optional<std::wstring> wide = ToWide(kUnitCodePage, character);
    if (!wide || wide->size() != 1) {
        return std::nullopt;
    }
    return FromWide(CP_UTF8, *wide);
}

bool IsTrailByte(unsigned char second) {
    return second >= 0x40 && second <= 0xFE && second != 0x7F;
}

}  // namespace

std::optional<std::string> UnitCharset::Encode(std::string_view utf8) {
    if (IsAscii(utf8)) {
        return std::string(utf8);
    }
    const std::optional<std::wstring> wide = ToWide(CP_UTF8, utf8);
    if (!wide) {
        return std::nullopt;
    }
    return FromWide(kUnitCodePage, *wide);
}

// Character by character, so one bad byte costs one replacement and the rest still reads.
UnitCharset::Decoded UnitCharset::Decode(std::string_view unitBytes) {
    Decoded decoded;
    std::size_t at = 0;
    while (at < unitBytes.size()) {
        const auto first = static_cast<unsigned char>(unitBytes[at]);
        if (first < 0x80) {
            decoded.utf8 += unitBytes[at++];
            continue;
        }
        if (::IsDBCSLeadByteEx(kUnitCodePage, first)) {
            if (at + 1 == unitBytes.size()) {
                break;  // cut off after its lead byte
            }
            if (IsTrailByte(static_cast<unsigned char>(unitBytes[at + 1]))) {
                if (const std::optional<std::string> character = DecodeOne(unitBytes.substr(at, 2))) {
                    decoded.utf8 += *character;
                    at += 2;
                    continue;
                }
            }
        } else if (const std::optional<std::string> character = DecodeOne(unitBytes.substr(at, 1))) {
            decoded.utf8 += *character;
            ++at;
            continue;
        }
        decoded.utf8 += kReplacement;
        ++at;
    }
    decoded.wholeBytes = at;
    return decoded;
}
