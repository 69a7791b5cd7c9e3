/*
 * Checks ParseEdit, which turns one KEY=VALUE text into either an Edit holding field, channel,
 * index and a value in the unit's code, or an EditError whose message says why. The first test
 * pairs each accepted text with its expected code, the second pairs each refused text with a
 * phrase its message must contain, and no message may span two lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "cli/EditKey.h"

namespace {

// One accepted edit: the text, and the field, channel, index and coded value ParseEdit must return
// for it.
struct Good {
    std::string text;
    EditField field;
    int channel;
    int index;
    int value;
};

TEST(EditKeyTest, KeysAndValuesInTheUnitsCodes) {
    // The expected codes follow simple rules: band gain is tenths of a dB above -20 (-3.5 gives
    // 165), output gain is dB above -60 (-6 gives 54), delay_ms is 48 per millisecond (1.25 gives
    // 60), bw is hundredths less 5 (0.2 gives 15), and limiter threshold is tenths above -30 (6
    // gives 360). q 1.414 lands on 95, the code bw 1 would give.
    const std::vector<Good> cases = {
        {"out2.band5.gain=-3.5", EditField::BandGain, 2, 5, 165},
        {"out2.band5.gain=+20", EditField::BandGain, 2, 5, 400},
        {"out2.band30.gain=-20", EditField::BandGain, 2, 30, 0},
        {"out0.hp.freq=80", EditField::CrossoverFreq, 0, 0, 80},
        {"out7.lp.freq=20000", EditField::CrossoverFreq, 7, 1, 20000},
        {"out1.gain=-6", EditField::Gain, 1, 0, 54},
        {"out1.gain=off", EditField::Gain, 1, 0, 0},
        {"out1.gain=-60", EditField::Gain, 1, 0, 0},
        {"out3.delay_ms=1.25", EditField::Delay, 3, 0, 60},
        {"out3.delay_ms=20", EditField::Delay, 3, 0, 960},
        {"out3.delay_samples=7", EditField::Delay, 3, 0, 7},
        {"OUT4.ON=Off", EditField::On, 4, 0, 0},
        {"out4.phase=inverted", EditField::Phase, 4, 0, 1},
        {"out4.phase=Pol+", EditField::Phase, 4, 0, 0},
        {"out5.eq_mode=GEQ", EditField::EQMode, 5, 0, 1},
        {"out0.hp.family=bessel", EditField::CrossoverFamily, 0, 0, 1},
        {"out0.lp.family=Link_Ril", EditField::CrossoverFamily, 0, 1, 0},
        {"out0.hp.slope=48dB/Oct", EditField::CrossoverSlope, 0, 0, 6},
        {"out0.hp.slope=12", EditField::CrossoverSlope, 0, 0, 0},
        {"out0.hp.slope=off", EditField::CrossoverSlope, 0, 0, 7},
        {"out6.band0.freq=31", EditField::BandFreq, 6, 0, 31},
        {"out6.band1.bw=0.2", EditField::BandBandwidth, 6, 1, 15},
        {"out6.band1.bw=3", EditField::BandBandwidth, 6, 1, 295},
        {"out6.band1.q=1.414", EditField::BandBandwidth, 6, 1, 95},
        {"out6.band1.q=7.208", EditField::BandBandwidth, 6, 1, 15},
        {"out6.band2.on=on", EditField::BandOn, 6, 2, 1},
        {"out1.limiter.threshold=0", EditField::LimitThreshold, 1, 0, 300},
        {"out1.limiter.threshold=6", EditField::LimitThreshold, 1, 0, 360},
        {"out1.limiter.attack=100", EditField::LimitAttack, 1, 0, 106},
        {"out1.limiter.attack=0.3", EditField::LimitAttack, 1, 0, 0},
        {"out1.limiter.attack=0.9", EditField::LimitAttack, 1, 0, 6},
        {"out1.limiter.attack=1", EditField::LimitAttack, 1, 0, 7},
        {"out1.limiter.release=Atk * 32", EditField::LimitRelease, 1, 0, 5},
        {"out1.limiter.release=2", EditField::LimitRelease, 1, 0, 0},
        {"out2.mix.0=100", EditField::Mix, 2, 0, 100},
        {"out2.mix.11=35", EditField::Mix, 2, 11, 35},
    };
    // Keys and words match without regard to case, as OUT4.ON=Off shows; hp and lp share
    // CrossoverFreq and differ only by index 0 and 1.
    for (const auto& c : cases) {
        const auto parsed = ParseEdit(c.text);
        // On failure the variant holds an EditError, so its message is printed.
        ASSERT_TRUE(std::holds_alternative<Edit>(parsed))
            << c.text << ": " << std::get<EditError>(parsed).message;
        const Edit& edit = std::get<Edit>(parsed);
        EXPECT_EQ(edit.field, c.field) << c.text;
        EXPECT_EQ(edit.channel, c.channel) << c.text;
        EXPECT_EQ(edit.index, c.index) << c.text;
        EXPECT_EQ(edit.value, c.value) << c.text;
    }
    // Names are counted in the unit's bytes: a Chinese character takes two of the seven.
    for (const std::string name : {"Door 1", "后门", "后门 L", "T\xc3\xbcr 12"}) {
        // The edit keeps the name as the given UTF-8 text; only its length is counted in the
        // unit's bytes, as 后门 L takes 2 + 2 + 1 + 1 = 6 of seven.
        const auto parsed = ParseEdit("out0.name=" + name);
        ASSERT_TRUE(std::holds_alternative<Edit>(parsed)) << name;
        EXPECT_EQ(std::get<Edit>(parsed).text, name);
    }
}

TEST(EditKeyTest, RefusalsSayWhy) {
    // Each refusal is matched by a phrase within its message. 1e999 overflows and counts as not a
    // number, like nan, and -6.5 is refused because output gain takes whole dB only.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"out2.band5.gain", "not KEY=VALUE"},
        {"out8.gain=-6", "no output 8"},
        {"out.gain=-6", "unknown key"},
        {"in0.gain=-6", "unknown key"},
        {"out0.volume=1", "unknown key"},
        {"out0.band31.gain=1", "unknown key"},
        {"out0.band5.gain.x=1", "unknown key"},
        {"out0.mix.12=5", "unknown key"},
        {"out0.hp.q=1", "unknown key"},
        {"out0.band5.gain=20.1", "out of range"},
        {"out0.band5.gain=loud", "not a number"},
        {"out0.band5.gain=", "not a number"},
        {"out0.band5.gain=1e999", "not a number"},
        {"out0.band5.gain=nan", "not a number"},
        {"out0.band5.gain=3dB", "not a number"},
        {"out1.gain=1", "out of range"},
        {"out1.gain=-6.5", "whole dB"},
        {"out3.delay_ms=20.1", "out of range"},
        {"out3.delay_ms=-1", "out of range"},
        {"out0.hp.freq=19", "out of range"},
        {"out0.hp.freq=80.5", "whole number"},
        {"out0.hp.slope=20", "slope"},
        {"out0.hp.family=chebyshev", "family"},
        {"out0.band1.bw=3.5", "out of range"},
        {"out0.band1.q=20", "out of range"},
        {"out0.name=Passenger", "longer than 7"},
        {"out0.name=门窗门窗", "longer than 7 bytes: 3 of its 4 characters fit"},
        {"out0.name=\xf0\x9f\x94\x8a", "cannot show"},  // a loudspeaker emoji: not in GBK
        {"out0.name=\xea\xb0\x80", "cannot show"},      // Hangul, which GBK lacks
        {"out0.name=Door\xff", "not UTF-8"},
        {"out0.on=maybe", "on or off"},
        {"out0.eq_mode=xeq", "PEQ or GEQ"},
        {"out1.limiter.threshold=7", "out of range"},
        {"out1.limiter.attack=0.2", "out of range"},
        {"out1.limiter.release=3", "release"},
        {"out2.mix.0=101", "out of range"},
        {"\nut5.band1.q=3", "control character"},  // found by fuzzing: the reason spanned two lines
        {"out0.name=Door\r1", "control character"},
    };
    for (const auto& [text, reason] : cases) {
        const auto parsed = ParseEdit(text);
        ASSERT_TRUE(std::holds_alternative<EditError>(parsed)) << text;
        // For 门窗门窗, four characters of two bytes each make 8, and the first three, 6 bytes, fit in
        // seven.
        EXPECT_NE(std::get<EditError>(parsed).message.find(reason), std::string::npos)
            << text << ": " << std::get<EditError>(parsed).message;
        // No message may hold a newline, since dsptool prints each refusal as one line.
        EXPECT_EQ(std::get<EditError>(parsed).message.find('\n'), std::string::npos) << text;
    }
}

}  // namespace
