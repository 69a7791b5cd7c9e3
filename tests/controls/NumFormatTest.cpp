#include <gtest/gtest.h>

#include "controls/ControlIds.h"
#include "controls/NumFormat.h"
#include "model/DataDefine.h"
#include "support/CommaLocale.h"

#include <optional>

namespace {

NumFieldSetup Field(int type, int minimum, int maximum, double scale = 0, double offset = 0) {
    NumFieldSetup s;
    s.type = type;
    s.minimum = minimum;
    s.maximum = maximum;
    s.scale = scale;
    s.offset = offset;
    return s;
}

// The field set-ups the panels use.
const NumFieldSetup kDelayMs = Field(kTypeDelayMs, 0, 960);
const NumFieldSetup kDelayCm = Field(kTypeDelayCm, 0, 960);
const NumFieldSetup kDelayInch = Field(kTypeDelayInch, 0, 960);
const NumFieldSetup kBandHz = Field(kTypeFrequency, 20, 20000);
const NumFieldSetup kAttack = Field(kTypeAttack, 0, 106);
const NumFieldSetup kCrossover = Field(kTypeCrossoverHz, 20, 20000);
const NumFieldSetup kBandGain = Field(kTypeScaled, 0, 400, 0.1, 20);
const NumFieldSetup kQ = Field(kTypeQ, 0, 295);
const NumFieldSetup kLevel = Field(kTypeLevel, 0, 100, 1);
const NumFieldSetup kThreshold = Field(kTypeThresholdDbu, 0, 360, 0.1, 30);
const NumFieldSetup kChannelGain = Field(kTypeGainDb, 0, 60, 1, 60);
const NumFieldSetup kInteger = Field(kTypeInteger, 0, 48);
const NumFieldSetup kOffsetInteger = Field(kTypeIntegerOffset, 0, 18, 0, 5);
const NumFieldSetup kNoText = Field(kTypeNoText, 0, 5);

constexpr int kCurrent = 7;  // the value a field holds before the commit

int FirstQIndexAtOrBelow(double q) {
    for (int i = 0; i < kBandwidthCodeCount; ++i) {
        if (QTable()[static_cast<std::size_t>(i)] <= q) {
            return i;
        }
    }
    return kBandwidthCodeMax;
}

// Every rule holds in the C locale and under a comma-decimal one: the window runs with the user's
// locale set, and 2.5 typed there must still mean 2.5.
class NumFormatRules : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam()) {
            const std::string name = CommaDecimalLocale();
            ASSERT_FALSE(name.empty()) << kNoCommaLocale;
            locale_.emplace(name);
            ASSERT_TRUE(locale_->Ok()) << name;
        }
    }
    std::optional<ScopedCLocale> locale_;
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Locale, NumFormatRules, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return std::string(param.param ? "CommaDecimal" : "C");
                         });

TEST_P(NumFormatRules, DisplayFormatsPerValueType) {
    struct Case {
        NumFieldSetup setup;
        int raw;
        const char* text;
    };
    const Case cases[] = {
        {kDelayMs, 960, "20.000"},   {kDelayMs, 49, "1.021"},    {kDelayCm, 960, "692"},
        {kDelayInch, 960, "272"},    {kBandHz, 1000, "1000"},    {kAttack, 0, "0.3ms"},
        {kAttack, 6, "0.9ms"},       {kAttack, 7, "1ms"},        {kAttack, 106, "100ms"},
        {kCrossover, 80, "80Hz"},    {kBandGain, 0, "-20.0"},    {kBandGain, 265, "6.5"},
        {kQ, 15, "7.233"},           {kLevel, 73, "73"},         {kThreshold, 300, "0.0dBu"},
        {kThreshold, 0, "-30.0dBu"}, {kChannelGain, 0, "-60dB"}, {kChannelGain, 57, "-3dB"},
        {kInteger, 48, "48"},        {kOffsetInteger, 0, "5"},   {kNoText, 3, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumFormat::Display(c.setup, c.raw), c.text) << "type " << c.setup.type << " raw " << c.raw;
    }
}

