/*
 * CKTV_OutRoute owns the eight CKTV_OutData records and registers each one in the link-group
 * table. A record's setters change values, copy gain, EQ mode and limiter settings to linked
 * channels, and raise per-item pending flags only while online. The Write methods put each item's
 * bytes into a block and return the item number with its span, and ApplyImage reads a block back
 * without raising anything. Snapshot gathers every value that travels, so round trips compare
 * whole records.
 */
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "model/BlockLayout.h"
#include "model/DataDefine.h"
#include "model/KTV_OutRoute.h"
#include "model/LinkGroupTable.h"
#include "model/ModelState.h"

namespace {

using Block = std::array<std::uint8_t, OutBlock::kSize>;

// Every value of an output record that travels, for whole-record comparisons.
struct Snapshot {
    std::string name;
    int on, phase, gain, gainOff, delay, mode, extra, threshold, attack, release;
    CKTV_OutData::MixLevels mix;
    // One row per filter of the set, bands and crossovers alike, each with nine values including
    // the sent frequency.
    std::vector<std::array<int, 9>> filters;

    explicit Snapshot(CKTV_OutData& r)
        : name(r.GetName()),
          on(r.GetOn()),
          phase(r.GetPhase()),
          gain(r.GetGainStep()),
          gainOff(r.GetGainOff()),
          delay(r.GetDelay()),
          mode(r.GetEQMode()),
          extra(r.GetExtra()),
          threshold(r.GetLimitThreshold()),
          attack(r.GetLimitAttack()),
          release(r.GetLimitRelease()),
          mix(r.GetMix()) {
        for (int i = 0; i < r.GetEQ().GetCount(); ++i) {
            const CFilter& f = r.GetEQ().GetFilter(i);
            filters.push_back({f.GetFrequency(), f.GetSentFrequency(), f.GetGainCode(), f.GetBandwidthCode(),
                               f.GetSlope(), f.GetKind(), f.GetFamily(), f.IsFlatOrBypassed(),
                               f.GetGraphic()});
        }
    }
    // The defaulted comparison covers every member, so any changed field or filter row fails it.
    bool operator==(const Snapshot&) const = default;
};

}  // namespace

class OutDataTest : public ModelStateTest {
protected:
    CKTV_OutData& Out(int ch) { return route.GetAt(ch); }
    static void Link(int a, int b) { LinkGroups().SetGroup(b, LinkGroups().GetGroup(a)); }

    // Being a member, the route and its link registrations already exist when SetUp runs, and each
    // test gets its own route.
    CKTV_OutRoute route;
    // Scratch block for the write tests, zeroed unless a test fills it.
    Block block{};
};

// Every channel starts in a group of its own and switched off, at gain 60, with limiter threshold
// 300, attack 106 and release 5.
TEST_F(OutDataTest, RouteBuildsEightStyledChannels) {
    struct Expect {
        const char* name;
        ColorRef color;
        Argb argb;
        int rangeClass;
    };
    const Expect expected[] = {
        {"FL", 0xC60EFF, 0xFFFF0EC6, 9},     {"FR", 0x0000FF, 0xFFFF0000, 8},
        {"SL", 0x277FFF, 0xFFFF7F27, 7},     {"SR", 0x00B4FF, 0xFFFFB400, 9},
        {"Center", 0x00FF00, 0xFF00FF00, 8}, {"ULF", 0xFF9267, 0xFF0000FF, 7},
        {"CH7", 0xC080FF, 0xFFFF80C0, 7},    {"CH8", 0xEBF42D, 0xFF2DF4EB, 7},
    };
    ASSERT_EQ(route.GetSize(), 8);
    for (int ch = 0; ch < 8; ++ch) {
        CKTV_OutData& r = Out(ch);
        EXPECT_EQ(r.GetName(), expected[ch].name);
        EXPECT_EQ(r.GetColor(), expected[ch].color) << ch;
        EXPECT_EQ(r.GetArgb(), expected[ch].argb) << ch;
        EXPECT_EQ(r.GetHighPass().GetRangeClass(), expected[ch].rangeClass);
        EXPECT_EQ(r.GetChannel(), ch);
        EXPECT_EQ(r.GetEQ().GetCount(), 33);
        EXPECT_EQ(LinkGroups().GetOutput(ch), &r);
        EXPECT_EQ(LinkGroups().GetGroup(ch), ch);
        EXPECT_FALSE(LinkGroups().IsLinked(ch));
        EXPECT_EQ(r.GetGain(), 60);
        EXPECT_EQ(r.GetOn(), 0);
        EXPECT_EQ(r.GetLimitThreshold(), 300);
        EXPECT_EQ(r.GetLimitAttack(), 106);
        EXPECT_EQ(r.GetLimitRelease(), 5);
    }
}

