// One home for linking: band and crossover edits reach the same filter of every channel of the
// link group and no other; the channel facts say which bands a channel uses.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/KTV_Data.h"
#include "model/LinkGroupTable.h"
#include "model/LinkedEdits.h"
#include "model/ModelState.h"
#include "model/OutputChannels.h"

namespace {

// The fixture is online from the start, so every edit marks its filter changed, and each test gets
// a fresh program.
class LinkedEditsTest : public ModelStateTest {
protected:
    void SetUp() override {
        ModelStateTest::SetUp();
        GoOnline();
        program = std::make_unique<CKTV_Data>();
    }
    CKTV_OutData& Out(int c) { return program->GetOutput(c); }
    // Puts b into a's current group, so Link(3, 1) followed by Link(3, 6) gathers 1, 3 and 6 into
    // one group.
    static void Link(int a, int b) { LinkGroups().SetGroup(b, LinkGroups().GetGroup(a)); }

    std::unique_ptr<CKTV_Data> program;
};

// Group lists the channel itself first and then its partners in ascending order. Others drops the
// channel itself, and channel 8, past the eight outputs, has no partners.
TEST_F(LinkedEditsTest, GroupIsTheChannelFirstThenItsPartnersInOrder) {
    Link(3, 1);
    Link(3, 6);
    EXPECT_EQ(LinkedEdits::Group(6), (std::vector<int>{6, 1, 3}));
    EXPECT_EQ(LinkedEdits::Others(1), (std::vector<int>{3, 6}));
    EXPECT_EQ(LinkedEdits::Group(0), (std::vector<int>{0}));
    EXPECT_TRUE(LinkedEdits::Others(8).empty());
}

TEST_F(LinkedEditsTest, BandAndCrossoverEditsReachTheSameFilterOfTheGroupOnly) {
    struct Case {
        const char* what;
        bool linkedOnly;
        bool crossover;
        std::vector<int> changed;  // of channels 0, 1, 2 (0 and 1 linked)
    };
    const Case cases[] = {
        {"a band edit", false, false, {0, 1}},
        {"a band edit on the partners only", true, false, {1}},
        {"a crossover edit", false, true, {0, 1}},
        {"a crossover edit on the partners only", true, true, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh program and links outputs 0 and 1 again.
        program = std::make_unique<CKTV_Data>();
        Link(0, 1);
        auto filter = [&](int channel) -> CFilter& {
            return c.crossover ? Out(channel).GetLowPass() : Out(channel).GetBand(4);
        };
        const auto set = [](CFilter& f) { f.SetFrequency(3000, true); };
        // Each pair of functions shares a signature, so the case picks one with a conditional and
        // calls it once.
        if (c.crossover) {
            (c.linkedOnly ? LinkedEdits::EditLinkedCrossovers : LinkedEdits::EditCrossover)(
                *program, 0, LinkedEdits::Crossover::kLowPass, set);
        } else {
            (c.linkedOnly ? LinkedEdits::EditLinkedBands : LinkedEdits::EditBand)(*program, 0, 4, set);
        }
        std::vector<int> changed;
        // Only channels 0..2 are checked, and output 2, outside the group, must keep its old
        // frequency.
        for (int ch = 0; ch < 3; ++ch) {
            if (filter(ch).GetFrequency() == 3000) {
                changed.push_back(ch);
                EXPECT_TRUE(filter(ch).GetChanged()) << ch << ": the change tracker sends it";
            }
        }
        EXPECT_EQ(changed, c.changed);
        EXPECT_NE(Out(1).GetBand(5).GetFrequency(), 3000) << "the other bands stay";
    }
}

// EditChannel hands the callback the named channel's record first and then its partner's.
TEST_F(LinkedEditsTest, ChannelEditsGoToEveryRecordOfTheGroup) {
    Link(2, 5);
    std::vector<int> edited;
    LinkedEdits::EditChannel(*program, 5,
                             [&](CKTV_OutData& record) { edited.push_back(record.GetChannel()); });
    EXPECT_EQ(edited, (std::vector<int>{5, 2}));
}

// Gain and limiter threshold follow the group, while on, phase and delay stay with output 0 alone.
TEST_F(LinkedEditsTest, GainAndLimiterFollowTheGroupWhileMutePolarityAndDelayStay) {
    Link(0, 1);
    Out(1).SetOn(1);
    Out(0).SetGain(40);
    Out(0).SetLimitThreshold(250);
    Out(0).SetOn(0);
    Out(0).SetPhase(1);
    Out(0).SetDelay(96);
    EXPECT_EQ(Out(1).GetGain(), 40);
    EXPECT_EQ(Out(1).GetLimitThreshold(), 250);
    EXPECT_EQ(Out(1).GetOn(), 1);
    EXPECT_EQ(Out(1).GetPhase(), 0);
    EXPECT_EQ(Out(1).GetDelay(), 0);
    EXPECT_NE(Out(2).GetGain(), 40) << "not linked";
}

// Outputs 0..5 use all 31 bands and reset 31 centres from 20 Hz. Outputs 6 and 7 use 15 bands yet
// reset 16 centres, starting at 31 Hz.
TEST_F(LinkedEditsTest, ChannelFacts) {
    struct Case {
        int channel;
        int bands;
        std::size_t resetCentres;
        int firstCentre;
    };
    const Case cases[] = {{0, 31, 31, 20}, {5, 31, 31, 20}, {6, 15, 16, 31}, {7, 15, 16, 31}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        EXPECT_EQ(OutputChannels::BandsInUse(c.channel), c.bands);
        EXPECT_EQ(OutputChannels::ResetCentres(c.channel).size(), c.resetCentres);
        EXPECT_EQ(OutputChannels::ResetCentres(c.channel).front(), c.firstCentre);
    }
    EXPECT_EQ(OutputChannels::kShortResetCentres.back(), 24) << "the reset also takes the 16th band";
}

}  // namespace
