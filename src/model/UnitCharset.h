#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Converts text between the program's UTF-8 and the unit's character set: GBK, the Chinese
// Windows code page 936, whose single bytes are ASCII and whose other characters take two bytes.
// The only place that knows the character set; one implementation per platform (iconv on POSIX systems, the
// system's own converter for code page 936 on Windows).
class UnitCharset {
public:
    // The unit's bytes for UTF-8 text; nothing when the text is not UTF-8 or holds a character the
    // unit's character set does not have.
    static std::optional<std::string> Encode(std::string_view utf8);

    struct Decoded {
        std::string utf8;
        std::size_t wholeBytes = 0;  // the leading bytes that form whole characters
    };
    // UTF-8 for the unit's bytes. A byte that starts no character reads as U+FFFD; a character cut
    // off at the end (a lead byte with nothing after it) is left out and not counted in wholeBytes.
    static Decoded Decode(std::string_view unitBytes);
};
