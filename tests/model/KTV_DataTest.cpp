/*
 * CKTV_Data's change tracker turns pending edits into packets. Each NextChange call returns a
 * write for the highest-priority pending item, or a status-read poll when nothing waits, and the
 * sent bytes also land in the shared device image that ImageFixture provides. Edits are tracked
 * only while g_nOnline is set, except the master and aux volume flags. ApplyImage loads records
 * from an image and WriteAll writes them into it, while Next and Drain reduce packets to Command
 * values so whole sequences can be compared.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "ImageFixture.h"
#include "model/BlockLayout.h"
#include "model/CommandFrame.h"
#include "model/KTV_Data.h"
#include "model/LinkGroupTable.h"

namespace {

// What a packet asks the unit to do, enough to tell the tracker's answers apart.
struct Command {
    int blockType;
    int channel;
    int item;
    int word = -1;  // first payload word, where it matters (a band's or the high-pass' frequency)
    // The defaulted comparison includes word, so a Command read without its word matches only
    // expectations that leave word at -1.
    bool operator==(const Command&) const = default;
    friend void PrintTo(const Command& c, std::ostream* os) {
        *os << "{block " << c.blockType << ", ch " << c.channel << ", item " << c.item << ", word " << c.word
            << "}";
    }
};

// Marker blockType that Next returns for a status poll and that ends Drain.
constexpr int kPoll = -1;

class TrackerTest : public ImageFixture {
protected:
    void SetUp() override {
        ImageFixture::SetUp();
        data = std::make_unique<CKTV_Data>();
    }
    // The program is destroyed before the base teardown, so it is no longer alive while the
    // fixture's shared state is put back.
    void TearDown() override {
        data.reset();
        ImageFixture::TearDown();
    }

    // The next command; a status poll reads as {kPoll, ...}.
    Command Next(bool withWord = false) {
        const SendData packet = data->NextChange();
        if (packet.Class() == kClassRead && packet.BlockType() == kBlockSystem &&
            packet.Channel() == kSysStatusPoll) {
            return {kPoll, 0, 0};
        }
        Command command{packet.BlockType(), packet.Channel(), packet.Item()};
        if (withWord) {
            command.word = GetWord(packet.Payload(), 0);
        }
        return command;
    }

    std::vector<Command> Drain(bool withWord = false) {
        std::vector<Command> commands;
        // Reads until the first poll, so one call empties the queue. The cap of 101 commands ends
        // a queue that never runs dry instead of hanging the test.
        for (Command c = Next(withWord); c.blockType != kPoll; c = Next(withWord)) {
            commands.push_back(c);
            if (commands.size() > 100) {
                break;
            }
        }
        return commands;
    }

    std::unique_ptr<CKTV_Data> data;
};

// With nothing pending, every call gives the same 24-byte read of the status channel.
TEST_F(TrackerTest, NothingPendingGivesStatusPolls) {
    for (int i = 0; i < 3; ++i) {
        const SendData packet = data->NextChange();
        EXPECT_EQ(packet.Length(), 24);
        EXPECT_EQ(packet.Class(), kClassRead);
        EXPECT_EQ(packet.Channel(), kSysStatusPoll);
    }
}

// Offline, setters change values but raise nothing. Even after going online these old edits stay
// unsent, and only the later on/off edit reaches the unit, as basic item 31.
TEST_F(TrackerTest, EditsWhileOfflineAreNeverSent) {
    data->GetOutput(0).SetGain(30);
    data->GetOutput(1).GetBand(4).SetGainCode(250);
    data->GetOutput(2).SetName("Door");
    data->GetMusic(0).SetOn(0);
    EXPECT_TRUE(Drain().empty());
    // The read-back is applied before the program goes online: polls until the user edits again.
    data->ApplyImage(TheDeviceImage().Live(), 0);
    g_nOnline = 1;
    EXPECT_EQ(Drain(), std::vector<Command>{});
    data->GetOutput(1).SetOn(0);
    EXPECT_EQ(Drain(), (std::vector<Command>{{kBlockOutput, 1, 31}}));
}

// The volume flags go out even offline. Once online, the master write, with its 8-byte payload,
// overtakes the band edit made before it.
TEST_F(TrackerTest, VolumeFlagsComeFirstAndIgnoreTheOnlineFlag) {
    data->SetMasterVolumePending();
    data->SetAuxLevelsPending();
    EXPECT_EQ(Drain(),
              (std::vector<Command>{{kBlockSystem, kSysMaster, 0}, {kBlockSystem, kSysAuxLevels, 0}}));

    g_nOnline = 1;
    data->GetOutput(0).GetBand(3).SetGainCode(230);
    data->SetMasterVolumePending();
    const SendData master = data->NextChange();
    EXPECT_EQ(master.Channel(), kSysMaster);
    EXPECT_EQ(master.Class(), kClassWrite);
    EXPECT_EQ(master.PayloadLength(), 8);
    EXPECT_EQ(Drain(), (std::vector<Command>{{kBlockOutput, 0, 3}}));
}

// Microphone and effect edits produce no packets. Music 0 goes out as channel 2 of the music
// block, items 9 then 11, ahead of the output's basic item.
TEST_F(TrackerTest, MusicBasicAndGateItemsButNoMicrophoneOrEffect) {
    g_nOnline = 1;
    data->GetMic(0).SetOn(0);
    data->GetMic(0).SetGate(10);
    data->GetEffect().SetParam(0, 7);
    data->GetMusic(0).SetGate(50);
    data->GetMusic(0).SetOn(0);
    data->GetOutput(0).SetOn(0);
    EXPECT_EQ(Drain(),
              (std::vector<Command>{{kBlockMusic, 2, 9}, {kBlockMusic, 2, 11}, {kBlockOutput, 0, 31}}));
    EXPECT_EQ(TheDeviceImage().Live()[kImageMusicOffset + InBlock::kOn], 0);
    EXPECT_EQ(TheDeviceImage().Live()[kImageMusicOffset + InBlock::kGate], 50);
}

// For one output the order is name, basic, crossover, mix B, limiter and then the band, whatever
// order the setters ran in.
TEST_F(TrackerTest, AnOutputsItemsInPriorityOrder) {
    g_nOnline = 1;
    CKTV_OutData& out = data->GetOutput(4);
    out.GetBand(2).SetGainCode(210);
    out.SetLimitThreshold(200);
    CKTV_OutData::MixLevels mix{};
    mix[9] = 40;
    out.SetMixB(mix);
    out.GetLowPass().SetFrequency(15000, true);
    out.SetDelay(48);
    out.SetName("Door");
    const std::vector<Command> sent = Drain();
    ASSERT_GE(sent.size(), 5u);
    EXPECT_EQ(sent[0], (Command{kBlockOutput, 4, OutBlock::kNameItem}));
    EXPECT_EQ(sent[1], (Command{kBlockOutput, 4, OutBlock::kBasicItem}));
    EXPECT_EQ(sent[2], (Command{kBlockOutput, 4, OutBlock::kCrossoverItem}));
    EXPECT_EQ(sent.back(), (Command{kBlockOutput, 4, 2}));
    // The mix items come after the crossover and before the limiter.
    const auto position = [&sent](int item) {
        return std::find(sent.begin(), sent.end(), Command{kBlockOutput, 4, item}) - sent.begin();
    };
    EXPECT_LT(position(OutBlock::kCrossoverItem), position(OutBlock::kMixItemB));
    EXPECT_LT(position(OutBlock::kMixItemB), position(OutBlock::kLimiterItem));
    EXPECT_LT(position(OutBlock::kLimiterItem), position(2));
    // The name item carries the first six name characters.
    EXPECT_EQ(TheDeviceImage().Live()[OutputBlockOffset(4) + OutBlock::kName], 'D');
}

// Channels are scanned from output 0 upward, and within output 2 the name item (36) goes before
// the basic item (31).
TEST_F(TrackerTest, LowerChannelsFirstAndTheScanRestartsFromTheTop) {
    g_nOnline = 1;
    data->GetOutput(2).SetName("Rear");
    data->GetOutput(2).SetOn(1);
    data->GetOutput(0).GetBand(5).SetGainCode(240);
    EXPECT_EQ(Drain(),
              (std::vector<Command>{{kBlockOutput, 0, 5}, {kBlockOutput, 2, 36}, {kBlockOutput, 2, 31}}));

    // A band climbing in octaves on output 0 finishes before output 1 gets its turn, but a basic
    // edit of output 0 overtakes it.
    data->GetOutput(0).GetBand(7).SetFrequency(1000, true);  // 100 Hz -> 1000 Hz
    data->GetOutput(1).SetOn(1);
    // The first packet for band 7 carries one octave step, 200 Hz, not the 1000 Hz target.
    EXPECT_EQ(Next(true), (Command{kBlockOutput, 0, 7, 200}));
    data->GetOutput(0).SetOn(1);
    // A new basic edit on output 0 overtakes the unfinished climb, yet output 1's older basic edit
    // waits until the climb is done.
    EXPECT_EQ(Next(), (Command{kBlockOutput, 0, 31}));
    // Output 1's basic packet reads 1 because the on byte is the low byte of the payload's first
    // word.
    EXPECT_EQ(Drain(true), (std::vector<Command>{{kBlockOutput, 0, 7, 400},
                                                 {kBlockOutput, 0, 7, 800},
                                                 {kBlockOutput, 0, 7, 1000},
                                                 {kBlockOutput, 0, 7, 1000},
                                                 {kBlockOutput, 1, 31, 1}}));
}

// Each step doubles the sent frequency until doubling would pass the target: 100, 200, 400, 800,
// then 1000 because 1600 > 1000. The target is sent a second time before the band's changed mark
// clears.
TEST_F(TrackerTest, BandClimbsInOctavesAndIsSentOnceMoreAtItsTarget) {
    g_nOnline = 1;
    CFilter& band = data->GetOutput(0).GetBand(7);
    ASSERT_EQ(band.GetFrequency(), 100);
    band.SetFrequency(1000, true);
    EXPECT_EQ(Drain(true), (std::vector<Command>{{kBlockOutput, 0, 7, 200},
                                                 {kBlockOutput, 0, 7, 400},
                                                 {kBlockOutput, 0, 7, 800},
                                                 {kBlockOutput, 0, 7, 1000},
                                                 {kBlockOutput, 0, 7, 1000}}));
    EXPECT_EQ(band.GetChanged(), 0);

    // Less than an octave up, or down by less than half: once, already at the target.
    CFilter& other = data->GetOutput(3).GetBand(7);
    // 150 from 100 is under an octave and 90 from 150 is downward, so each goes out once, already
    // at its target.
    other.SetFrequency(150, true);
    EXPECT_EQ(Drain(true), (std::vector<Command>{{kBlockOutput, 3, 7, 150}}));
    other.SetFrequency(90, true);
    EXPECT_EQ(Drain(true), (std::vector<Command>{{kBlockOutput, 3, 7, 90}}));
}

// The crossover item always carries both frequencies. The high-pass climbs from 20 Hz as 40, 80
// and then 100 twice, while the untouched low-pass stays at 20000 in every packet.
TEST_F(TrackerTest, CrossoverItemCarriesBothAndOnlyTheMovedOneSteps) {
    g_nOnline = 1;
    CKTV_OutData& out = data->GetOutput(1);
    out.GetHighPass().SetFrequency(100, true);  // from 20 Hz
    std::vector<int> highPass;
    for (int i = 0; i < 10; ++i) {
        const SendData packet = data->NextChange();
        // The first read packet is the poll that ends the sequence, and the loop bound of 10 keeps
        // a runaway climb finite.
        if (packet.Class() == kClassRead) {
            break;
        }
        ASSERT_EQ(packet.Item(), OutBlock::kCrossoverItem);
        highPass.push_back(GetWord(packet.Payload(), XoverLayout::kHighPassFreq));
        EXPECT_EQ(GetWord(packet.Payload(), XoverLayout::kLowPassFreq), 20000);
    }
    EXPECT_EQ(highPass, (std::vector<int>{40, 80, 100, 100}));
}

// SetGroup(3, 2) puts output 3 in output 2's group, so a gain edit on 2 gives basic items for 2
// and then 3, with the gain word at payload byte 2. A band item, unlike the basic item, carries
// the link flag.
TEST_F(TrackerTest, LinkedOutputsCarryTheLinkFlag) {
    g_nOnline = 1;
    LinkGroups().SetGroup(3, 2);
    data->GetOutput(2).SetGain(40);  // propagates to output 3
    const SendData first = data->NextChange();
    const SendData second = data->NextChange();
    EXPECT_EQ((Command{first.BlockType(), first.Channel(), first.Item()}), (Command{kBlockOutput, 2, 31}));
    EXPECT_EQ((Command{second.BlockType(), second.Channel(), second.Item()}), (Command{kBlockOutput, 3, 31}));
    EXPECT_EQ(first.LinkFlag(), 0);  // the basic item never carries it
    EXPECT_EQ(GetWord(second.Payload(), 2), 40);
    data->GetOutput(2).GetBand(0).SetGainCode(220);
    EXPECT_EQ(data->NextChange().LinkFlag(), 1);
}

// ClearPending(0) drops the on, band, crossover, limiter and music edits. The master volume flag
// and output 7's name item 36 survive it.
TEST_F(TrackerTest, ClearPendingDropsEditsButNotTheVolumeFlagsOrAName) {
    g_nOnline = 1;
    data->GetOutput(6).SetOn(1);
    data->GetOutput(6).GetBand(9).SetGainCode(250);
    data->GetOutput(6).GetHighPass().SetFrequency(30, true);
    data->GetOutput(6).SetLimitAttack(20);
    data->GetMusic(0).SetOn(1);
    data->GetOutput(7).SetName("Sub");
    data->SetMasterVolumePending();
    data->ClearPending(0);
    EXPECT_EQ(Drain(), (std::vector<Command>{{kBlockSystem, kSysMaster, 0}, {kBlockOutput, 7, 36}}));
}

// ApplyImage: which records load, and the crossover clamp of outputs 0..5.
class ApplyImageTest : public TrackerTest {};

// Each case uses a fresh program and plants 99 in the first effect parameter. Only slots 0 and 6
// load it; the others keep the default.
TEST_F(ApplyImageTest, EffectRecordLoadsOnlyForSlotsZeroAndSix) {
    auto live = TheDeviceImage().Live();
    struct Case {
        int slot;
        bool loads;
    };
    for (const auto& c : std::vector<Case>{{-1, false}, {3, false}, {5, false}, {0, true}, {6, true}}) {
        data = std::make_unique<CKTV_Data>();
        live[kImageEffectOffset + EffectBlock::kParamOffsets[0]] = 99;
        data->ApplyImage(live, c.slot);
        EXPECT_EQ(data->GetEffect().GetParam(0), c.loads ? 99 : EffectBlock::kParamDefaults[0]) << c.slot;
        // The other records always load.
        EXPECT_EQ(data->GetOutput(6).GetBand(0).GetFrequency(), 31) << c.slot;
    }
}

// For outputs 0..5, ApplyImage clamps the high-pass word down to 20000 and the low-pass word up to
// 20, and writes the clamped words back into the image it was given. Outputs 6 and 7 are left as
// read.
TEST_F(ApplyImageTest, CrossoverWordsAreClampedForOutputsZeroToFive) {
    auto live = TheDeviceImage().Live();
    for (int c = 0; c < 8; ++c) {
        PutWord(live, OutputBlockOffset(c) + OutBlock::kCrossover + XoverLayout::kHighPassFreq, 30000);
        PutWord(live, OutputBlockOffset(c) + OutBlock::kCrossover + XoverLayout::kLowPassFreq, 10);
    }
    data->ApplyImage(live, 0);
    for (int c = 0; c < 8; ++c) {
        const bool clamped = c <= 5;
        const std::size_t at = OutputBlockOffset(c) + OutBlock::kCrossover;
        EXPECT_EQ(GetWord(live, at + XoverLayout::kHighPassFreq), clamped ? 20000 : 30000) << c;
        EXPECT_EQ(GetWord(live, at + XoverLayout::kLowPassFreq), clamped ? 20 : 10) << c;
        EXPECT_EQ(data->GetOutput(c).GetHighPass().GetFrequency(), clamped ? 20000 : 30000) << c;
        EXPECT_EQ(data->GetOutput(c).GetLowPass().GetFrequency(), clamped ? 20 : 10) << c;
    }
}

// WriteAll puts every record into the device image, and a fresh program that loads that image gets
// the same values back.
TEST_F(ApplyImageTest, WriteAllThenApplyImageKeepsTheRecords) {
    CKTV_OutData& out = data->GetOutput(2);
    out.SetGain(33);
    out.SetDelay(123);
    out.SetName("Left");
    out.GetBand(12).SetGainCode(150);
    out.GetHighPass().SetFrequency(120, true);
    data->GetMusic(0).SetGain(70);
    data->WriteAll();
    CKTV_Data copy;  // defaults, then loaded from the image
    copy.ApplyImage(TheDeviceImage().Live(), 0);
    EXPECT_EQ(copy.GetOutput(2).GetGain(), 33);
    EXPECT_EQ(copy.GetOutput(2).GetDelay(), 123);
    EXPECT_EQ(copy.GetOutput(2).GetName(), "Left");
    EXPECT_EQ(copy.GetOutput(2).GetBand(12).GetGainCode(), 150);
    EXPECT_EQ(copy.GetOutput(2).GetHighPass().GetFrequency(), 120);
    EXPECT_EQ(copy.GetMusic(0).GetGain(), 70);
}

}  // namespace

namespace {

// The user interface edits while the worker scans and the unit's replies arrive: every edit still
// reaches the image, the last value wins, and nothing tears (run under ThreadSanitizer too).
TEST_F(TrackerTest, EditsDuringScansAreNeverLost) {
    g_nOnline = 1;
    std::atomic<bool> editing{true};
    std::thread worker([this, &editing] {
        // The worker answers every packet with a status-poll reply, the way the unit would, so
        // replies race the edits too.
        const std::vector<std::uint8_t> poll =
            Reply(0, kBlockSystem, kSysStatusPoll, 0, {60, 1, 0, 0, 0, 0, 0, 0});
        while (editing.load()) {
            const SendData packet = data->NextChange();
            EXPECT_FALSE(packet.Empty());
            TheDeviceImage().ApplyReply(poll);
        }
    });
    // Each pass edits an output gain, a band of output 3, output 5's high-pass and the master
    // flag, so these pending items keep changing under the worker.
    for (int i = 1; i <= 2000; ++i) {
        data->GetOutput(i % 8).SetGain(static_cast<std::int16_t>(i % 61));
        data->GetOutput(3).GetBand(i % 31).SetGainCode(i % 401);
        data->GetOutput(5).GetHighPass().SetFrequency(20 + i % 2000, true);
        data->SetMasterVolumePending();
    }
    editing = false;
    worker.join();
    // Flushes what the worker left pending, including unfinished climbs, so the image holds the
    // final values.
    Drain();
    const auto live = TheDeviceImage().Live();
    for (int c = 0; c < 8; ++c) {
        // For c = 3, 2000 - (1997 % 8) = 1995, and 1995 % 8 = 3. For c = 0 the last i is 2000,
        // which gives gain 2000 % 61 = 48.
        const int last = 2000 - ((2000 - c) % 8);  // the last i with i % 8 == c
        EXPECT_EQ(GetWord(live, OutputBlockOffset(c) + OutBlock::kGain), last % 61) << c;
    }
    // The last high-pass target is 20 + 2000 % 2000 = 20 Hz, read from the first word of the
    // crossover record.
    EXPECT_EQ(GetWord(live, OutputBlockOffset(5) + OutBlock::kCrossover), 20 + 2000 % 2000);
    // The last band edit is band 2000 % 31 = 16 with code 2000 % 401 = 396. Bands take 8 bytes
    // each with the gain word at offset 2, so that word holds 396 + 400 = 796.
    EXPECT_EQ(GetWord(live, OutputBlockOffset(3) + 8 * (2000 % 31) + 2), 2000 % 401 + 400);
}

}  // namespace
