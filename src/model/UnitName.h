#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Names between the user and the unit's fixed name fields. The user's names are UTF-8; the fields
// hold the unit's character set (UnitCharset), where a Chinese character takes two bytes and a
// Latin letter one, so a field's room is counted in bytes and a name is cut only between
// characters. Messages count characters, as the user sees them.
class UnitName {
public:
    // Room in the fields, in bytes: slot and program names keep 15 (a 0 byte ends the field), but
    // the unit reads back only the first 13 (it writes blanks over the last two); channel, input
    // and effect names keep 7.
    static constexpr std::size_t kSlotNameBytes = 15;
    static constexpr std::size_t kReadBackNameBytes = 13;
    static constexpr std::size_t kChannelNameBytes = 7;

    enum class Fault {
        kNone,
        kNotText,           // not UTF-8
        kControlCharacter,  // tab, newline, escape and the like
        kNotInCharset,      // a character the unit's character set does not have
    };

    struct Fitted {
        std::string bytes;              // the unit's bytes of the characters that fit
        std::size_t characters = 0;     // characters of the name as given
        std::size_t kept = 0;           // of which fit in the room
        Fault fault = Fault::kNone;     // the first fault; bytes and kept then stop before it
        std::size_t faultPosition = 0;  // the faulty character, counted from 1
        char32_t faultCode = 0;         // its code point
        std::string faultCharacter;     // the character as given (UTF-8)

        bool Ok() const { return fault == Fault::kNone; }
        bool Cut() const { return Ok() && kept < characters; }
    };

    // Converts a name for a field of room bytes, keeping the characters that fit.
    static Fitted Fit(std::string_view utf8, std::size_t room);

    // The unit's bytes for a name, never refused (for setters, which do not validate): characters
    // the unit cannot show, and bytes that are not UTF-8, become '?'.
    static std::string ToUnit(std::string_view utf8);
    // A name from a field as UTF-8. A byte that starts no character shows as U+FFFD; a character
    // whose second byte the unit wrote over (a read-back) is left out.
    static std::string ToText(std::string_view unitBytes);

    // One line on what is wrong with the name, in the interface language; empty when it is fine.
    static std::string Problem(const Fitted& fitted, int language);
    // The note for a name that was cut; empty when it was not.
    static std::string CutNote(const Fitted& fitted, int language);
};
