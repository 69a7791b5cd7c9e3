/*
 * Converts a user's UTF-8 name to the unit's bytes and back, and words what went wrong. Fit walks
 * the text one UTF-8 character at a time through NextCharacter and encodes each with UnitCharset.
 * It keeps whole characters while they fit the given room and notes only the first fault. Problem
 * and CutNote turn that result into English or Chinese messages. ToUnit converts with no room
 * limit and puts '?' for any character it cannot encode.
 */
#include "model/UnitName.h"

#include <array>
#include <cstdio>
#include <optional>

#include "model/DataDefine.h"
#include "model/UnitCharset.h"

namespace {

struct Character {
    std::string_view utf8;  // its bytes
    char32_t code = 0;
    bool valid = false;  // a well-formed UTF-8 sequence
};

// The UTF-8 character at the start of text (one byte when it is malformed).
Character NextCharacter(std::string_view text) {
    // text must not be empty. For example, C3 A9 gives (0xC3 & 0x1F) << 6 | (0xA9 & 0x3F) = 0xE9.
    // Lead bytes C0, C1 and F5 upward start no character.
    const auto lead = static_cast<unsigned char>(text.front());
    std::size_t length = 1;
    char32_t code = lead;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else if (lead >= 0x80) {
        return {text.substr(0, 1), lead, false};
    }
    // A sequence cut off by the end, or broken by a byte not of the form 10xxxxxx, reads as its
    // lead byte alone, so the caller moves on by one byte.
    if (text.size() < length) {
        return {text.substr(0, 1), lead, false};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) {
            return {text.substr(0, 1), lead, false};
        }
        code = (code << 6) | (next & 0x3F);
    }
    return {text.substr(0, length), code, true};
}

bool IsControl(char32_t code) {
    // Covers the C0 controls, DEL and the C1 range 0x80 to 0x9F.
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

std::string CodeText(char32_t code) {
    std::array<char, 16> buffer{};
    // Prints at least four hex digits: 7 becomes U+0007 and 0x1F600 becomes U+1F600.
    std::snprintf(buffer.data(), buffer.size(), "U+%04X", static_cast<unsigned>(code));
    return buffer.data();
}

std::string Number(std::size_t value) {
    return std::to_string(value);
}

}  // namespace

UnitName::Fitted UnitName::Fit(std::string_view utf8, std::size_t room) {
    Fitted fitted;
    bool full = false;
    while (!utf8.empty()) {
        const Character c = NextCharacter(utf8);
        utf8.remove_prefix(c.utf8.size());
        ++fitted.characters;
        // After the first fault the rest of the text is only counted, so characters is the full
        // count and faultPosition, counting from 1, points at the first bad character.
        if (fitted.fault != Fault::kNone) {
            continue;
        }
        std::optional<std::string> bytes;
        if (c.valid && !IsControl(c.code)) {
            bytes = UnitCharset::Encode(c.utf8);
        }
        if (!bytes) {
            fitted.fault = !c.valid ? Fault::kNotText
                                    : (IsControl(c.code) ? Fault::kControlCharacter : Fault::kNotInCharset);
            fitted.faultPosition = fitted.characters;
            fitted.faultCode = c.code;
            fitted.faultCharacter = std::string(c.utf8);
            continue;
        }
        // Once a character does not fit, nothing after it is kept, not even a shorter one, so the
        // bytes stay a prefix of the name: with room 5, "ab中文c" keeps "ab中" (4 bytes), 3 of 5
        // characters.
        if (full || fitted.bytes.size() + bytes->size() > room) {
            full = true;  // what follows is counted and checked, not kept
            continue;
        }
        fitted.bytes += *bytes;
        ++fitted.kept;
    }
    return fitted;
}

std::string UnitName::ToUnit(std::string_view utf8) {
    std::string out;
    while (!utf8.empty()) {
        const Character c = NextCharacter(utf8);
        utf8.remove_prefix(c.utf8.size());
        // Control characters pass here; only malformed or unencodable characters become '?'.
        const std::optional<std::string> bytes = c.valid ? UnitCharset::Encode(c.utf8) : std::nullopt;
        out += bytes ? *bytes : std::string("?");
    }
    return out;
}

std::string UnitName::ToText(std::string_view unitBytes) {
    return UnitCharset::Decode(unitBytes).utf8;
}

std::string UnitName::Problem(const Fitted& fitted, int language) {
    const bool zh = language == kLangChinese;
    const std::string at = Number(fitted.faultPosition);
    switch (fitted.fault) {
        case Fault::kNone:
            return {};
        case Fault::kNotText:
            return zh ? "名称不是有效的 UTF-8 文本 (第 " + at + " 个字符)"
                      : "the name is not UTF-8 text (character " + at + ")";
        case Fault::kControlCharacter:
            return zh ? "名称不能含有控制字符 (第 " + at + " 个字符, " + CodeText(fitted.faultCode) + ")"
                      : "the name may not hold a control character (" + CodeText(fitted.faultCode) +
                            " at character " + at + ")";
        case Fault::kNotInCharset:
            return zh ? "设备无法显示字符 \"" + fitted.faultCharacter + "\" (第 " + at + " 个字符, " +
                            CodeText(fitted.faultCode) + ")"
                      : "the unit cannot show \"" + fitted.faultCharacter + "\" (" +
                            CodeText(fitted.faultCode) + " at character " + at + ")";
    }
    // Reached only for a fault value outside the four cases.
    return {};
}

std::string UnitName::CutNote(const Fitted& fitted, int language) {
    // Empty when Cut() is false; the counts come from Fit.
    if (!fitted.Cut()) {
        return {};
    }
    const std::string kept = Number(fitted.kept);
    const std::string of = Number(fitted.characters);
    return language == kLangChinese
               ? "名称被截短为前 " + kept + " 个字符 (共 " + of + " 个; 每个汉字占名称字段的两个字节)"
               : "the name is cut to its first " + kept + " of " + of +
                     " characters (a Chinese character takes two of the field's bytes)";
}
