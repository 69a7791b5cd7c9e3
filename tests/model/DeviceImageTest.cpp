/*
 * Tests CDeviceImage, which ApplyReply fills from reply frames: the factory defaults of the live
 * image, stored slots and system area, where each block type lands, which PostedEvent messages
 * reach the fixture's sink, the status-poll hold-off, and that malformed frames are refused with
 * nothing changed. Frames come from the fixture's Reply(slot, block, channel, marker, payload).
 * Snapshot copies every area so a test can show that only the expected bytes moved, and cases
 * needing a fresh image run TearDown then SetUp.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <string>
#include <vector>

#include "ImageFixture.h"
#include "model/BlockLayout.h"
#include "model/DeviceImage.h"
#include "model/PostedEvents.h"

namespace {

using DeviceImageTest = ImageFixture;

// Reads a stored word through GetWord; values such as 600 and 20000 are read this way, so a word
// spans more than one byte.
int Word(std::span<const std::uint8_t> bytes, std::size_t at) {
    return GetWord(bytes, at);
}

// Bytes seed, seed + 1, and so on, wrapping past 255, so a payload copied to a wrong offset shows
// up.
std::vector<std::uint8_t> Pattern(std::size_t size, std::uint8_t seed) {
    std::vector<std::uint8_t> bytes(size);
    std::iota(bytes.begin(), bytes.end(), seed);
    return bytes;
}

// A copy of everything the image holds, to prove that a refused reply changed nothing.
struct Snapshot {
    // Copies the live image, stored slots 1..kPresetSlots, every effect preset and six system
    // fields in a fixed order, so operator== compares them all at once; presetRecords is not among
    // the copied fields.
    explicit Snapshot(CDeviceImage& image) {
        live.assign(image.Live().begin(), image.Live().end());
        for (int slot = 1; slot <= kPresetSlots; ++slot) {
            store.insert(store.end(), image.Store(slot).begin(), image.Store(slot).end());
        }
        for (int n = kFirstEffectPreset; n < kFirstEffectPreset + kEffectPresets; ++n) {
            effects.insert(effects.end(), image.EffectPreset(n).begin(), image.EffectPreset(n).end());
        }
        const SystemArea& s = image.System();
        system.insert(system.end(), s.master.begin(), s.master.end());
        system.insert(system.end(), s.speakerTypes.begin(), s.speakerTypes.end());
        system.insert(system.end(), s.auxLevels.begin(), s.auxLevels.end());
        system.insert(system.end(), s.sourceVolume.begin(), s.sourceVolume.end());
        system.insert(system.end(), s.identity.begin(), s.identity.end());
        system.insert(system.end(), s.panelSettings.begin(), s.panelSettings.end());
    }
    bool operator==(const Snapshot&) const = default;
    std::vector<std::uint8_t> live, store, effects, system;
};

TEST_F(DeviceImageTest, DefaultOutputBlocksHoldTheFactoryTuning) {
    auto live = TheDeviceImage().Live();
    for (int c = 0; c < kImageOutputs; ++c) {
        SCOPED_TRACE(c);
        const auto block = live.subspan(OutputBlockOffset(c), kImageOutputBlockSize);
        // Channel 6 starts with its own first band, 31 Hz with bandwidth code 27; the others start
        // at 20 Hz with code 15 (0.2 octaves).
        const int firstBandHz = c == 6 ? 31 : 20;
        EXPECT_EQ(Word(block, 0), firstBandHz);
        EXPECT_EQ(Word(block, 4), c == 6 ? 27 : 15);
        EXPECT_EQ(Word(block, 8 * 15), 631);  // channel 6 keeps the common list from band 15 on
        EXPECT_EQ(Word(block, 8 * 14 + 4), c == 6 ? 27 : 15);
        EXPECT_EQ(Word(block, 8 * 15 + 4), 15);
        EXPECT_EQ(Word(block, 8 * 25), 6299);
        EXPECT_EQ(Word(block, 8 * 30), 20000);
        // Each band is 8 bytes: frequency word at 0, gain word at 2, bandwidth word at 4 and two
        // zero bytes; 600 is the 0 dB gain word, code 200 plus the offset 400.
        for (int band = 0; band < 31; ++band) {
            EXPECT_EQ(Word(block, 8 * band + 2), 600);
            EXPECT_EQ(block[8 * band + 6], 0);
            EXPECT_EQ(block[8 * band + 7], 0);
        }
        // These fields follow the 31 bands, which end at 8 * 31 = 248.
        EXPECT_EQ(block[248], 1);
        EXPECT_EQ(Word(block, 250), 60);
        EXPECT_EQ(Word(block, 256), 20);
        EXPECT_EQ(block[258], 2);
        EXPECT_EQ(block[259], 2);
        EXPECT_EQ(Word(block, 260), 20000);
        EXPECT_EQ(block[262], 2);
        EXPECT_EQ(block[263], 2);
        EXPECT_EQ((std::array{block[280], block[281], block[282], block[283]}),
                  (std::array<std::uint8_t, 4>{104, 1, 106, 5}));
        // Seven blanks then a zero at 295.
        EXPECT_TRUE(std::all_of(block.begin() + 288, block.begin() + 295, [](auto b) { return b == ' '; }));
        EXPECT_EQ(block[295], 0);
        EXPECT_EQ(block[296], 0);
        EXPECT_EQ(block[297], 0);
    }
    // Channel 6's first 15 bands use its own frequency list; from band 15 on it shares the common
    // list checked above.
    const auto out6 = live.subspan(OutputBlockOffset(6), kImageOutputBlockSize);
    const std::array<int, 15> channel6 = {31,   63,   125,  200,  300,   500,   1000, 2000,
                                          3000, 5000, 6300, 8000, 10000, 15000, 20000};
    for (int band = 0; band < 15; ++band) {
        EXPECT_EQ(Word(out6, 8 * band), channel6[static_cast<std::size_t>(band)]);
    }

    // Mix routing: inputs 0..3 to outputs 0..3, again 0, 1 to 4, 5; half of 0 and 1 to 6 and 7.
    const std::array<std::array<int, 12>, 8> mix = {
        {{100}, {0, 100}, {0, 0, 100}, {0, 0, 0, 100}, {100}, {0, 100}, {50, 50}, {50, 50}}};
    // Each output block holds 12 input levels from offset 264; entries the table leaves out are
    // zero.
    for (int c = 0; c < kImageOutputs; ++c) {
        for (int input = 0; input < 12; ++input) {
            EXPECT_EQ(live[OutputBlockOffset(c) + 264 + static_cast<std::size_t>(input)],
                      mix[static_cast<std::size_t>(c)][static_cast<std::size_t>(input)])
                << "output " << c << " input " << input;
        }
    }
}

TEST_F(DeviceImageTest, DefaultInputsEffectStoreAndSystemArea) {
    CDeviceImage& image = TheDeviceImage();
    auto live = image.Live();
    // Microphone and music blocks each begin with 9 bands at 1000 Hz, gain word 600 and bandwidth
    // word 0.
    for (std::size_t offset : {kImageMicOffset, kImageMusicOffset}) {
        for (std::size_t band = 0; band < 9; ++band) {
            EXPECT_EQ(Word(live, offset + 8 * band), 1000);
            EXPECT_EQ(Word(live, offset + 8 * band + 2), 600);
            EXPECT_EQ(Word(live, offset + 8 * band + 4), 0);
        }
    }
    for (std::size_t band = 0; band < 8; ++band) {
        EXPECT_EQ(Word(live, kImageEffectOffset + 8 * band), 1000);
        EXPECT_EQ(Word(live, kImageEffectOffset + 8 * band + 2), 600);
    }
    // Each stored slot begins with a 16-byte name of 15 blanks and a zero, followed by 16 blanks.
    for (int slot : {1, 6, 20}) {
        const auto stored = image.Store(slot);
        EXPECT_EQ(std::string(stored.begin(), stored.begin() + 16), std::string(15, ' ') + '\0');
        EXPECT_EQ(std::string(stored.begin() + 16, stored.begin() + 32), std::string(16, ' '));
    }
    const SystemArea& system = image.System();
    // Defaults: master volume 60, switched on, source 0; seven speaker types, then zeros.
    EXPECT_EQ(image.MasterVolume(), 60);
    EXPECT_EQ(system.master[SystemArea::kMasterOn], 1);
    EXPECT_EQ(system.master[SystemArea::kMasterSource], 0);
    EXPECT_EQ((std::vector<int>(system.speakerTypes.begin(), system.speakerTypes.end())),
              (std::vector<int>{1, 7, 5, 11, 15, 18, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Three aux level words of 200, which is the 0 dB gain code.
    EXPECT_EQ(Word(system.auxLevels, 0), 200);
    EXPECT_EQ(Word(system.auxLevels, 2), 200);
    EXPECT_EQ(Word(system.auxLevels, 4), 200);
    EXPECT_EQ((std::vector<int>(system.sourceVolume.begin(), system.sourceVolume.end())),
              (std::vector<int>{50, 50, 50, 50, 50, 0, 0, 0}));
    EXPECT_TRUE(
        std::all_of(system.presetRecords.begin(), system.presetRecords.end(), [](auto b) { return b == 0; }));
}

// Where a block reply lands and what it posts.
struct BlockRoute {
    int blockType;
    int channel;
    int slot;
    int marker;
    int storeSlot;       // 0 = live image
    std::size_t offset;  // in the chosen image
    std::vector<PostedEvent> posted;
};

TEST_F(DeviceImageTest, BlockRepliesLandInTheLiveImageOrTheirStoredSlot) {
    // With marker 0xAB a nonzero slot goes to that stored slot; with marker 0 or slot 0 the reply
    // lands in the live image. Output blocks sit at 408 + channel * 298. Output 7 landing live
    // posts ReadBackDone with the slot, stored slot 6 posts SlotsReadDone, and an effect reply for
    // slot 25 without the marker posts EffectRecord.
    const std::vector<BlockRoute> routes = {
        {kBlockMic, 0, 0, 0xAB, 0, 184, {}},
        {kBlockMic, 0, 3, 0xAB, 3, 184, {}},
        {kBlockMic, 0, 3, 0, 0, 184, {}},
        {kBlockMusic, 2, 0, 0, 0, 296, {}},
        {kBlockMusic, 2, 6, 0xAB, 6, 296, {}},
        {kBlockOutput, 0, 0, 0xAB, 0, 408, {}},
        {kBlockOutput, 5, 2, 0xAB, 2, 408 + 5 * 298, {}},
        {kBlockOutput, 7, 0, 0xAB, 0, 408 + 7 * 298, {posted::ReadBackDone{0}}},
        {kBlockOutput, 7, 0, 0, 0, 408 + 7 * 298, {posted::ReadBackDone{0}}},
        {kBlockOutput, 7, 4, 0, 0, 408 + 7 * 298, {posted::ReadBackDone{4}}},
        {kBlockOutput, 7, 3, 0xAB, 3, 408 + 7 * 298, {}},
        {kBlockOutput, 7, 6, 0xAB, 6, 408 + 7 * 298, {posted::SlotsReadDone{}}},
        {kBlockOutput, 7, 20, 0xAB, 20, 408 + 7 * 298, {}},
        {kBlockEffect, 0, 0, 0xAB, 0, 32, {}},
        {kBlockEffect, 0, 5, 0xAB, 5, 32, {}},
        {kBlockEffect, 0, 5, 0, 0, 32, {}},
        {kBlockEffect, 0, 25, 0, 0, 32, {posted::EffectRecord{25}}},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(testing::Message() << "block " << route.blockType << " channel " << route.channel
                                        << " slot " << route.slot << " marker " << route.marker);
        // Rebuilds the fixture so every route starts from the factory defaults.
        TearDown();
        SetUp();
        sink.messages.clear();
        const Snapshot before(TheDeviceImage());
        // Payload sizes: 296 for output blocks, 96 for the effect block, 112 for microphone and
        // music.
        const std::size_t length = route.blockType == kBlockOutput   ? 296
                                   : route.blockType == kBlockEffect ? 96
                                                                     : 112;
        // The seed depends on the slot, so payloads for different slots differ.
        const auto payload = Pattern(length, static_cast<std::uint8_t>(route.slot + 7));
        ASSERT_TRUE(TheDeviceImage().ApplyReply(
            Reply(route.slot, route.blockType, route.channel, route.marker, payload)));

        auto target =
            route.storeSlot == 0 ? TheDeviceImage().Live() : TheDeviceImage().Store(route.storeSlot);
        EXPECT_TRUE(std::equal(payload.begin(), payload.end(),
                               target.begin() + static_cast<std::ptrdiff_t>(route.offset)));
        EXPECT_EQ(sink.messages, route.posted);
        // Nothing else moved: put the old bytes back and compare everything.
        std::copy(before.live.begin(), before.live.end(), TheDeviceImage().Live().begin());
        if (route.storeSlot != 0) {
            auto stored = TheDeviceImage().Store(route.storeSlot);
            const auto old =
                before.store.begin() + (route.storeSlot - 1) * static_cast<std::ptrdiff_t>(kImageSize);
            std::copy(old, old + static_cast<std::ptrdiff_t>(kImageSize), stored.begin());
        }
        EXPECT_TRUE(Snapshot(TheDeviceImage()) == before);
    }
}

TEST_F(DeviceImageTest, MarkedEffectRecordsFillThePresetTable) {
    const auto payload = Pattern(96, 1);
    // Numbers 21..40 with the marker fill the effect preset table: each record holds the payload
    // from byte 16 with a zero at byte 15, and one EffectPresetsDone{40} is posted for the whole
    // run.
    for (int number = 21; number <= 40; ++number) {
        ASSERT_TRUE(TheDeviceImage().ApplyReply(Reply(number, kBlockEffect, 0, 0xAB, payload)));
        const auto record = TheDeviceImage().EffectPreset(number);
        EXPECT_TRUE(std::equal(payload.begin(), payload.end(), record.begin() + 16)) << number;
        EXPECT_EQ(record[15], 0);
    }
    EXPECT_EQ(sink.messages, (std::vector<PostedEvent>{posted::EffectPresetsDone{40}}));
}

TEST_F(DeviceImageTest, SystemItemsFillTheSystemArea) {
    CDeviceImage& image = TheDeviceImage();
    // Payload bytes 0, 2 and 4 become the source, volume and gate.
    ASSERT_TRUE(image.ApplyReply(Reply(0, kBlockSystem, kSysMaster, 0, {3, 0, 42, 0, 7, 0, 0, 0})));
    ASSERT_TRUE(image.ApplyReply(Reply(0, kBlockSystem, kSysSpeakerTypes, 0, Pattern(16, 1))));
    ASSERT_TRUE(image.ApplyReply(Reply(0, kBlockSystem, kSysAuxLevels, 0, {100, 0, 150, 0, 250, 0, 0, 0})));
    ASSERT_TRUE(image.ApplyReply(Reply(0, kBlockSystem, kSysSourceVolume, 0, {10, 20, 30, 40, 50, 0, 0, 0})));
    // The first four system items post nothing; only panel settings and identity post, in that
    // order.
    EXPECT_TRUE(sink.messages.empty());
    ASSERT_TRUE(image.ApplyReply(Reply(0, kBlockSystem, kSysPanelSettings, 0, {1, 2, 3, 0, 0, 0, 0, 0})));
    const std::string identity = "DSP-K720T-EQ-V1.2";
    ASSERT_TRUE(
        image.ApplyReply(Reply(0, kBlockSystem, kSysIdentity, 0, {identity.begin(), identity.end()})));

    const SystemArea& system = image.System();
    EXPECT_EQ(image.MasterVolume(), 42);
    EXPECT_EQ(system.master[SystemArea::kMasterSource], 3);
    EXPECT_EQ(system.master[SystemArea::kMasterOn], 0);
    EXPECT_EQ(system.master[SystemArea::kMasterGate], 7);
    EXPECT_EQ(system.speakerTypes[15], 16);
    EXPECT_EQ(GetWord(system.auxLevels, 4), 250);
    EXPECT_EQ(system.sourceVolume[2], 30);
    EXPECT_EQ(system.panelSettings[2], 3);
    EXPECT_EQ(std::string(system.identity.begin(), system.identity.begin() + 17), identity);
    EXPECT_EQ(sink.messages, (std::vector<PostedEvent>{posted::PanelSettings{}, posted::DeviceIdentity{}}));
}

TEST_F(DeviceImageTest, SlotNameKeepsThirteenCharactersAndTwoBlanks) {
    const std::string name = "ABCDEFGHIJKLMNO";
    std::vector<std::uint8_t> payload(name.begin(), name.end());
    payload.push_back(0);
    // The 16-byte name lands in the live image for slot 0 and in stored slot 4 for slot 4, keeping
    // 13 characters plus two blanks; slot 3 stays blank.
    ASSERT_TRUE(TheDeviceImage().ApplyReply(Reply(0, kBlockSystem, kSysSlotName, 0, payload)));
    ASSERT_TRUE(TheDeviceImage().ApplyReply(Reply(4, kBlockSystem, kSysSlotName, 0, payload)));
    const auto live = TheDeviceImage().Live();
    const auto slot4 = TheDeviceImage().Store(4);
    EXPECT_EQ(std::string(live.begin(), live.begin() + 15), "ABCDEFGHIJKLM  ");
    EXPECT_EQ(std::string(slot4.begin(), slot4.begin() + 16), std::string("ABCDEFGHIJKLM  ") + '\0');
    EXPECT_EQ(TheDeviceImage().Store(3)[0], ' ');
    // Posted, not sent: the worker never waits for the user interface.
    EXPECT_EQ(sink.messages, (std::vector<PostedEvent>{posted::SlotName{}, posted::SlotName{}}));
}

TEST_F(DeviceImageTest, StatusPollIsTrustedFromTheFifteenthReplyOn) {
    CDeviceImage& image = TheDeviceImage();
    const auto poll = [](int volume, int on, int source) {
        return Reply(0, kBlockSystem, kSysStatusPoll, 0,
                     {static_cast<std::uint8_t>(volume), static_cast<std::uint8_t>(on),
                      static_cast<std::uint8_t>(source), 0, 0, 0, 0, 0});
    };
    // The first 14 poll replies change nothing and post nothing; the 15th posts the unit volume.
    for (int i = 1; i <= 14; ++i) {
        ASSERT_TRUE(image.ApplyReply(poll(30, 1, 0)));
    }
    EXPECT_TRUE(sink.messages.empty());
    ASSERT_TRUE(image.ApplyReply(poll(30, 1, 0)));
    EXPECT_EQ(sink.messages, (std::vector<PostedEvent>{posted::UnitVolume{30}}));

    // One message per reply, source first, then volume, then the master switch; equal: none.
    const std::vector<std::pair<std::vector<std::uint8_t>, std::vector<PostedEvent>>> cases = {
        {poll(30, 0, 2), {posted::UnitSource{2}}},
        {poll(30, 0, 0), {posted::UnitVolume{30}}},
        {poll(60, 0, 0), {posted::UnitMasterOn{0}}},
        {poll(60, 1, 0), {}},
    };
    for (const auto& [frame, expected] : cases) {
        sink.messages.clear();
        ASSERT_TRUE(image.ApplyReply(frame));
        EXPECT_EQ(sink.messages, expected);
    }

    // The master fader moved: the next 14 replies are ignored again.
    image.ResetPollHoldOff();
    sink.messages.clear();
    for (int i = 1; i <= 14; ++i) {
        ASSERT_TRUE(image.ApplyReply(poll(10, 1, 0)));
    }
    EXPECT_TRUE(sink.messages.empty());
    ASSERT_TRUE(image.ApplyReply(poll(10, 1, 0)));
    EXPECT_EQ(sink.messages, (std::vector<PostedEvent>{posted::UnitVolume{10}}));
}

TEST_F(DeviceImageTest, GarbledRepliesChangeNothing) {
    CDeviceImage& image = TheDeviceImage();
    const Snapshot before(image);
    auto shortFrame = Reply(0, kBlockOutput, 7, 0, Pattern(296, 9));
    // Cut to 200 bytes, the frame declares more payload than it carries.
    shortFrame.resize(200);  // declared length beyond the frame
    const std::vector<std::vector<std::uint8_t>> frames = {
        {},
        {0xA3, 102, 1, 0},
        shortFrame,
        Reply(0, kBlockOutput, 7, 0, Pattern(299, 1)),      // longer than an output block
        Reply(0, kBlockOutput, 8, 0, Pattern(296, 1)),      // no output 8
        Reply(21, kBlockOutput, 7, 0xAB, Pattern(296, 1)),  // no stored slot 21
        Reply(0, kBlockMic, 1, 0, Pattern(112, 1)),         // only microphone 0 exists
        Reply(0, kBlockMusic, 3, 0, Pattern(112, 1)),       // only music 2 exists
        Reply(0, kBlockEffect, 0, 0, Pattern(153, 1)),
        Reply(41, kBlockEffect, 0, 0xAB, Pattern(96, 1)),
        Reply(0, kBlockSystem, kSysMaster, 0, Pattern(9, 1)),
        Reply(0, kBlockSystem, kSysIdentity, 0, Pattern(10, 1)),
        Reply(0, kBlockSystem, kSysSlotName, 0, Pattern(12, 1)),
        Reply(0, kBlockSystem, kSysStatusPoll, 0, {1, 2}),
        Reply(0, kBlockSystem, 99, 0, Pattern(8, 1)),
        Reply(0, 5, 0, 0, Pattern(8, 1)),
    };
    for (const auto& frame : frames) {
        EXPECT_FALSE(image.ApplyReply(frame)) << "frame of " << frame.size() << " bytes";
    }
    // After every refusal the whole image is unchanged and nothing was posted.
    EXPECT_TRUE(Snapshot(image) == before);
    EXPECT_TRUE(sink.messages.empty());
}

}  // namespace
