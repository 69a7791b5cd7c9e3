/*
 * CKTVEQ holds one channel's filters. Each builder lays out the bands and then a high-pass and a
 * low-pass. EncodeBand and DecodeBand map one band to eight wire bytes and back, the crossover
 * pair packs into one eight-byte item, and AllFlat says whether the set leaves the signal
 * untouched. DecodeBand behaves differently once the global online flag is set; ModelStateTest
 * clears that flag before each test and GoOnline sets it.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "model/BlockLayout.h"
#include "model/DataDefine.h"
#include "model/KTVEQ.h"
#include "model/ModelState.h"

class KTVEQTest : public ModelStateTest {};

// The 33 filters are the 31 bands at indexes 0..30 followed by the two crossovers. The builder
// argument, 9 here, comes back as the crossovers' range class.
TEST_F(KTVEQTest, OutputBuilderMakesThirtyOneBandsAndTwoCrossovers) {
    CKTVEQ eq;
    eq.BuildOutputBands(9);
    ASSERT_EQ(eq.GetCount(), 33);
    EXPECT_EQ(eq.GetBandCount(), 31);
    for (int i = 0; i < 31; ++i) {
        const CFilter& f = eq.GetFilter(i);
        EXPECT_EQ(f.GetFrequency(), kOutputBandCentres[i]);
        EXPECT_EQ(f.GetSentFrequency(), kOutputBandCentres[i]);
        EXPECT_EQ(f.GetKind(), kKindPeaking);
        EXPECT_EQ(eq.GetBandIndex(i), i);
        EXPECT_EQ(f.GetLayoutMode(), FilterLayout::kBand);
        EXPECT_EQ(f.GetChanged(), 0);
    }
    struct Crossover {
        const CFilter& f;
        int kind;
        int hz;
    };
    for (const Crossover& c :
         {Crossover{eq.GetHighPass(), kKindHighPass, 20}, Crossover{eq.GetLowPass(), kKindLowPass, 20000}}) {
        EXPECT_EQ(c.f.GetKind(), c.kind);
        EXPECT_EQ(c.f.GetFrequency(), c.hz);
        EXPECT_EQ(c.f.GetSentFrequency(), c.hz);
        EXPECT_EQ(c.f.GetBandIndex(), 32);
        EXPECT_EQ(c.f.GetRangeClass(), 9);
        EXPECT_EQ(c.f.GetLayoutMode(), FilterLayout::kCrossover);
        EXPECT_EQ(c.f.GetFamily(), kFamilyButterworth);
        EXPECT_EQ(c.f.GetSlope(), 2);
        EXPECT_EQ(c.f.GetAltSlopeList(), 0);
    }
}

// Input layout: nine bands with shelves at indexes 0 and 8, and crossovers that take their slopes
// from alternate list 1 instead of list 0.
TEST_F(KTVEQTest, InputBuilderHasShelvesAtBothEndsAndShortSlopeCrossovers) {
    CKTVEQ eq;
    eq.BuildInputBands();
    ASSERT_EQ(eq.GetCount(), 11);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(eq.GetFilter(i).GetFrequency(), kInputBandCentres[i]);
    }
    EXPECT_EQ(eq.GetFilter(0).GetKind(), kKindLowShelf);
    EXPECT_EQ(eq.GetFilter(0).GetSlope(), 0);
    EXPECT_EQ(eq.GetFilter(8).GetKind(), kKindHighShelf);
    EXPECT_EQ(eq.GetFilter(4).GetKind(), kKindPeaking);
    for (const CFilter* f : {&eq.GetHighPass(), &eq.GetLowPass()}) {
        EXPECT_EQ(f->GetBandIndex(), 10);
        EXPECT_EQ(f->GetAltSlopeList(), 1);
        EXPECT_EQ(f->GetSlope(), 0);
        EXPECT_EQ(f->GetFamily(), kFamilyButterworth);
    }
    EXPECT_EQ(eq.GetLowPass().GetSentFrequency(), 20000);
}

TEST_F(KTVEQTest, EffectBuilder) {
    CKTVEQ eq;
    eq.BuildEffectBands();
    ASSERT_EQ(eq.GetCount(), 5);
    EXPECT_EQ(eq.GetFilter(0).GetFrequency(), 100);
    EXPECT_EQ(eq.GetFilter(1).GetFrequency(), 1000);
    EXPECT_EQ(eq.GetFilter(2).GetFrequency(), 10000);
    EXPECT_EQ(eq.GetHighPass().GetRangeClass(), 6);
    EXPECT_EQ(eq.GetLowPass().GetBandIndex(), 8);
    EXPECT_EQ(eq.GetLowPass().GetAltSlopeList(), 1);
}

// Traced from these bytes: a little-endian frequency word (1000 = 0x03E8), then a gain word equal
// to the gain code plus 400 (code 200, 0 dB, gives 600 = 0x0258; code 0, -20 dB, gives 400), then
// the bandwidth code as a word (295 = 0x0127), then the slope byte and the kind byte.
TEST_F(KTVEQTest, EncodeBandGivesTheWireBytes) {
    CKTVEQ eq;
    eq.BuildOutputBands(9);
    // Band 17 at 1000 Hz, 0 dB, bandwidth code 15, slope 0, kind 0.
    eq.GetFilter(17).SetSlope(0, false);
    EXPECT_EQ(eq.EncodeBand(17), (BandBytes{0xE8, 0x03, 0x58, 0x02, 0x0F, 0x00, 0x00, 0x00}));
    EXPECT_EQ(eq.GetLastEncoded(), eq.EncodeBand(17));

    CFilter& f = eq.GetFilter(3);
    f.SetGainCode(0);  // -20 dB
    f.SetBandwidthCode(295);
    f.SetSlope(1, false);
    f.SetKind(kKindHighShelf);
    EXPECT_EQ(eq.EncodeBand(3), (BandBytes{40, 0, 0x90, 0x01, 0x27, 0x01, 1, 2}));
    // Bypass keeps the stored gain code, but EncodeBand then sends the flat word 600 in its place.
    f.SetBypass(1);
    EXPECT_EQ(eq.EncodeBand(3)[2], 0x58);  // bypassed: 600
    EXPECT_EQ(eq.EncodeBand(3)[3], 0x02);
}

TEST_F(KTVEQTest, DecodeBandOfflineTakesTheBytesUnmarked) {
    CKTVEQ eq;
    eq.BuildOutputBands(9);
    const BandBytes bytes{0x10, 0x27, 0x20, 0x03, 0x1E, 0x00, 0x01, 0x01};  // 10000 Hz, +20 dB, code 30
    // Offline, the received frequency becomes both the frequency and the sent frequency and
    // nothing is marked. Gain word 800 gives code 400, +20 dB, and re-encoding returns the same
    // bytes.
    eq.DecodeBand(bytes, 0);
    const CFilter& f = eq.GetFilter(0);
    EXPECT_EQ(f.GetFrequency(), 10000);
    EXPECT_EQ(f.GetSentFrequency(), 10000);
    EXPECT_DOUBLE_EQ(f.GetGain(), 20.0);
    EXPECT_EQ(f.GetBandwidthCode(), 30);
    EXPECT_EQ(f.GetSlope(), 1);
    EXPECT_EQ(f.GetKind(), kKindLowShelf);
    EXPECT_EQ(f.GetChanged(), 0);
    EXPECT_EQ(eq.EncodeBand(0), bytes);
}

// Online, a band whose new frequency is at least twice its sent frequency is marked changed, and
// its sent frequency rises one octave (100 to 200) while its frequency takes the target. 249 from
// 125 falls short of 250, so like a downward move it is taken at once and left unmarked.
TEST_F(KTVEQTest, DecodeBandOnlineMarksOnlyBandsThatMustClimb) {
    CKTVEQ eq;
    eq.BuildOutputBands(9);
    GoOnline();
    struct Case {
        int band;  // its centre is the previous sent frequency
        int newHz;
        int changed;
        int sentAfter;
    };
    for (const Case& c : {Case{7, 1000, 1, 200},  // 100 -> 1000: first octave step taken
                          Case{8, 249, 0, 249},   // 125 -> 249: under an octave
                          Case{9, 40, 0, 40},     // 160 -> 40: downward
                          Case{10, 200, 0, 200}}) {
        BandBytes bytes{};
        PutWord(bytes, BandLayout::kFreq, c.newHz);
        PutWord(bytes, BandLayout::kGainWord, 650);
        PutWord(bytes, BandLayout::kBandwidth, 15);
        eq.DecodeBand(bytes, c.band);
        const CFilter& f = eq.GetFilter(c.band);
        EXPECT_EQ(f.GetChanged(), c.changed) << c.band;
        EXPECT_EQ(f.GetSentFrequency(), c.sentAfter) << c.band;
        EXPECT_EQ(f.GetFrequency(), c.newHz) << c.band;
    }
}

// Each crossover fills four bytes: frequency word, family byte and slope byte, high-pass first.
// kSlopeOff travels as 7, and the low-pass frequency 5000 travels as 0x1388.
TEST_F(KTVEQTest, CrossoversRoundTripThroughTheirBytes) {
    CKTVEQ eq;
    eq.BuildOutputBands(8);
    eq.GetHighPass().SetFrequency(80, false);
    eq.GetHighPass().SetFamily(kFamilyLinkwitzRiley, false);
    eq.GetHighPass().SetSlope(6, false);
    eq.GetLowPass().SetFrequency(5000, false);
    eq.GetLowPass().SetSlope(kSlopeOff, false);
    std::array<std::uint8_t, 8> bytes{};
    eq.EncodeCrossovers(bytes);
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 8>{80, 0, 0, 6, 0x88, 0x13, 2, 7}));

    CKTVEQ other;
    other.BuildOutputBands(8);
    // Unlike a band, a crossover decoded online is taken whole and unmarked, even though the
    // high-pass moves two octaves, from 20 to 80 Hz.
    GoOnline();
    other.DecodeCrossovers(bytes);
    EXPECT_EQ(other.GetHighPass().GetFrequency(), 80);
    EXPECT_EQ(other.GetHighPass().GetSlope(), 6);
    EXPECT_EQ(other.GetLowPass().GetSentFrequency(), 5000);
    EXPECT_EQ(other.GetLowPass().GetChanged(), 0);
    EXPECT_EQ(other.GetHighPass().GetChanged(), 0);
}

// A fresh effect set is flat, and gain code 210, away from the flat code 200, breaks that.
// Bypassing every band makes the set count as flat again until the bypass is lifted.
TEST_F(KTVEQTest, AllFlatCountsCrossoversAndBypass) {
    CKTVEQ eq;
    eq.BuildEffectBands();
    EXPECT_EQ(eq.AllFlat(), 1);
    eq.GetFilter(1).SetGainCode(210);
    EXPECT_EQ(eq.AllFlat(), 0);
    eq.SetBypassAll(1);
    EXPECT_EQ(eq.AllFlat(), 1);
    eq.SetBypassAll(0);
    EXPECT_EQ(eq.AllFlat(), 0);
}
