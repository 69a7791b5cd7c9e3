/*
 * Escapes a UTF-8 name byte by byte for dsptool's text output, leaving every byte it does not
 * escape unchanged.
 */
#include "cli/NameText.h"

#include <fmt/format.h>

std::string EscapedName(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c == '\\' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7F) {
            out += fmt::format("\\x{:02X}", c);
        } else if (c == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
            // U+0080..U+009F, the second set of control characters.
            out += fmt::format("\\u{:04X}", static_cast<unsigned char>(utf8[i + 1]));
            // Skips the second byte, which the escape already covers.
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}