TEST_P(NumFormatRules, CommitRulesPerValueType) {
    const int qFor2 = FirstQIndexAtOrBelow(2.0);
    struct Case {
        NumFieldSetup setup;
        const char* typed;
        bool act;
        int raw;
    };
    const Case cases[] = {
        {kDelayMs, "25", true, 960},    // from 20 ms up: the maximum
        {kDelayMs, "-3", true, 0},      // below 0: the minimum
        {kDelayMs, "1.02", true, 48},   // truncated, not rounded
        {kDelayMs, "abc", true, 0},     // not a number counts as 0
        {kDelayCm, "600", true, 831},   // committed with 331.4 m/s
        {kDelayCm, "1000", true, 960},  // beyond 20 ms of sound: the maximum
        {kDelayCm, "-5", true, 0},
        {kDelayInch, "100", true, 352},
        {kDelayInch, "5000", true, 960},
        {kBandHz, "30000", true, 20000},
        {kBandHz, "5", true, 20},
        {kBandHz, "OFF", false, kCurrent},  // nothing happens at all
        {kCrossover, "OFF", false, kCurrent},
        {kCrossover, "125Hz", true, 125},  // trailing text ignored
        {kAttack, "1.5", true, 7},
        {kAttack, "0.95", true, kCurrent},  // between the ranges: the value stays
        {kAttack, "0.1", true, 0},          // limited up to 0.3 ms
        {kAttack, "0.6", true, 3},
        {kAttack, "500", true, 106},  // limited down to maximum - 6 ms
        {kBandGain, "25", true, 400},
        {kBandGain, "-19.8", true, 2},
        {kBandGain, "-3.3", true, 167},
        {kBandGain, "2.5", true, 225},
        {kBandGain, "2,5", true, 225},  // a decimal comma means the same
        {kBandGain, "OFF", true, 200},  // not a number: 0 dB
        {kQ, "2", true, qFor2},
        {kQ, "100", true, kBandwidthCodeMin},
        {kQ, "0.1", true, kBandwidthCodeMax},
        {kLevel, "150", true, 100},
        {kLevel, "-5", true, 0},
        {kThreshold, "OFF", true, 360},  // "OFF" counts as +20 dBu, limited to +6
        {kThreshold, "-12.4dBu", true, 176},
        {kThreshold, "-12,4", true, 176},
        {kChannelGain, "OFF", true, 0},
        {kChannelGain, "关闭", true, 0},
        {kChannelGain, "-3", true, 57},
        {kChannelGain, "5", true, 60},
        {kInteger, "60", true, 48},
        {kInteger, "12x", true, 12},
        {kOffsetInteger, "3", true, 0},  // limited to minimum + offset
        {kOffsetInteger, "10", true, 5},
        {kOffsetInteger, "99", true, 18},
        {kNoText, "4", true, kCurrent},
    };
    for (const Case& c : cases) {
        const NumFormat::Commit got = NumFormat::CommitText(c.setup, QString::fromUtf8(c.typed), kCurrent);
        EXPECT_EQ(got.act, c.act) << "type " << c.setup.type << " typed " << c.typed;
        EXPECT_EQ(got.raw, c.raw) << "type " << c.setup.type << " typed " << c.typed;
    }
    // The Q shown after typing 2 is the committed entry plus 0.025.
    EXPECT_EQ(NumFormat::Display(kQ, qFor2), QString::asprintf("%0.3f", QTable()[qFor2] + 0.025));
}