// The scratch route's records took over the table entries, and destroying the route clears output
// 0's entry rather than leaving it dangling. ResetLinks then points the entry at this route again.
TEST_F(OutDataTest, DestroyedRouteLeavesNoDanglingLinks) {
    {
        CKTV_OutRoute scratch;
        EXPECT_EQ(LinkGroups().GetOutput(0), &scratch.GetAt(0));
    }
    EXPECT_EQ(LinkGroups().GetOutput(0), nullptr);
    route.ResetLinks();
    EXPECT_EQ(LinkGroups().GetOutput(0), &Out(0));
}

// Gain step 0 sets the gain-off flag and writes gain word 0, and any step above 0 clears the flag.
TEST_F(OutDataTest, GainStepZeroMeansOff) {
    GoOnline();
    Out(0).SetGain(0);
    EXPECT_EQ(Out(0).GetGainOff(), 1);
    EXPECT_EQ(Out(0).GetGain(), 0);
    Out(0).WriteBasic(block);
    EXPECT_EQ(GetWord(block, OutBlock::kGain), 0);
    Out(0).SetGain(1);
    EXPECT_EQ(Out(0).GetGainOff(), 0);
    EXPECT_EQ(Out(0).GetGain(), 1);
}

TEST_F(OutDataTest, LinkedOutputsFollowGainButNotMutePolarityOrDelay) {
    GoOnline();
    Link(0, 1);
    Out(1).SetOn(1);
    Out(1).SetDelay(48);
    Out(1).SetPhase(0);
    // Clears output 1's pending flags so that the flags checked below come only from edits on
    // output 0.
    Out(1).ClearPending(0);

    Out(0).SetGain(42);
    Out(0).SetOn(0);
    Out(0).SetPhase(1);
    Out(0).SetDelay(960);
    EXPECT_EQ(Out(1).GetGain(), 42);
    EXPECT_EQ(Out(0).GetBasicPending(), 1);
    EXPECT_EQ(Out(1).GetBasicPending(), 1);
    EXPECT_EQ(Out(1).GetOn(), 1);
    EXPECT_EQ(Out(1).GetPhase(), 0);
    EXPECT_EQ(Out(1).GetDelay(), 48);
    EXPECT_EQ(Out(2).GetBasicPending(), 0);
    EXPECT_TRUE(LinkGroups().IsLinked(0));
    EXPECT_FALSE(LinkGroups().IsLinked(2));

    Out(0).SetGain(0);  // the linked channel derives its own gain-off flag
    EXPECT_EQ(Out(1).GetGainOff(), 1);
}

// An edit on any member, here 2 and 3, reaches every channel of the group and raises its limiter
// flag. Output 4 keeps the default 300.
TEST_F(OutDataTest, LimiterEditsReachTheWholeGroup) {
    GoOnline();
    Link(2, 3);
    Link(2, 6);
    Out(2).SetLimitThreshold(250);
    Out(3).SetLimitAttack(3);
    for (int ch : {2, 3, 6}) {
        EXPECT_EQ(Out(ch).GetLimitThreshold(), 250) << ch;
        EXPECT_EQ(Out(ch).GetLimitAttack(), 3) << ch;
        EXPECT_EQ(Out(ch).GetLimitPending(), 1) << ch;
    }
    EXPECT_EQ(Out(4).GetLimitThreshold(), 300);
    EXPECT_EQ(Out(4).GetLimitPending(), 0);
}

TEST_F(OutDataTest, UnlinkedOutputsAreIndependent) {
    GoOnline();
    Out(0).SetGain(10);
    Out(0).SetEQMode(1);
    Out(0).SetLimitRelease(0);
    for (int ch = 1; ch < 8; ++ch) {
        EXPECT_EQ(Out(ch).GetGain(), 60);
        EXPECT_EQ(Out(ch).GetEQMode(), 0);
        EXPECT_EQ(Out(ch).GetLimitRelease(), 5);
        EXPECT_EQ(Out(ch).GetBasicPending(), 0);
    }
}

