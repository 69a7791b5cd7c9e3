#include "model/UnitName.h"

#include <gtest/gtest.h>

#include <string>

#include "model/DataDefine.h"
#include "model/UnitCharset.h"

namespace {

using Fault = UnitName::Fault;

TEST(UnitNameTest, NamesFitTheUnitsBytesWholeCharactersAtATime) {
    struct Case {
        std::string name;
        std::size_t room;
        std::string bytes;  // GBK
        std::size_t kept;
        std::size_t characters;
    };
    const Case cases[] = {
        {"Night Drive", 15, "Night Drive", 11, 11},
        {"", 15, "", 0, 0},
        // Six Chinese characters take 12 of the 15 bytes: nothing is cut.
        {"夜间驾驶模式", 15, "\xD2\xB9\xBC\xE4\xBC\xDD\xCA\xBB\xC4\xA3\xCA\xBD", 6, 6},
        // Eight do not fit; seven do, in 14 bytes.
        {"一二三四五六七八", 15, "\xD2\xBB\xB6\xFE\xC8\xFD\xCB\xC4\xCE\xE5\xC1\xF9\xC6\xDF", 7, 8},
        {"ABCDEFGHIJKLM中文", 15, "ABCDEFGHIJKLM\xD6\xD0", 14, 15},
        {"ABCDEFGHIJKLMN中", 15, "ABCDEFGHIJKLMN", 14, 15},  // never half a character
        {"后门", 7, "\xBA\xF3\xC3\xC5", 2, 2},
        {"T\xC3\xBCr", 7, "T\xA8\xB9r", 3, 3},  // ü is in the character set
        {"\xE2\x82\xAC", 7, "\x80", 1, 1},      // and so is the euro sign of code page 936
    };
    for (const Case& c : cases) {
        const UnitName::Fitted fitted = UnitName::Fit(c.name, c.room);
        EXPECT_TRUE(fitted.Ok()) << c.name;
        EXPECT_EQ(fitted.bytes, c.bytes) << c.name;
        EXPECT_EQ(fitted.kept, c.kept) << c.name;
        EXPECT_EQ(fitted.characters, c.characters) << c.name;
        EXPECT_EQ(fitted.Cut(), c.kept < c.characters) << c.name;
        EXPECT_EQ(c.name.rfind(UnitName::ToText(fitted.bytes), 0), 0u) << c.name;  // reads back as its start
    }
    const UnitName::Fitted eight = UnitName::Fit("一二三四五六七八", 15);
    EXPECT_EQ(UnitName::CutNote(eight, kLangEnglish),
              "the name is cut to its first 7 of 8 characters (a Chinese character takes two of the field's "
              "bytes)");
    EXPECT_EQ(UnitName::CutNote(UnitName::Fit("夜间驾驶模式", 15), kLangEnglish), "");
}

TEST(UnitNameTest, ControlCharactersAndWhatTheUnitCannotShowAreRefused) {
    struct Case {
        std::string name;
        Fault fault;
        std::size_t position;
        std::string says;
    };
    const Case cases[] = {
        {"A\tB", Fault::kControlCharacter, 2, "control character (U+0009 at character 2)"},
        {"Line\n", Fault::kControlCharacter, 5, "U+000A"},
        {"\x1B[2J", Fault::kControlCharacter, 1, "U+001B"},
        {"A\x7F", Fault::kControlCharacter, 2, "U+007F"},
        {"A\xC2\x85", Fault::kControlCharacter, 2, "U+0085"},
        {"Bass \xF0\x9F\x94\x8A", Fault::kNotInCharset, 6,
         "cannot show \"\xF0\x9F\x94\x8A\" (U+1F50A at character 6)"},
        {"\xEA\xB0\x80", Fault::kNotInCharset, 1, "U+AC00"},  // Hangul: not in GBK
        {"ab\xFF", Fault::kNotText, 3, "not UTF-8"},
        {"\xE4\xB8", Fault::kNotText, 1, "not UTF-8"},  // a character cut short
        {"\xC0\x80", Fault::kNotText, 1, "not UTF-8"},  // an overlong zero
    };
    for (const Case& c : cases) {
        // Far past the room, too: a fault counts wherever it is.
        const UnitName::Fitted fitted = UnitName::Fit(c.name, 1);
        EXPECT_EQ(fitted.fault, c.fault) << c.name;
        EXPECT_EQ(fitted.faultPosition, c.position) << c.name;
        EXPECT_FALSE(fitted.Cut()) << c.name;
        const std::string problem = UnitName::Problem(fitted, kLangEnglish);
        EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
        EXPECT_EQ(problem.find('\n'), std::string::npos);
        EXPECT_FALSE(UnitName::Problem(fitted, kLangChinese).empty());
    }
    EXPECT_EQ(UnitName::Problem(UnitName::Fit("Fine", 15), kLangEnglish), "");
}

TEST(UnitNameTest, FieldBytesReadAsText) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"Pop", "Pop"},
        {"\xD2\xB9\xBC\xE4\xC4\xA3\xCA\xBD", "夜间模式"},
        // A read-back: the unit wrote a blank over the second byte of the seventh character.
        {"ABCDEFGHIJKL\xD6", "ABCDEFGHIJKL"},
        {"\xFF", "\xEF\xBF\xBD"},                      // a byte that starts nothing
        {"A\xD6 B", "A\xEF\xBF\xBD B"},                // a lead byte without its second byte
        {"\x80\xB1\xB1", "\xE2\x82\xAC\xE5\x8C\x97"},  // € 北
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UnitName::ToText(c.bytes), c.text) << c.text;
    }
    EXPECT_EQ(UnitCharset::Decode("AB\xD6").wholeBytes, 2u);
    EXPECT_EQ(UnitCharset::Decode("AB\xD6\xD0").wholeBytes, 4u);

    // Setters never refuse: what the unit cannot show becomes '?'.
    EXPECT_EQ(UnitName::ToUnit("中\xF0\x9F\x94\x8A!\xFF"), "\xD6\xD0?!?");
}

}  // namespace
