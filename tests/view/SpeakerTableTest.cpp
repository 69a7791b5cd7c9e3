// The speaker layout's tables without any window: which channel owns a position, what a type
// excludes on other channels, and what the type menu offers.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "view/SpeakerTable.h"
#include "view/SpeakerTypeMenu.h"

namespace {

using Codes = std::array<int, 8>;

TEST(SpeakerTable, PositionOfEveryCodeMatchesTheCarPicture) {
    // code -> position (button 2700 + k); shared positions repeat.
    const std::array<int, 25> expected = {-1, 0, 2, 4, 0,  4,  4,  1,  3,  5,  1,  5, 5,
                                          6,  8, 8, 9, 11, 11, 17, 15, 16, 12, 14, 13};
    for (int code = 0; code < 25; ++code) {
        EXPECT_EQ(SpeakerTable::PositionOf(code), expected[static_cast<std::size_t>(code)]) << code;
    }
    EXPECT_EQ(SpeakerTable::PositionOf(25), SpeakerTable::kNoPosition);
    EXPECT_EQ(SpeakerTable::CodeOfPosition(4), 3);  // FL woofer, M&WF and full share it
    EXPECT_EQ(SpeakerTable::CodeOfPosition(7), 0);  // "CH8" is never used
}

TEST(SpeakerTable, FindChannelForPositionTakesFirstSharedAndLastSingle) {
    struct Case {
        Codes codes;
        int positionCode;
        int channel;
    };
    const Case cases[] = {
        {{1, 7, 5, 11, 15, 18, 24, 0}, 1, 0},    // shared: FL-Tweeter itself
        {{0, 4, 0, 1, 0, 0, 0, 0}, 1, 1},        // shared: the first of 1 or 4 wins
        {{0, 0, 6, 0, 5, 0, 3, 0}, 3, 2},        // shared 3/5/6: first channel
        {{2, 0, 0, 2, 0, 0, 0, 2}, 2, 7},        // single code: the last channel, 7 included
        {{24, 0, 0, 0, 0, 0, 24, 0}, 24, 6},     // single code: last
        {{1, 7, 5, 11, 15, 18, 24, 0}, 19, -1},  // nobody has it
        {{1, 7, 5, 11, 15, 18, 24, 0}, 0, -1},   // "Empty" has no position
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpeakerTable::FindChannelForPosition(c.positionCode, c.codes), c.channel) << c.positionCode;
    }
}

TEST(SpeakerTable, PresetsAndTheirQuirks) {
    const auto& empty = SpeakerTable::PresetFor(0);
    EXPECT_EQ(empty.lowPassHz, 20000);
    EXPECT_EQ(empty.highPassHz, 20);
    EXPECT_EQ((SpeakerTable::PresetMix(0)), (CKTV_OutData::MixLevels{25, 25, 25, 25}));
    EXPECT_EQ(SpeakerTable::PresetFor(1).highPassHz, 2200);
    EXPECT_EQ(SpeakerTable::PresetFor(22).lowPassHz, 150);
    // The right-side mid-tweeter and full range take 50 from input 2, unlike their left twins.
    EXPECT_EQ(SpeakerTable::PresetMix(4)[0], 100);
    EXPECT_EQ(SpeakerTable::PresetMix(10)[1], 50);
    EXPECT_EQ(SpeakerTable::PresetMix(12)[1], 50);
    EXPECT_EQ((SpeakerTable::DefaultLayoutMix(5)), (CKTV_OutData::MixLevels{0, 0, 0, 100}));
    EXPECT_EQ((SpeakerTable::DefaultLayoutMix(7)), (CKTV_OutData::MixLevels{50, 50}));
}

std::vector<int> Disabled(const SpeakerTypeMenu::States& states) {
    std::vector<int> codes;
    for (int c = 0; c < 25; ++c) {
        if (!states[static_cast<std::size_t>(c)].enabled) {
            codes.push_back(c);
        }
    }
    return codes;
}

TEST(SpeakerTypeMenu, TakenTypesAreCheckedAndOtherChannelsConflictsDisabled) {
    const Codes codes = {1, 0, 0, 0, 0, 0, 0, 0};
    // For channel 1: FL-Tweeter is taken; front tweeters exclude the M&T and full types.
    const auto forOther = SpeakerTypeMenu::ItemStates(1, codes);
    EXPECT_TRUE(forOther[1].checked);
    EXPECT_EQ(Disabled(forOther), (std::vector<int>{1, 4, 6, 10, 12}));
    // For channel 0 itself only its own type is checked and disabled.
    const auto forOwner = SpeakerTypeMenu::ItemStates(0, codes);
    EXPECT_EQ(Disabled(forOwner), (std::vector<int>{1}));

    const Codes layout = {1, 7, 5, 11, 15, 18, 24, 0};
    const auto forSub = SpeakerTypeMenu::ItemStates(6, layout);
    EXPECT_EQ(Disabled(forSub),
              (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 24}));
    EXPECT_FALSE(forSub[0].checked);  // "Empty" is never taken
}

}  // namespace