TEST_P(NumFormatRules, ReadRulesLeaveOutOfRangeValuesAlone) {
    struct Case {
        NumFieldSetup setup;
        const char* text;
        int raw;
    };
    const Case cases[] = {
        {kDelayMs, "20", 960},           {kDelayMs, "20.5", kCurrent}, {kDelayMs, "-1", kCurrent},
        {kDelayMs, "1.02", 49},       // read rounds where the commit truncates
        {kDelayCm, "600", 832},       // read with 331 m/s where the commit used 331.4
        {kDelayCm, "700", kCurrent},  // beyond 20 ms of sound at 331 m/s
        {kDelayInch, "300", kCurrent},   {kBandHz, "30000", kCurrent}, {kBandHz, "440", 440},
        {kCrossover, "440Hz", kCurrent},  // type 8 never reads
        {kAttack, "0.95", kCurrent},     {kAttack, "107", kCurrent},   {kAttack, "2ms", 8},
        {kBandGain, "20.1", kCurrent},   {kBandGain, "-0.1", 199},     {kQ, "100", kCurrent},
        {kLevel, "101", kCurrent},       {kThreshold, "OFF", 300},  // read takes "OFF" as the number 0
        {kChannelGain, "1", kCurrent},   {kInteger, "60", 48},         {kOffsetInteger, "10", kCurrent},
        {kNoText, "3", kCurrent},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumFormat::ReadText(c.setup, QString::fromUtf8(c.text), kCurrent), c.raw)
            << "type " << c.setup.type << " text " << c.text;
    }
}

// After a commit the owner reads the redisplayed text back: for every type that shows its value
// exactly, that must give the value shown, or each typed entry would drift by a step.
TEST_P(NumFormatRules, ReadingTheShownTextGivesTheShownValue) {
    for (const NumFieldSetup& s :
         {kDelayMs, kBandHz, kAttack, kBandGain, kLevel, kThreshold, kChannelGain, kInteger}) {
        for (int raw = s.minimum; raw <= s.maximum; ++raw) {
            ASSERT_EQ(NumFormat::ReadText(s, NumFormat::Display(s, raw), -1), raw)
                << "type " << s.type << " text " << NumFormat::Display(s, raw).toStdString();
        }
    }
    for (int raw = kBandwidthCodeMin; raw <= kBandwidthCodeMax; ++raw) {
        ASSERT_EQ(NumFormat::ReadText(kQ, NumFormat::Display(kQ, raw), -1), raw) << raw;
    }
    // Whole-step types commit their own text unchanged as well.
    for (const NumFieldSetup& s : {kAttack, kBandGain, kThreshold, kChannelGain, kLevel}) {
        for (int raw = s.minimum; raw <= s.maximum; ++raw) {
            ASSERT_EQ(NumFormat::CommitText(s, NumFormat::Display(s, raw), -1).raw, raw) << "type " << s.type;
        }
    }
}

TEST_P(NumFormatRules, NumbersAreReadLikeTheStandardConversionButAlwaysFinite) {
    EXPECT_DOUBLE_EQ(NumFormat::ParseReal(" 12.5abc"), 12.5);
    EXPECT_DOUBLE_EQ(NumFormat::ParseReal("-.5"), -0.5);
    EXPECT_DOUBLE_EQ(NumFormat::ParseReal("1e3"), 1000.0);
    EXPECT_DOUBLE_EQ(NumFormat::ParseReal("2e"), 2.0);
    EXPECT_DOUBLE_EQ(NumFormat::ParseReal("2,5"), 2.5);
    EXPECT_DOUBLE_EQ(NumFormat::ParseReal("1.5e-1x"), 0.15);
    EXPECT_DOUBLE_EQ(NumFormat::ParseReal("1e-999"), 0.0);
    for (const char* junk : {"", "abc", "nan", "inf", "-", ".", "0x10"}) {
        EXPECT_DOUBLE_EQ(NumFormat::ParseReal(junk), 0.0) << junk;
    }
    EXPECT_GT(NumFormat::ParseReal("1e999"), 1e9);
    EXPECT_EQ(NumFormat::ParseInteger("42.9"), 42);
    EXPECT_EQ(NumFormat::ParseInteger("-17Hz"), -17);
    EXPECT_EQ(NumFormat::ParseInteger("99999999999"), 2147483647);
    EXPECT_EQ(NumFormat::CommitText(kDelayMs, "1e999", kCurrent).raw, 960);
}
