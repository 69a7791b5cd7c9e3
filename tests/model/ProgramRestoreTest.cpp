/*
 * Tests that restoring a captured ProgramState puts CKTV_Data back and queues only the differences
 * for sending. Each case captures a state, edits outputs through their setters and restores the
 * capture with RestoreProgram. It then checks the RestoreResult, what the change tracker yields
 * through Drain, and the packets RestorePackets builds for whole channels and speaker types. The
 * fixture gives every test a fresh CKTV_Data loaded from the device image. Tests set g_nOnline
 * themselves, because a restore made offline changes the record but marks nothing to send. The
 * last test checks the names action_names::Of derives from a pair of states.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ImageFixture.h"
#include "model/ActionNames.h"
#include "model/CommandFrame.h"
#include "model/KTV_Data.h"
#include "model/LinkGroupTable.h"
#include "model/ProgramRestore.h"
#include "model/ProgramState.h"

namespace {

// What the change tracker sends, by channel and item; polls end the list.
struct Sent {
    int channel;
    int item;
    bool operator==(const Sent&) const = default;
    // Lets gtest print each entry of a mismatched Sent vector readably instead of as raw bytes.
    friend void PrintTo(const Sent& s, std::ostream* os) {
        *os << "{ch " << s.channel << ", item " << s.item << "}";
    }
};

class ProgramRestoreTest : public ImageFixture {
protected:
    void SetUp() override {
        ImageFixture::SetUp();
        data = std::make_unique<CKTV_Data>();
        // Each test starts from the device image's live part, so edits made in one test do not
        // reach the next through data.
        data->ApplyImage(TheDeviceImage().Live(), 0);
    }
    void TearDown() override {
        data.reset();
        ImageFixture::TearDown();
    }

    // Pulls packets from NextChange until a system-block status poll shows nothing is pending, and
    // records the channel and item of every other packet; the poll itself is not recorded. The 400
    // guard ends the loop if no poll ever comes, so a broken tracker fails the comparison instead
    // of hanging the test.
    std::vector<Sent> Drain() {
        std::vector<Sent> sent;
        for (int guard = 0; guard < 400; ++guard) {
            const SendData packet = data->NextChange();
            if (packet.BlockType() == kBlockSystem && packet.Channel() == kSysStatusPoll) {
                break;
            }
            sent.push_back({packet.Channel(), packet.Item()});
        }
        return sent;
    }

    std::unique_ptr<CKTV_Data> data;
};

// An edit made after the state was captured, and what restoring the state sends back through the
// change tracker: only the items the edit changed, on every channel it changed.
TEST_F(ProgramRestoreTest, RestoringSendsOnlyWhatDiffers) {
    struct Case {
        std::string name;
        std::function<void(CKTV_Data&)> edit;
        std::vector<Sent> sent;
    };
    const std::vector<Case> cases = {
        {"band gain", [](CKTV_Data& d) { d.GetOutput(2).GetBand(7).SetGainCode(150); }, {{2, 7}}},
        {"channel gain", [](CKTV_Data& d) { d.GetOutput(5).SetGain(40); }, {{5, OutBlock::kBasicItem}}},
        {"high-pass family",
         [](CKTV_Data& d) { d.GetOutput(0).GetHighPass().SetFamily(1, true); },
         {{0, OutBlock::kCrossoverItem}}},
        {"mix level 10",
         [](CKTV_Data& d) {
             auto mix = d.GetOutput(3).GetMix();
             mix[10] = 77;
             d.GetOutput(3).SetMixB(mix);
         },
         {{3, OutBlock::kMixItemB}}},
        {"limiter", [](CKTV_Data& d) { d.GetOutput(6).SetLimitRelease(2); }, {{6, OutBlock::kLimiterItem}}},
        {"name", [](CKTV_Data& d) { d.GetOutput(1).SetName("Sub"); }, {{1, OutBlock::kNameItem}}},
        {"name in Chinese", [](CKTV_Data& d) { d.GetOutput(4).SetName("低音"); }, {{4, OutBlock::kNameItem}}},
        {"one band on two channels",
         [](CKTV_Data& d) {
             d.GetOutput(0).GetBand(3).SetBandwidthCode(40);
             d.GetOutput(1).GetBand(3).SetBandwidthCode(40);
         },
         {{0, 3}, {1, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set on every case because the tracker only queues changes while online, as the offline
        // test below shows.
        g_nOnline = 1;
        const ProgramState before = ProgramState::Capture(*data);
        c.edit(*data);
        // Clears what the edit itself queued, so the next Drain holds only what the restore
        // queued.
        Drain();
        const ProgramState after = ProgramState::Capture(*data);
        // Guards against an edit that leaves the captured state unchanged, which would make the
        // empty-send checks below pass trivially.
        ASSERT_NE(after, before);

        const RestoreResult result = RestoreProgram(*data, before);
        // Differences in one item per channel stay with the tracker: no whole-channel block, and
        // items counts one per Sent entry, so the two-channel band case counts 2.
        EXPECT_TRUE(result.wholeChannels.empty());
        EXPECT_EQ(result.items, static_cast<int>(c.sent.size()));
        EXPECT_EQ(Drain(), c.sent);
        EXPECT_EQ(ProgramState::Capture(*data), before);
        // And forward again.
        RestoreProgram(*data, after);
        EXPECT_EQ(Drain(), c.sent);
        EXPECT_EQ(ProgramState::Capture(*data), after);
        if (c.name == "name in Chinese") {
            EXPECT_EQ(data->GetOutput(4).GetName(), "低音") << "restored in the unit's character set";
        }
        // Returning to before leaves data as the fixture loaded it, so every case's capture starts
        // from the same state.
        RestoreProgram(*data, before);
        Drain();
    }
}

TEST_F(ProgramRestoreTest, AChannelThatDiffersInSeveralItemsGoesAsOneBlock) {
    g_nOnline = 1;
    const ProgramState before = ProgramState::Capture(*data);
    CKTV_OutData& out = data->GetOutput(4);
    out.GetBand(2).SetGainCode(260);
    out.GetBand(9).SetGainCode(120);
    out.GetBand(20).SetFrequency(9000, true);
    out.SetDelay(100);
    // Channel 4 differs in four items (two band gains, a band frequency and the delay), while
    // channel 6 differs in one.
    data->GetOutput(6).GetBand(0).SetGainCode(230);  // one item: the change tracker's
    const ProgramState after = ProgramState::Capture(*data);
    Drain();
    RestoreProgram(*data, before);
    Drain();

    out.SetName(out.GetName());  // waiting for the tracker: the block carries it as well
    const RestoreResult result = RestoreProgram(*data, after);
    // The many-item channel goes into wholeChannels for a block packet, while channel 6's single
    // item is left to the tracker and counted in items.
    EXPECT_EQ(result.wholeChannels, std::vector<int>{4});
    EXPECT_EQ(result.items, 1);
    EXPECT_EQ(Drain(), (std::vector<Sent>{{6, 0}}));  // nothing of channel 4 is left to the tracker

    // Only the whole channels are turned into packets here; channel 6's item travels through the
    // tracker instead.
    const std::vector<SendData> packets = RestorePackets(*data, result);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].Length(), 312);  // one report
    EXPECT_EQ(packets[0].BlockType(), kBlockOutput);
    EXPECT_EQ(packets[0].Channel(), 4);
    const auto payload = packets[0].Payload();
    // A band's field sits at its index times OutBlock::kItemSize plus its offset within
    // BandLayout.
    EXPECT_EQ(GetWord(payload, 20 * OutBlock::kItemSize + BandLayout::kFreq), 9000);  // at once, not stepped
    EXPECT_EQ(GetWord(payload, OutBlock::kDelay), 100);
    // As this test and the next expect, the gain word is the code plus 400: code 120 gives 520
    // here, and code 260 gives 660 below.
    EXPECT_EQ(GetWord(payload, 9 * OutBlock::kItemSize + BandLayout::kGainWord), 520);
    // The band's record of what was sent follows the block as well.
    EXPECT_EQ(out.GetBand(20).GetSentFrequency(), 9000);
}

TEST_F(ProgramRestoreTest, StateHoldsWhatTheUserSetNotWhatIsOnTheWay) {
    g_nOnline = 1;
    CKTV_OutData& out = data->GetOutput(2);
    out.GetBand(4).SetGainCode(260);
    out.GetBand(10).SetFrequency(100, true);
    Drain();
    const ProgramState quiet = ProgramState::Capture(*data);
    // A large rise walks up an octave per command, and the EQ bypass hides the gains from the
    // unit: neither is what the user set.
    out.GetBand(10).SetFrequency(1000, true);
    out.SetBypassAll(1);
    const ProgramState moving = ProgramState::Capture(*data);
    // Channel returns the captured bytes of one output, and band 10's slice starts at 10 item
    // sizes and is BandLayout::kSize long.
    const auto band10 = moving.Channel(2).subspan(10 * OutBlock::kItemSize, BandLayout::kSize);
    EXPECT_EQ(GetWord(band10, BandLayout::kFreq), 1000);
    EXPECT_NE(out.GetBand(10).GetSentFrequency(), 1000);
    const auto band4 = moving.Channel(2).subspan(4 * OutBlock::kItemSize, BandLayout::kSize);
    EXPECT_EQ(GetWord(band4, BandLayout::kGainWord), 660);
    out.SetBypassAll(0);

    // Restored while offline: the record changes, nothing is marked.
    g_nOnline = 0;
    const RestoreResult offline = RestoreProgram(*data, quiet);
    // channels[2] reports that the record of channel 2 changed; items stays 0 and wholeChannels
    // stays empty because nothing was marked to send.
    EXPECT_TRUE(offline.channels[2]);
    EXPECT_EQ(offline.items, 0);
    EXPECT_TRUE(offline.wholeChannels.empty());
    EXPECT_EQ(out.GetBand(10).GetFrequency(), 100);
    g_nOnline = 1;
    // Even after going online, nothing from the offline restore is waiting in the tracker.
    EXPECT_TRUE(Drain().empty());
}

TEST_F(ProgramRestoreTest, LinksAreNotFollowedAndSpeakerTypesTravel) {
    g_nOnline = 1;
    const ProgramState before = ProgramState::Capture(*data);
    data->GetOutput(0).SetGain(30);
    SetSpeakerType(3, 9);
    const ProgramState after = ProgramState::Capture(*data);
    RestoreProgram(*data, before);
    Drain();

    // Outputs 0 and 1 linked now: restoring output 0's gain leaves output 1 alone.
    LinkGroups().SetGroup(1, LinkGroups().GetGroup(0));
    data->GetOutput(1).SetGain(50);
    Drain();
    // Output 1's gain in after is whatever it held at capture time, and the restore writes each
    // channel's own captured value rather than copying output 0's across the link.
    const RestoreResult result = RestoreProgram(*data, after);
    EXPECT_EQ(data->GetOutput(0).GetGain(), 30);
    EXPECT_EQ(data->GetOutput(1).GetGain(), 60);  // as `after` holds it, not output 0's value
    EXPECT_TRUE(result.speakerTypes);
    EXPECT_EQ(GetSpeakerType(3), 9);
    // The output gains went to the tracker, so the only packet is the system one for the speaker
    // types.
    const std::vector<SendData> packets = RestorePackets(*data, result);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].Channel(), kSysSpeakerTypes);
}

// Band numbers in names are one-based, so band index 6 is named band 7. A band whose frequency and
// gain both change is named by the band alone, and the same field changed on two channels gets one
// name. Unrelated fields on one channel become several changes.
TEST_F(ProgramRestoreTest, ActionsAreNamedAfterWhatTheyChanged) {
    struct Case {
        std::function<void(CKTV_Data&)> edit;
        std::string en;
        std::string zh;
    };
    const std::vector<Case> cases = {
        {[](CKTV_Data& d) { d.GetOutput(2).GetBand(6).SetGainCode(150); }, "band 7 gain", "频段7增益"},
        {[](CKTV_Data& d) { d.GetOutput(2).GetBand(0).SetFrequency(90, true); }, "band 1 frequency",
         "频段1频率"},
        {[](CKTV_Data& d) {  // a drag moves frequency and gain at once
             d.GetOutput(2).GetBand(30).SetFrequency(9000, true);
             d.GetOutput(2).GetBand(30).SetGainCode(260);
         },
         "band 31", "频段31"},
        {[](CKTV_Data& d) {  // a linked pair is one action with one name
             d.GetOutput(0).GetBand(4).SetBandwidthCode(60);
             d.GetOutput(1).GetBand(4).SetBandwidthCode(60);
         },
         "band 5 Q", "频段5Q值"},
        {[](CKTV_Data& d) { d.GetOutput(3).SetDelay(48); }, "delay", "延时"},
        {[](CKTV_Data& d) { d.GetOutput(3).SetPhase(1); }, "polarity", "相位"},
        {[](CKTV_Data& d) { d.GetOutput(5).GetLowPass().SetFrequency(3000, true); }, "low-pass", "低通"},
        {[](CKTV_Data& d) {
             auto mix = d.GetOutput(3).GetMix();
             mix[2] = 5;
             d.GetOutput(3).SetMixA(mix);
         },
         "mixer", "混音"},
        {[](CKTV_Data& d) {
             d.GetOutput(3).SetDelay(48);
             d.GetOutput(3).GetBand(2).SetGainCode(150);
         },
         "several changes", "多项更改"},
        {[](CKTV_Data&) { SetSpeakerType(2, 4); }, "speaker type", "扬声器类型"},
    };
    for (const Case& c : cases) {
        const ProgramState before = ProgramState::Capture(*data);
        c.edit(*data);
        const ActionName name = action_names::Of(before, ProgramState::Capture(*data));
        EXPECT_EQ(name.en, c.en);
        EXPECT_EQ(name.zh, c.zh);
        RestoreProgram(*data, before);
    }
}

}  // namespace
