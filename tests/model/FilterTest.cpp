/*
 * Tests CFilter, a single filter band, for how each edit changes its values and whether it marks
 * the band changed, depending on whether the model is online (after GoOnline) and whether the edit
 * comes from the user. Online frequency changes use two values: GetFrequency takes the target at
 * once, while GetSentFrequency climbs toward it by octaves, one StepFrequency call at a time,
 * until the changed flag clears; SentSequence replays those calls. Further tests cover gain codes,
 * flat and bypass, clamping, copying and resetting.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "model/DataDefine.h"
#include "model/Filter.h"
#include "model/ModelState.h"

namespace {

// Runs the change tracker's stepping on a filter the way successive scans do: one step per call
// while the filter is changed; returns the sent frequency each call would put on the wire.
std::vector<int> SentSequence(CFilter& f) {
    std::vector<int> sent;
    // The limit of 64 calls ends the loop if the flag never clears, so the comparison fails
    // instead of the test hanging.
    for (int guard = 0; f.GetChanged() && guard < 64; ++guard) {
        f.StepFrequency(0);
        sent.push_back(f.GetSentFrequency());
    }
    return sent;
}

}  // namespace

class FilterTest : public ModelStateTest {
protected:
    void SetUp() override {
        ModelStateTest::SetUp();
        // The fixture band starts at 1000 Hz as a non-user edit, so its sent frequency is also
        // 1000 and nothing is marked.
        band.SetFrequency(1000, false);
    }
    CFilter band;
};

struct StepCase {
    int from;
    int to;
    std::vector<int> sent;
};

class OctaveSteppingTest : public ModelStateTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(OctaveSteppingTest, UpwardOctavesAreSentOneStepAtATime) {
    const StepCase& c = GetParam();
    CFilter f;
    f.SetFrequency(c.from, true);  // offline: taken as is
    ASSERT_EQ(f.GetSentFrequency(), c.from);
    GoOnline();
    f.SetFrequency(c.to, true);
    EXPECT_EQ(f.GetFrequency(), c.to);
    EXPECT_EQ(f.GetChanged(), 1);
    // For 100 to 1000: each call doubles the sent value (200, 400, 800); doubling 800 would pass
    // 1000, so that call jumps to 1000, and because the flag is still set one more call finds sent
    // equal to target, clears the flag and records 1000 again.
    EXPECT_EQ(SentSequence(f), c.sent);
    EXPECT_EQ(f.GetChanged(), 0);
    EXPECT_EQ(f.GetSentFrequency(), c.to);
}

// Moves of under an octave, or downward, are taken at once by SetFrequency, so the single step
// call only clears the flag; 1999 is below twice 1000 and counts as under an octave. From 20,
// doubling reaches 5120, and 10240 would pass 10000, so it jumps there.
INSTANTIATE_TEST_SUITE_P(
    Moves, OctaveSteppingTest,
    ::testing::Values(StepCase{100, 1000, {200, 400, 800, 1000, 1000}},
                      StepCase{20, 10000, {40, 80, 160, 320, 640, 1280, 2560, 5120, 10000, 10000}},
                      StepCase{100, 150, {150}},    // less than an octave: at once
                      StepCase{1000, 100, {100}},   // downward: at once
                      StepCase{1000, 1999, {1999}}  // just under an octave
                      ));

TEST_F(FilterTest, NewLowPassIsWalkedDownFromTheTop) {
    band.SetFrequency(1000, true);
    GoOnline();
    band.SetKind(kKindLowPass);
    EXPECT_EQ(band.GetFrequency(), 1000);
    // Switching an online band to low pass puts its sent frequency at 20000 while the target stays
    // 1000.
    EXPECT_EQ(band.GetSentFrequency(), 20000);
    // Walking down halves each call: 10000, 5000, 2500, 1250; half of 1250 is 625, below 1000, so
    // it jumps to 1000 and the next call clears the flag.
    EXPECT_EQ(SentSequence(band), (std::vector<int>{10000, 5000, 2500, 1250, 1000, 1000}));
}

TEST_F(FilterTest, SetFrequencyOfflineOrNotFromUserTakesTheValueAtOnce) {
    band.SetFrequency(20, true);
    band.SetFrequency(16000, true);
    EXPECT_EQ(band.GetSentFrequency(), 16000);
    // Offline even user edits skip the stepping and mark nothing.
    EXPECT_EQ(band.GetChanged(), 0);

    GoOnline();
    band.SetFrequency(20, false);
    band.SetFrequency(16000, false);
    EXPECT_EQ(band.GetSentFrequency(), 16000);
    EXPECT_EQ(band.GetChanged(), 0);
}

TEST_F(FilterTest, ZeroFrequencyNeverDividesByZero) {
    band.SetFrequency(0, false);
    GoOnline();
    band.SetFrequency(1000, true);
    EXPECT_EQ(band.GetSentFrequency(), 20);  // a sent frequency of 0 restarts from 20 Hz
    band.ResetBand(0);
    band.SetFrequency(0, true);
    // With target and sent both 0 a step has nothing to move and the band stays unmarked.
    band.StepFrequency(0);
    EXPECT_EQ(band.GetChanged(), 0);
}

TEST_F(FilterTest, GainCodeSetsTheFlatFlagAndTheWireCode) {
    GoOnline();
    band.SetGainCode(230);
    // Code 230 reads as 3.0 dB and is not flat; 200 further down reads as 0 dB, sets the flat flag
    // and then reads back as kGainCodeZero.
    EXPECT_DOUBLE_EQ(band.GetGain(), 3.0);
    EXPECT_EQ(band.GetFlat(), 0);
    EXPECT_EQ(band.GetGainCode(), 230);
    EXPECT_EQ(band.GetChanged(), 1);

    band.SetBypass(1);
    EXPECT_EQ(band.GetGainCode(), kGainCodeZero);  // bypassed bands read as 0 dB
    band.SetGainCode(150);                         // a real gain ends the bypass
    EXPECT_EQ(band.GetBypass(), 0);
    EXPECT_EQ(band.GetGainCode(), 150);

    band.SetGainCode(200);
    EXPECT_EQ(band.GetGain(), 0.0);
    EXPECT_EQ(band.GetFlat(), 1);
    EXPECT_EQ(band.GetGainCode(), kGainCodeZero);
}

// Found by fuzzing the file loaders: a code below the range read back one step nearer zero, so a
// damaged file's band drifted on every save and load.
TEST_F(FilterTest, GainCodesOutsideTheRangeAreHeldAtItsEnds) {
    for (const auto& [code, held] :
         {std::pair{-213, 0}, std::pair{-1, 0}, std::pair{401, 400}, std::pair{65535 - 400, 400}}) {
        band.SetGainCode(code);
        EXPECT_EQ(band.GetGainCode(), held) << code;
        band.SetGainCode(band.GetGainCode());
        EXPECT_EQ(band.GetGainCode(), held) << code;
    }
}

TEST_F(FilterTest, BandwidthCodesBelowFourReadAsFour) {
    for (int code : {2, 4}) {
        band.SetBandwidthCode(code);
        // Codes 2 and 4 both read as 0.09 and report 4, while 295 shows higher codes are kept as
        // given.
        EXPECT_DOUBLE_EQ(band.GetBandwidth(), 0.09);
        EXPECT_EQ(band.GetBandwidthCode(), 4);
    }
    band.SetBandwidthCode(295);
    EXPECT_EQ(band.GetBandwidthCode(), 295);
}

TEST_F(FilterTest, SetFlatActsOnlyOnBandsWithGain) {
    GoOnline();
    band.SetFlat(1);  // 0 dB: nothing happens
    band.SetFlat(0);
    // On a 0 dB band SetFlat neither turns flat off nor marks the band.
    EXPECT_EQ(band.GetFlat(), 1);
    EXPECT_EQ(band.GetChanged(), 0);

    band.SetGainCode(230);
    band.StepFrequency(0);  // sent equals target: clears the changed flag
    ASSERT_EQ(band.GetChanged(), 0);
    band.SetFlat(0);  // already on: nothing
    EXPECT_EQ(band.GetChanged(), 0);
    band.SetFlat(1);
    EXPECT_EQ(band.GetFlat(), 1);
    EXPECT_EQ(band.GetChanged(), 1);
    EXPECT_EQ(band.GetGainCode(), kGainCodeZero);
    // Turning flat off brings back 230, so the gain is kept underneath while the band is flat.
    band.SetFlat(0);
    EXPECT_EQ(band.GetFlat(), 0);
    EXPECT_EQ(band.GetGainCode(), 230);
}

TEST_F(FilterTest, SetFlatOnABypassedBandEndsTheBypass) {
    band.SetGainCode(230);
    band.SetBypass(1);
    GoOnline();
    band.SetFlat(0);  // same as the flat flag, but the bypass makes it act
    EXPECT_EQ(band.GetBypass(), 0);
    EXPECT_EQ(band.GetFlat(), 0);
    EXPECT_EQ(band.GetChanged(), 1);

    CFilter silent;  // 0 dB: the bypass is cleared but nothing is marked
    silent.SetBypass(1);
    silent.SetFlat(0);
    EXPECT_EQ(silent.GetBypass(), 0);
    EXPECT_EQ(silent.GetFlat(), 1);
    EXPECT_EQ(silent.GetChanged(), 0);
}

TEST_F(FilterTest, BypassRestoresTheEarlierState) {
    // For earlier 1 the band is bypassed twice and SetBypass(0) leaves it bypassed; for earlier 0
    // it returns to 0. SetBypass(0) restores whatever held before the last SetBypass(1).
    for (int earlier : {0, 1}) {
        CFilter f;
        if (earlier) {
            f.SetBypass(1);
        }
        f.SetBypass(1);
        EXPECT_EQ(f.GetBypass(), 1);
        f.SetBypass(0);
        EXPECT_EQ(f.GetBypass(), earlier);
    }
    GoOnline();
    band.SetBypass(1);
    EXPECT_EQ(band.GetChanged(), 0);  // bypass never marks
}

TEST_F(FilterTest, OfflineEditsChangeValuesButMarkNothing) {
    band.SetFrequency(500, true);
    band.SetGainCode(250);
    band.SetBandwidthCode(40);
    band.SetSlope(1, true);
    band.SetFamily(0, true);
    band.SetKind(kKindHighShelf);
    band.SetFlat(1);
    EXPECT_EQ(band.GetFrequency(), 500);
    // Offline SetFlat(1) still applies, so the gain code reads as kGainCodeZero though nothing is
    // marked.
    EXPECT_EQ(band.GetGainCode(), kGainCodeZero);
    EXPECT_EQ(band.GetBandwidthCode(), 40);
    EXPECT_EQ(band.GetKind(), kKindHighShelf);
    EXPECT_EQ(band.GetChanged(), 0);
}

TEST_F(FilterTest, NonUserSlopeAndFamilyDoNotMark) {
    GoOnline();
    band.SetSlope(3, false);
    band.SetFamily(1, false);
    EXPECT_EQ(band.GetChanged(), 0);
    // Only the user slope edit marks the band; the non-user slope and family edits above leave it
    // unmarked.
    band.SetSlope(4, true);
    EXPECT_EQ(band.GetChanged(), 1);
}

TEST_F(FilterTest, CopyValuesTakesParametersButKeepsPlaceAndFlags) {
    CFilter source;
    source.SetFrequency(2500, false);
    source.SetGainCode(260);
    source.SetBandwidthCode(50);
    source.SetSlope(1, false);
    source.SetFamily(0, false);
    source.SetKind(kKindHighShelf);
    source.SetBandIndex(9);
    source.SetGraphic(1);

    band.SetBandIndex(3);
    band.SetLayoutMode(FilterLayout::kBand);
    band.CopyValues(source);
    // Frequency, sent frequency, gain, bandwidth, slope, family and kind come from the source,
    // while band index 3 and graphic 0 stay the target's own.
    EXPECT_EQ(band.GetFrequency(), 2500);
    EXPECT_EQ(band.GetSentFrequency(), 2500);
    EXPECT_EQ(band.GetGainCode(), 260);
    EXPECT_EQ(band.GetBandwidthCode(), 50);
    EXPECT_EQ(band.GetSlope(), 1);
    EXPECT_EQ(band.GetFamily(), 0);
    EXPECT_EQ(band.GetKind(), kKindHighShelf);
    EXPECT_EQ(band.GetBandIndex(), 3);
    EXPECT_EQ(band.GetGraphic(), 0);

    CFilter fixedCrossover;  // range class 5 keeps its frequency
    fixedCrossover.SetFrequency(80, false);
    fixedCrossover.SetRangeClass(5);
    fixedCrossover.CopyValues(source);
    // The frequency stays 80 but the gain is still copied.
    EXPECT_EQ(fixedCrossover.GetFrequency(), 80);
    EXPECT_EQ(fixedCrossover.GetGainCode(), 260);
}

TEST_F(FilterTest, ResetBandReturnsToAFlatBand) {
    band.SetGainCode(300);
    band.SetBandwidthCode(80);
    band.ResetBand(630);
    EXPECT_EQ(band.GetFrequency(), 630);
    // ResetBand sets target and sent together, so nothing is left to step.
    EXPECT_EQ(band.GetSentFrequency(), 630);
    EXPECT_EQ(band.GetBandwidthCode(), kDefaultBandwidthCode);
    EXPECT_EQ(band.GetFlat(), 1);
    EXPECT_EQ(band.GetGain(), 0.0);
}
