/*
 * Unit tests for the model's value tables and conversions: the 241-point frequency grid and its
 * nearest-index lookup, gain and bandwidth code round trips, the Q table and display texts under a
 * decimal-comma locale, kind and slope names, the speaker-type globals and the fixed-size text
 * field routines. The state and text tests derive from ModelStateTest, whose `notices` vector
 * receives the messages StrictTextCopy reports and whose g_nLanguage chooses their language.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "model/DataDefine.h"
#include "model/ModelState.h"
#include "support/CommaLocale.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Pre-fills the buffer with 0xEE so a test can tell bytes a routine wrote from bytes it left
// alone; a refused StrictTextCopy must leave exactly Field(8).
Bytes Field(std::size_t size, std::uint8_t fill = 0xEE) {
    return Bytes(size, fill);
}

// The bytes of the string with no terminator, like an unterminated fixed field.
Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

}  // namespace

// The grid follows 24 points per octave around 1000 Hz except at the entries the unit's own table
// moved; any other difference is a typing error in the table.
TEST(FrequencyGrid, FollowsTheOctaveRuleExceptAtItsKnownEntries) {
    // Entries that differ from the formula; they are still checked for strict increase but skip
    // the formula comparison.
    const std::set<int> moved = {16, 72, 76, 99, 105, 137, 138, 139, 140, 142, 182, 192, 217, 222, 240};
    ASSERT_EQ(kFrequencyGrid.size(), 241u);
    EXPECT_EQ(kFrequencyGrid[0], 19.7);
    EXPECT_EQ(kFrequencyGrid[136], 1000.0);
    EXPECT_EQ(kFrequencyGrid[240], 20000.0);
    for (int i = 0; i < 241; ++i) {
        if (i > 0) {
            EXPECT_LT(kFrequencyGrid[i - 1], kFrequencyGrid[i]) << i;
        }
        if (moved.count(i)) {
            continue;
        }
        // Index 136 is 1000 Hz and each step is a factor of 2^(1/24), so i = 160 gives 2000 Hz.
        const double exact = 1000.0 * std::pow(2.0, (i - 136) / 24.0);
        // Below 100 Hz the grid keeps one decimal, above it whole hertz; i = 0 gives 1000 *
        // 2^(-136/24), about 19.69, which rounds to the 19.7 checked above.
        const double rounded = exact < 100.0 ? std::round(exact * 10.0) / 10.0 : std::round(exact);
        EXPECT_DOUBLE_EQ(kFrequencyGrid[i], rounded) << "index " << i;
    }
}

// One input frequency and the grid index NearestGridIndex must return for it.
struct NearestCase {
    double hz;
    int index;
};

class NearestGridIndexTest : public ::testing::TestWithParam<NearestCase> {};

TEST_P(NearestGridIndexTest, PicksTheNearestPointWithTiesGoingUp) {
    EXPECT_EQ(NearestGridIndex(GetParam().hz), GetParam().index);
}

// 1015 lies exactly halfway between index 136 (1000) and 137 (1030) and must go up; frequencies
// outside 19.7..20000 clamp to the end indices.
INSTANTIATE_TEST_SUITE_P(Cases, NearestGridIndexTest,
                         ::testing::Values(NearestCase{1015, 137},  // tie between 1000 and 1030
                                           NearestCase{1014, 136}, NearestCase{1016, 137},
                                           NearestCase{10, 0},  // below the grid
                                           NearestCase{19.7, 0}, NearestCase{20.1, 1},
                                           NearestCase{25000, 240},  // above the grid
                                           NearestCase{20000, 240}, NearestCase{19800, 240},
                                           NearestCase{19700, 239}, NearestCase{1000, 136}));

TEST(ValueEncodings, BandGainCodesAndWireWords) {
    struct Case {
        double db;
        int code;
        int word;
    };
    // Ten codes per dB with 0 dB at code 200, and the wire word adds kGainWordOffset (400 here);
    // -3.5 dB gives 200 - 35 = 165 and word 565.
    for (const Case& c : {Case{-20.0, 0, 400}, Case{0.0, 200, 600}, Case{20.0, 400, 800},
                          Case{-3.5, 165, 565}, Case{0.1, 201, 601}}) {
        EXPECT_EQ(GainCodeFromDb(c.db), c.code) << c.db;
        EXPECT_DOUBLE_EQ(GainDbFromCode(c.code), c.db) << c.code;
        EXPECT_EQ(c.code + kGainWordOffset, c.word);
    }
    // Every code up to kGainCodeMax must survive the trip to dB and back, so rounding in
    // GainCodeFromDb cannot drift by one code.
    for (int code = 0; code <= kGainCodeMax; ++code) {
        ASSERT_EQ(GainCodeFromDb(GainDbFromCode(code)), code);
    }
    EXPECT_EQ(GainDbFromCode(kGainCodeZero), 0.0);
}

TEST(ValueEncodings, BandwidthCodes) {
    // 3 octaves is code 295, the last Q table entry used below.
    EXPECT_EQ(BandwidthCodeFromOctaves(0.2), 15);
    EXPECT_EQ(BandwidthCodeFromOctaves(3.0), 295);
    EXPECT_DOUBLE_EQ(BandwidthFromCode(2), 0.09);
    // Codes 2 and 4 give the same width, so at most one of them can lie in the round-trip range
    // checked below.
    EXPECT_DOUBLE_EQ(BandwidthFromCode(4), 0.09);
    EXPECT_DOUBLE_EQ(BandwidthFromCode(15), 0.2);
    for (int code = kBandwidthCodeMin; code <= kBandwidthCodeMax; ++code) {
        ASSERT_EQ(BandwidthCodeFromOctaves(BandwidthFromCode(code)), code);
    }
}

TEST(ValueEncodings, QTableAndItsText) {
    // The window shows these with the user's locale set; a decimal comma must not appear.
    const ScopedCLocale commaLocale(CommaDecimalLocale());
    ASSERT_TRUE(commaLocale.Ok()) << kNoCommaLocale;
    // Indexed by bandwidth code: Q falls from about 28.85 at code 0 to 0.404 at code 295 as the
    // band widens.
    const auto& q = QTable();
    EXPECT_NEAR(q[0], 28.85, 0.005);
    EXPECT_NEAR(q[15], 7.208, 0.0005);
    EXPECT_NEAR(q[95], 1.414, 0.0005);
    EXPECT_NEAR(q[295], 0.404, 0.0005);
    // Four significant digits, printed with a point despite the comma locale.
    EXPECT_EQ(FormatQ(q[0]), "28.85");
    EXPECT_EQ(FormatQ(q[15]), "7.208");
    // A code past the table, 1000, yields the last entry.
    EXPECT_EQ(QFromBandwidthCode(1000), q[295]);
}

TEST(ValueEncodings, DisplayTexts) {
    // The window shows these with the user's locale set; a decimal comma must not appear.
    const ScopedCLocale commaLocale(CommaDecimalLocale());
    ASSERT_TRUE(commaLocale.Ok()) << kNoCommaLocale;
    // Codes 0..6 print tenths from 0.3 ms to 0.9 ms; code 7 switches to whole milliseconds at 1
    // ms.
    EXPECT_EQ(FormatLimitAttack(0), "0.3ms");
    EXPECT_EQ(FormatLimitAttack(6), "0.9ms");
    EXPECT_EQ(FormatLimitAttack(7), "1ms");
    EXPECT_EQ(FormatLimitAttack(kLimitAttackDefault), "100ms");
    // Gate code 0 means off rather than a level.
    EXPECT_EQ(FormatGate(0), "OFF");
    EXPECT_EQ(FormatGate(kGateDefault), "-80.0dBu");
    // Code 80 is 0 dB and each code is 1 dB, so 60 is -20 dB.
    EXPECT_EQ(FormatInputGain(80), "0dB");
    EXPECT_EQ(FormatInputGain(60), "-20dB");
    EXPECT_DOUBLE_EQ(LimitThresholdDbu(kOutputLimitThresholdDefault), 0.0);
    EXPECT_DOUBLE_EQ(LimitThresholdDbu(kInputLimitThresholdDefault), 20.0);
    EXPECT_DOUBLE_EQ(DelayMs(kDelayMax), 20.0);
    EXPECT_EQ(OutputGainDb(0), -60);
}

TEST(Vocabulary, KindAndSlopeNames) {
    // For kind 0 the second argument chooses between PEQ and GEQ.
    EXPECT_EQ(KindName(0, 0), "PEQ");
    EXPECT_EQ(KindName(0, 1), "GEQ");
    EXPECT_EQ(KindName(1, 1), "Lo_Shf");
    EXPECT_EQ(KindName(2, 0), "Hi_Shf");
    EXPECT_EQ(SlopeName(kKindLowShelf, 0, 0), "6dB/Oct");
    EXPECT_EQ(SlopeName(kKindHighPass, 6, 0), "48dB/Oct");
    // Code 7 turns the low pass off; in the second mode code 1 is 18 dB/Oct and code 2 has no
    // name, giving an empty string.
    EXPECT_EQ(SlopeName(kKindLowPass, 7, 0), "OFF");
    EXPECT_EQ(SlopeName(kKindHighPass, 1, 1), "18dB/Oct");
    EXPECT_EQ(SlopeName(kKindHighPass, 2, 1), "");
    // Name tables hold one text per language, read through Get or the en and zh members.
    EXPECT_EQ(kFamilyNames[2].Get(kLangEnglish), "Butter_W");
    EXPECT_EQ(kFamilyNames[0].Get(kLangChinese), "宁克");
    EXPECT_EQ(kSpeakerTypeNames[1].en, "FL-Tweeter");
    EXPECT_EQ(kSpeakerTypeNames[24].zh, "超低");
}

class ProcessStateTest : public ModelStateTest {};

TEST_F(ProcessStateTest, SpeakerTypesResetToTheUnitDefaults) {
    SetSpeakerType(3, 22);
    // Channel 8 is outside kOutputChannels, so the call changes nothing and channel 3 keeps 22.
    SetSpeakerType(8, 5);  // no such channel: ignored
    EXPECT_EQ(GetSpeakerType(3), 22);
    // Must restore every channel, the one set above included, to kDefaultSpeakerTypes.
    ResetModelGlobals();
    for (int ch = 0; ch < kOutputChannels; ++ch) {
        EXPECT_EQ(GetSpeakerType(ch), kDefaultSpeakerTypes[ch]);
    }
}

class TextRoutineTest : public ModelStateTest {};

TEST_F(TextRoutineTest, PaddedCopyCutsToTheFieldAndAlwaysTerminates) {
    Bytes small = Field(8);
    // An 8-byte field holds 7 characters plus the terminator, so the 11-character text is cut to
    // ABCDEFG.
    PaddedTextCopy(small, "ABCDEFGHIJK");
    EXPECT_EQ(small, (Bytes{'A', 'B', 'C', 'D', 'E', 'F', 'G', 0}));

    Bytes large = Field(16);
    // A larger field gets the whole text with every remaining byte zeroed, none of the 0xEE fill
    // left; cutting is not an error, so nothing is reported.
    PaddedTextCopy(large, "ABCDEFGHIJK");
    Bytes expected = Text("ABCDEFGHIJK");
    expected.resize(16, 0);
    EXPECT_EQ(large, expected);
    EXPECT_TRUE(notices.empty());

    // Between characters of the unit's character set: the fourth two-byte character would end on
    // the terminator's place, so it stays out whole.
    PaddedTextCopy(small, "\xD6\xD0\xCE\xC4\xD7\xD6\xB7\xFB");  // 中文字符 in GBK
    EXPECT_EQ(small, (Bytes{0xD6, 0xD0, 0xCE, 0xC4, 0xD7, 0xD6, 0, 0}));
    PaddedTextCopy(small, "ABCDE\xD6\xD0");  // 7 bytes: all of it fits
    EXPECT_EQ(small, (Bytes{'A', 'B', 'C', 'D', 'E', 0xD6, 0xD0, 0}));
    // With six single-byte characters first, the two-byte character would fill bytes 6 and 7 and
    // leave no room for the terminator, so it is dropped whole and both bytes are zero.
    PaddedTextCopy(small, "ABCDEF\xD6\xD0");
    EXPECT_EQ(small, (Bytes{'A', 'B', 'C', 'D', 'E', 'F', 0, 0}));
}

TEST_F(TextRoutineTest, StrictCopyRefusesTextThatDoesNotFitWithItsTerminator) {
    Bytes field = Field(8);
    // Eight characters need nine bytes with the terminator, so the copy returns false, keeps every
    // fill byte and reports one notice in the current language.
    EXPECT_FALSE(StrictTextCopy(field, "ABCDEFGH"));
    EXPECT_EQ(field, Field(8));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "char Len error!");

    // The language changes only the notice text; the refusal is the same.
    g_nLanguage = kLangChinese;
    EXPECT_FALSE(StrictTextCopy(field, "ABCDEFGHIJ"));
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[1], "字符长度错误!");

    EXPECT_TRUE(StrictTextCopy(field, "ABCDEFG"));
    EXPECT_EQ(field, (Bytes{'A', 'B', 'C', 'D', 'E', 'F', 'G', 0}));
    // A short text zeroes the rest of the field, so nothing of the earlier ABCDEFG remains;
    // successful copies add no notice.
    EXPECT_TRUE(StrictTextCopy(field, "FL"));
    EXPECT_EQ(field, (Bytes{'F', 'L', 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(notices.size(), 2u);
}

TEST_F(TextRoutineTest, StrictCopyWithoutHandlerStillRefuses) {
    // With no handler to report to, the copy must still return false and leave the field
    // untouched.
    SetNoticeHandler(nullptr);
    Bytes field = Field(4);
    EXPECT_FALSE(StrictTextCopy(field, "ABCD"));
    EXPECT_EQ(field, Field(4));
}

TEST_F(TextRoutineTest, TrimmedReadsStopAtZeroAndDropBlanks) {
    struct Case {
        Bytes field;
        std::string full;
        std::string shortForm;
    };
    // Reads stop at the first zero byte, so XYZ after it is ignored, and drop blanks at both ends;
    // the short form reads one byte less than the field, so an unterminated 8-byte field gives 7
    // characters.
    const Case cases[] = {
        {Bytes{' ', 'A', 'B', ' ', 0, 'X', 'Y', 'Z'}, "AB", "AB"},
        {Text("ABCDEFGH"), "ABCDEFGH", "ABCDEFG"},
        {Text("   FL   "), "FL", "FL"},
        {Bytes(8, ' '), "", ""},
        {Bytes(8, 0), "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TrimmedTextRead(c.field), c.full);
        EXPECT_EQ(TrimmedTextReadShort(c.field), c.shortForm);
    }
}

TEST_F(TextRoutineTest, BlankTest) {
    EXPECT_TRUE(IsBlankText(""));
    // Tabs count as blank as well as spaces, and the empty string is blank.
    EXPECT_TRUE(IsBlankText("   \t "));
    EXPECT_FALSE(IsBlankText(" a "));
}

TEST_F(TextRoutineTest, SlotNameInUseSkipsTheCallersOwnEntry) {
    const Bytes slot1 = Text("Rock"), slot2 = Text("Jazz"), slot3 = Text("Pop ");
    const std::array<std::span<const std::uint8_t>, 3> fields = {slot1, slot2, slot3};
    // The first argument is the caller's own index in fields and is skipped, so slot 1 holding
    // Jazz is no clash with itself.
    EXPECT_TRUE(IsSlotNameUsed(0, Text("Jazz"), fields));
    EXPECT_FALSE(IsSlotNameUsed(1, Text("Jazz"), fields));
    EXPECT_TRUE(IsSlotNameUsed(0, Text("Pop"), fields));  // compares only the given length
    EXPECT_FALSE(IsSlotNameUsed(0, Text("Blues"), fields));
}