// Setting the mode the partner already has leaves its bands alone, so the stray graphic flag
// survives. A real change of mode rewrites all 31 bands.
TEST_F(OutDataTest, EqModeIsReappliedToLinkedBandsOnlyWhenItDiffers) {
    Link(0, 1);
    Out(1).GetBand(4).SetGraphic(1);  // a stray flag shows whether the bands were rewritten
    Out(0).SetEQMode(0);              // same mode as output 1
    EXPECT_EQ(Out(1).GetBand(4).GetGraphic(), 1);

    Out(0).SetEQMode(1);
    Out(0).SetEQMode(0);  // now output 1 was GEQ: rewritten
    EXPECT_EQ(Out(1).GetEQMode(), 0);
    for (int i = 0; i < 31; ++i) {
        EXPECT_EQ(Out(1).GetBand(i).GetGraphic(), 0);
    }
    EXPECT_EQ(Out(0).GetHighPass().GetGraphic(), 0);
}

// Offline, the values still change and gain still reaches the partner, but no pending flag or
// changed mark is raised.
TEST_F(OutDataTest, OfflineSettersChangeValuesButRaiseNothing) {
    Link(0, 1);
    Out(0).SetName("Tw");
    Out(0).SetGain(30);
    Out(0).SetLimitAttack(9);
    Out(0).SetMixA({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    Out(0).SetMixB({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    Out(0).GetBand(5).SetGainCode(250);
    EXPECT_EQ(Out(1).GetGain(), 30);
    for (int ch : {0, 1}) {
        EXPECT_EQ(Out(ch).GetNamePending(), 0);
        EXPECT_EQ(Out(ch).GetBasicPending(), 0);
        EXPECT_EQ(Out(ch).GetLimitPending(), 0);
        EXPECT_EQ(Out(ch).GetMixPendingA(), 0);
        EXPECT_EQ(Out(ch).GetMixPendingB(), 0);
    }
    EXPECT_EQ(Out(0).GetBand(5).GetChanged(), 0);
}

// Each mix setter keeps all twelve levels and raises only the item whose levels changed: index 1
// travels in item A and index 10 in item B.
TEST_F(OutDataTest, MixSettersKeepAllTwelveLevelsAndRaiseTheItemsTheyTouch) {
    GoOnline();
    CKTV_OutData::MixLevels levels = Out(2).GetMix();
    levels[1] = 75;
    Out(2).SetMixA(levels);
    EXPECT_EQ(Out(2).GetMix()[1], 75);
    EXPECT_EQ(Out(2).GetMixPendingA(), 1);
    EXPECT_EQ(Out(2).GetMixPendingB(), 0);

    Out(2).ClearPending(0);
    levels[10] = 40;
    Out(2).SetMixB(levels);
    EXPECT_EQ(Out(2).GetMix()[10], 40);
    EXPECT_EQ(Out(2).GetMixPendingB(), 1);
    EXPECT_EQ(Out(2).GetMixPendingA(), 0);
}

// ClearPending(0) drops the basic, limiter and mix A flags but keeps the name and mix B flags. B
// is pending because SetMixA changed level 9, which travels in item B.
TEST_F(OutDataTest, ClearPendingLeavesNameAndMixBPending) {
    GoOnline();
    Out(3).SetName("Sub");
    Out(3).SetGain(20);
    Out(3).SetLimitRelease(2);
    auto levels = Out(3).GetMix();
    levels[0] = 9;
    levels[9] = 9;
    Out(3).SetMixA(levels);
    Out(3).ClearPending(0);
    EXPECT_EQ(Out(3).GetNamePending(), 1);
    EXPECT_EQ(Out(3).GetMixPendingB(), 1);
    EXPECT_EQ(Out(3).GetBasicPending(), 0);
    EXPECT_EQ(Out(3).GetMixPendingA(), 0);
    EXPECT_EQ(Out(3).GetLimitPending(), 0);
}

// Each item is 8 bytes at offset 8 × item, so basic item 31 starts at 248. The basic bytes are on,
// phase, the gain word, the delay word (0x0123) and the EQ mode.
TEST_F(OutDataTest, WriteOperationsPutExactBytesAndReturnTheirItems) {
    CKTV_OutData& r = Out(5);
    r.SetOn(1);
    r.SetPhase(1);
    r.SetGain(55);
    r.SetDelay(0x0123);
    r.SetEQMode(1);
    r.SetLimitThreshold(0x0145);
    r.SetLimitAttack(12);
    r.SetLimitRelease(3);
    r.SetMixA({10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 11, 12});
    r.GetHighPass().SetFrequency(100, false);
    r.GetHighPass().SetSlope(4, false);
    r.GetLowPass().SetFrequency(8000, false);
    r.GetLowPass().SetFamily(kFamilyBessel, false);
    r.SetName("Sub L");
    // Filling with 0xEE shows which bytes each write leaves alone.
    block.fill(0xEE);

    BlockItem item = r.WriteBasic(block);
    EXPECT_EQ(item.item, 31);
    EXPECT_EQ(item.bytes.data(), block.data() + 248);
    EXPECT_EQ(std::vector<std::uint8_t>(item.bytes.begin(), item.bytes.end()),
              (std::vector<std::uint8_t>{1, 1, 55, 0, 0x23, 0x01, 1, 0}));

    // High-pass at 100 Hz with family byte 2 and slope 4, then low-pass at 8000 (0x1F40) Hz with
    // family byte 1 and slope 2.
    item = r.WriteCrossover(block);
    EXPECT_EQ(item.item, 32);
    EXPECT_EQ(std::vector<std::uint8_t>(item.bytes.begin(), item.bytes.end()),
              (std::vector<std::uint8_t>{100, 0, 2, 4, 0x40, 0x1F, 1, 2}));

    // Item 33 carries mix levels 0..7 and item 34 carries levels 8..11, leaving the last four
    // bytes of item 34 untouched.
    item = r.WriteMix(block, 33);
    EXPECT_EQ(item.item, 33);
    EXPECT_EQ(std::vector<std::uint8_t>(item.bytes.begin(), item.bytes.end()),
              (std::vector<std::uint8_t>{10, 20, 30, 40, 50, 60, 70, 80}));
    item = r.WriteMix(block, 34);
    EXPECT_EQ(item.item, 34);
    EXPECT_EQ(std::vector<std::uint8_t>(item.bytes.begin(), item.bytes.end()),
              (std::vector<std::uint8_t>{90, 100, 11, 12, 0xEE, 0xEE, 0xEE, 0xEE}));

    // Only bytes 2..5 belong to the limiter: the threshold word 0x0145, then attack, then release.
    item = r.WriteLimiter(block);
    EXPECT_EQ(item.item, 35);
    EXPECT_EQ(std::vector<std::uint8_t>(item.bytes.begin(), item.bytes.end()),
              (std::vector<std::uint8_t>{0xEE, 0xEE, 0x45, 0x01, 12, 3, 0xEE, 0xEE}));

    // The name field starts at byte 2 of item 36 and runs 8 bytes into the next item, so its zero
    // padding reaches bytes 296 and 297.
    item = r.WriteName(block);
    EXPECT_EQ(item.item, 36);
    EXPECT_EQ(std::vector<std::uint8_t>(item.bytes.begin(), item.bytes.end()),
              (std::vector<std::uint8_t>{0xEE, 0xEE, 'S', 'u', 'b', ' ', 'L', 0}));
    EXPECT_EQ(block[296], 0);
    EXPECT_EQ(block[297], 0);

    // Band 17's record starts at 8 × 17, and its gain word is code 230 + 400 = 630.
    r.GetBand(17).SetGainCode(230);
    item = r.WriteBand(block, 17, 17);
    EXPECT_EQ(item.item, 17);
    EXPECT_EQ(item.bytes.data(), block.data() + 8 * 17);
    EXPECT_EQ(GetWord(block, 8 * 17 + 2), 630);
}

// A 9-character name is longer than the 8-byte field, so the write keeps the earlier "FL" bytes
// and raises exactly one notice.
TEST_F(OutDataTest, TooLongNameIsRefusedAndTheBytesStay) {
    Out(0).WriteName(block);
    Out(0).SetName("Tweeter L");
    const BlockItem item = Out(0).WriteName(block);
    EXPECT_EQ(item.item, 36);
    EXPECT_EQ(TrimmedTextRead(std::span<const std::uint8_t>(block).subspan(OutBlock::kName, 8)), "FL");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "char Len error!");
}

// Every travelling value survives WriteAll and then ApplyImage into another route's record, and
// writing that copy gives byte-identical output.
TEST_F(OutDataTest, WriteAllThenApplyImageGivesTheSameRecord) {
    CKTV_OutData& r = Out(4);
    r.SetName("Mid R");
    r.SetOn(1);
    r.SetPhase(1);
    r.SetGain(0);
    r.SetDelay(777);
    r.SetEQMode(1);
    r.SetLimitThreshold(123);
    r.SetLimitAttack(4);
    r.SetLimitRelease(1);
    r.SetMixA({0, 100, 0, 50, 0, 0, 25, 0, 1, 2, 3, 4});
    for (int i = 0; i < 31; ++i) {
        CFilter& f = r.GetBand(i);
        // Frequencies of 30..18030 Hz, gain codes within 0..400 and bandwidth codes of 4..274 vary
        // every field of every band.
        f.SetFrequency(30 + 600 * i, false);
        f.SetGainCode((i * 37) % 401);
        f.SetBandwidthCode(4 + i * 9);
        f.SetSlope(i % 2, false);
        f.SetKind(i % 3);
    }
    r.GetBand(6).SetBypass(1);
    r.GetHighPass().SetFrequency(120, false);
    r.GetHighPass().SetFamily(0, false);
    r.GetHighPass().SetSlope(6, false);
    r.GetLowPass().SetFrequency(3500, false);
    r.GetLowPass().SetSlope(kSlopeOff, false);
    r.WriteAll(block);

    CKTV_OutRoute other;
    CKTV_OutData& copy = other.GetAt(4);
    copy.ApplyImage(block);
    // A bypassed band travels as a flat band: compare against the record as the unit sees it.
    r.GetBand(6).SetBypass(0);
    r.GetBand(6).SetFlat(1);
    EXPECT_EQ(Snapshot(copy), Snapshot(r));
    // Gain step 0 round-trips as 0, and the bypassed band comes back with the flat gain code.
    EXPECT_EQ(copy.GetGain(), 0);
    EXPECT_EQ(copy.GetBand(6).GetGainCode(), kGainCodeZero);

    Block again{};
    copy.WriteAll(again);
    EXPECT_EQ(again, block);
}

// A single record takes out-of-range crossover words as read, and even when online, loading raises
// no pending flag or changed mark.
TEST_F(OutDataTest, ApplyImageTakesCrossoverWordsAsTheyAreAndRaisesNothing) {
    GoOnline();
    Out(6).WriteAll(block);
    PutWord(block, OutBlock::kCrossover, 30000);
    PutWord(block, OutBlock::kCrossover + 4, 10);
    block[OutBlock::kOn] = 1;
    Out(6).ApplyImage(block);
    EXPECT_EQ(Out(6).GetHighPass().GetFrequency(), 30000);
    EXPECT_EQ(Out(6).GetHighPass().GetSentFrequency(), 30000);
    EXPECT_EQ(Out(6).GetLowPass().GetFrequency(), 10);
    EXPECT_EQ(Out(6).GetHighPass().GetChanged(), 0);
    EXPECT_EQ(Out(6).GetOn(), 1);
    EXPECT_EQ(Out(6).GetBasicPending(), 0);
    EXPECT_EQ(Out(6).GetNamePending(), 0);
    EXPECT_EQ(Out(6).GetLimitPending(), 0);
    for (int i = 0; i < 31; ++i) {
        EXPECT_EQ(Out(6).GetBand(i).GetChanged(), 0) << i;
    }
}

// Loaded online, band 7 moving from 100 to 1000 Hz is marked and starts its climb at 200, while
// band 8, unchanged, stays unmarked.
TEST_F(OutDataTest, ApplyImageOnlineLetsABandFarAboveClimb) {
    Out(0).WriteAll(block);
    PutWord(block, 8 * 7, 1000);  // band 7 was sent at 100 Hz
    GoOnline();
    Out(0).ApplyImage(block);
    EXPECT_EQ(Out(0).GetBand(7).GetChanged(), 1);
    EXPECT_EQ(Out(0).GetBand(7).GetFrequency(), 1000);
    EXPECT_EQ(Out(0).GetBand(7).GetSentFrequency(), 200);
    EXPECT_EQ(Out(0).GetBand(8).GetChanged(), 0);
}

// CopyFrom takes gain, EQ mode and filters, and band 3 comes out marked graphic under mode 1. It
// keeps the target's name, on state, delay and limiter, and even online it raises no basic flag.
TEST_F(OutDataTest, CopyFromTakesFiltersGainAndModeOnly) {
    CKTV_OutData& src = Out(0);
    src.SetName("Src");
    src.SetOn(1);
    src.SetDelay(100);
    src.SetGain(33);
    src.SetEQMode(1);
    src.SetLimitThreshold(10);
    src.GetBand(3).SetGainCode(280);
    src.GetHighPass().SetFrequency(150, false);
    GoOnline();
    Out(5).CopyFrom(src);
    EXPECT_EQ(Out(5).GetGain(), 33);
    EXPECT_EQ(Out(5).GetEQMode(), 1);
    EXPECT_EQ(Out(5).GetBand(3).GetGainCode(), 280);
    EXPECT_EQ(Out(5).GetBand(3).GetGraphic(), 1);
    EXPECT_EQ(Out(5).GetHighPass().GetFrequency(), 150);
    EXPECT_EQ(Out(5).GetName(), "ULF");
    EXPECT_EQ(Out(5).GetOn(), 0);
    EXPECT_EQ(Out(5).GetDelay(), 0);
    EXPECT_EQ(Out(5).GetLimitThreshold(), 300);
    EXPECT_EQ(Out(5).GetBasicPending(), 0);
}

// UpdateAllFlat recomputes and stores the flat state that GetAllFlat returns, and bypassing every
// band counts as flat.
TEST_F(OutDataTest, BypassAllAndAllFlat) {
    EXPECT_EQ(Out(1).UpdateAllFlat(), 1);
    Out(1).GetBand(0).SetGainCode(190);
    EXPECT_EQ(Out(1).UpdateAllFlat(), 0);
    Out(1).SetBypassAll(1);
    EXPECT_EQ(Out(1).UpdateAllFlat(), 1);
    EXPECT_EQ(Out(1).GetAllFlat(), 1);
    Out(1).SetBypassAll(0);
    EXPECT_EQ(Out(1).UpdateAllFlat(), 0);
}

// A record outside the route is not in the link table, so an edit on its channel 0 does not reach
// output 1.
TEST_F(OutDataTest, ScratchRecordOutsideTheTableHasNoLinks) {
    Link(0, 1);
    CKTV_OutData scratch;
    scratch.GetEQ().BuildOutputBands(9);
    scratch.SetChannel(0);
    scratch.SetGain(5);
    EXPECT_EQ(Out(1).GetGain(), 60);
}

// The user interface edits while the worker takes flags and writes items: the last value must reach
// the block, whatever the interleaving (and a thread sanitizer build must stay silent).
TEST_F(OutDataTest, EditsRacingTheWorkerAlwaysDeliverTheLastValue) {
    GoOnline();
    Link(0, 1);
    std::atomic<bool> done{false};
    Block sent{};
    std::thread worker([&] {
        while (!done.load()) {
            // The worker takes output 1's basic flag and writes the item, and it also steps band 3
            // of output 0 against the frequency edits.
            if (Out(1).TakeBasicPending()) {
                Out(1).WriteBasic(sent);
            }
            Out(0).GetBand(3).StepFrequency(0);
        }
    });
    for (int step = 1; step <= 2000; ++step) {
        Out(0).SetGain(static_cast<std::int16_t>(step % 61));
        Out(0).GetBand(3).SetFrequency(100 + step % 5000, true);
    }
    // The value that must arrive; the gain reaches output 1 through the link and raises its basic
    // flag.
    Out(0).SetGain(17);
    done = true;
    worker.join();
    // Catches a flag raised after the worker's last check, so the block ends with the last gain.
    if (Out(1).TakeBasicPending()) {
        Out(1).WriteBasic(sent);
    }
    EXPECT_EQ(GetWord(sent, OutBlock::kGain), 17);
}
