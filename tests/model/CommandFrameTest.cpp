/*
 * Tests the builders that turn parts of the device image into command frames: single 8-byte items
 * of a block, whole blocks from the live image or a stored slot, read requests, and writes and
 * reads of the system area. Each test fills the image through the ImageFixture accessors, builds a
 * frame and compares its bytes with the image or with an exact expected frame, while
 * ExpectWellFormed checks the framing that every builder shares. Output items also carry a link
 * flag taken from the link-group table, and places outside the image give an empty packet.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "ImageFixture.h"
#include "model/BlockLayout.h"
#include "model/CommandFrame.h"
#include "model/DeviceImage.h"
#include "model/LinkGroupTable.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the whole frame, header and trailer included.
Bytes FrameOf(const SendData& packet) {
    return Bytes(packet.Data().begin(), packet.Data().end());
}

// Every frame the builders make has the fixed sync, a correct XOR check and the end byte.
void ExpectWellFormed(const SendData& packet) {
    const Bytes frame = FrameOf(packet);
    ASSERT_GE(frame.size(), kFrameOverhead);
    // Length() in the other tests is the payload plus 16, for example 24 for an 8-byte item.
    EXPECT_EQ(frame.size(), packet.PayloadLength() + kFrameOverhead);
    EXPECT_EQ((Bytes(frame.begin(), frame.begin() + 4)), (Bytes{0xA2, 0xA2, 0xA2, 0xA3}));
    EXPECT_EQ(frame[5], 1);
    EXPECT_EQ(frame[11], 0);
    std::uint8_t check = 0;
    // The XOR runs from byte 4, just after the sync, up to the byte before the check byte; zero
    // bytes leave it unchanged, so only the non-zero header and payload bytes decide it.
    for (std::size_t i = 4; i + 2 < frame.size(); ++i) {
        check ^= frame[i];
    }
    EXPECT_EQ(frame[frame.size() - 2], check);
    EXPECT_EQ(frame.back(), 0xAA);
    // Every other packet field starts at 0: the caller sets what it needs.
    EXPECT_EQ(packet.m_nRetryCount + packet.m_nProgressIndex + packet.m_bEndsSequenceA +
                  packet.m_bEndsSequenceB + packet.m_nPosition + packet.m_nStepCode +
                  packet.m_bEndsOnAnyReply,
              0);
}

class CommandFrameTest : public ImageFixture {
protected:
    // Writes through this span change the image the builders read.
    std::span<std::uint8_t> OutputBlock(int channel) {
        return TheDeviceImage().Live().subspan(OutputBlockOffset(channel), kImageOutputBlockSize);
    }
};

TEST_F(CommandFrameTest, BandItemOfOutputZero) {
    // Band 17 at 1000 Hz, 0 dB, bandwidth code 15, slope 0, kind 0.
    const Bytes band = {0xE8, 0x03, 0x58, 0x02, 0x0F, 0x00, 0x00, 0x00};
    // Item n of an output block is the 8 bytes at 8*n, so band 17 starts at byte 136.
    std::copy(band.begin(), band.end(), OutputBlock(0).begin() + 8 * 17);
    const SendData packet = BuildItemWrite(kBlockOutput, 0, 17);
    ExpectWellFormed(packet);
    // The item's 8 bytes follow the header unchanged, and the frame ends with the check byte and
    // 0xAA.
    EXPECT_EQ(FrameOf(packet),
              (Bytes{0xA2, 0xA2, 0xA2, 0xA3, 0xB3, 0x01, 0x00, 0x03, 0x00, 0x11, 0x00, 0x00,
                     0x08, 0x00, 0xE8, 0x03, 0x58, 0x02, 0x0F, 0x00, 0x00, 0x00, 0x16, 0xAA}));
}

TEST_F(CommandFrameTest, StatusPoll) {
    const Bytes expected = {0xA2, 0xA2, 0xA2, 0xA3, 0xB4, 0x01, 0x00, 0x04, 0x03, 0x00, 0x00, 0x00,
                            0x08, 0x00, 0,    0,    0,    0,    0,    0,    0,    0,    0xBA, 0xAA};
    // Item 0 of the status-poll block and BuildStatusPoll must give one and the same frame.
    EXPECT_EQ(FrameOf(BuildItemWrite(kBlockStatusPoll, 0, 0)), expected);
    EXPECT_EQ(FrameOf(BuildStatusPoll()), expected);
}

TEST_F(CommandFrameTest, LinkFlagFollowsTheOutputsGroup) {
    LinkGroups().SetGroup(3, 2);  // outputs 2 and 3 linked
    struct Case {
        int channel;
        int item;
        int linkFlag;
    };
    // Within the linked pair, bands 0, 17 and 30, the crossover item and mix item A carry the
    // flag, while the basic, mix B, limiter and name items do not; output 1, which shares no group
    // here, never does.
    const std::vector<Case> cases = {
        {2, 17, 1},
        {2, 0, 1},
        {2, 30, 1},
        {2, OutBlock::kBasicItem, 0},
        {2, OutBlock::kCrossoverItem, 1},
        {2, OutBlock::kMixItemA, 1},
        {2, OutBlock::kMixItemB, 0},
        {2, OutBlock::kLimiterItem, 0},
        {2, OutBlock::kNameItem, 0},
        {3, 5, 1},
        {1, 17, 0},
        {1, OutBlock::kCrossoverItem, 0},
    };
    for (const auto& c : cases) {
        const SendData packet = BuildItemWrite(kBlockOutput, c.channel, c.item);
        ExpectWellFormed(packet);
        EXPECT_EQ(packet.LinkFlag(), c.linkFlag) << "output " << c.channel << " item " << c.item;
        EXPECT_EQ(packet.Item(), c.item);
    }
    // Whole-block writes set the flag for linked output 2 and not for output 4.
    EXPECT_EQ(BuildBlockWrite(0, kBlockOutput, 2, true).LinkFlag(), 1);
    EXPECT_EQ(BuildBlockWrite(0, kBlockOutput, 4, true).LinkFlag(), 0);
    // Input items never carry it.
    EXPECT_EQ(BuildItemWrite(kBlockMusic, 2, 1).LinkFlag(), 0);
}

TEST_F(CommandFrameTest, ItemsCarryTheirBytesOfTheBlock) {
    auto block = OutputBlock(5);
    // Numbers the block bytes 1, 2, 3 and so on, so any wrong offset shows in the payload.
    std::iota(block.begin(), block.end(), std::uint8_t{1});
    // Every item from 0 to the name item is one 24-byte frame holding the 8 bytes at 8*item.
    for (int item = 0; item <= OutBlock::kNameItem; ++item) {
        const SendData packet = BuildItemWrite(kBlockOutput, 5, item);
        ExpectWellFormed(packet);
        ASSERT_EQ(packet.Length(), 24);
        const auto payload = packet.Payload();
        EXPECT_TRUE(std::equal(payload.begin(), payload.end(), block.begin() + 8 * item)) << item;
    }
    // The name item: bytes 288..295, so only the first six name characters (290..295) travel.
    const SendData name = BuildItemWrite(kBlockOutput, 5, OutBlock::kNameItem);
    EXPECT_EQ(name.Payload()[2], block[290]);
    EXPECT_EQ(name.Payload()[7], block[295]);

    // Input items: microphone channel 0 and music channel 2 (block 0 of the music area).
    auto live = TheDeviceImage().Live();
    // Numbers everything from kImageMicOffset up to kImageOutputOffset from 0, which takes in the
    // music area too.
    std::iota(live.begin() + kImageMicOffset, live.begin() + kImageOutputOffset, std::uint8_t{0});
    const SendData mic = BuildItemWrite(kBlockMic, 0, InBlock::kBasicItem);
    const SendData music = BuildItemWrite(kBlockMusic, 2, InBlock::kGateItem);
    // The basic item of mic 0 starts at byte 72 of its block, and the gate item of music channel 2
    // at byte 88 of the music area.
    EXPECT_EQ(mic.Payload()[0], live[kImageMicOffset + 72]);
    EXPECT_EQ(music.Payload()[0], live[kImageMusicOffset + 88]);
    EXPECT_EQ(music.Channel(), 2);
    EXPECT_EQ(music.BlockType(), kBlockMusic);

    // Places that do not exist build nothing.
    EXPECT_TRUE(BuildItemWrite(kBlockOutput, 8, 0).Empty());
    EXPECT_TRUE(BuildItemWrite(kBlockOutput, 0, 37).Empty());
    EXPECT_TRUE(BuildItemWrite(kBlockMic, 0, 14).Empty());
    EXPECT_TRUE(BuildItemWrite(kBlockMusic, 3, 0).Empty());
    EXPECT_TRUE(BuildItemWrite(kBlockEffect, 0, 0).Empty());
}

TEST_F(CommandFrameTest, WholeBlocks) {
    auto live = TheDeviceImage().Live();
    // Numbers the whole live image from 3 upward, wrapping past 255, so each payload can be
    // matched to its offset.
    std::iota(live.begin(), live.end(), std::uint8_t{3});
    struct Case {
        int blockType;
        int channel;
        std::size_t offset;
        std::size_t length;
    };
    // Output blocks sit 298 bytes apart from offset 408 but are sent as 296 bytes.
    const std::vector<Case> cases = {
        {kBlockMic, 0, 184, 112},
        {kBlockMusic, 2, 296, 112},
        {kBlockOutput, 7, 408 + 7 * 298, 296},
        {kBlockEffect, 0, 32, 96},
    };
    for (const auto& c : cases) {
        const SendData packet = BuildBlockWrite(0, c.blockType, c.channel, true);
        ExpectWellFormed(packet);
        // Length() is the payload plus 16 bytes of framing.
        EXPECT_EQ(static_cast<std::size_t>(packet.Length()), c.length + 16);
        EXPECT_EQ(packet.Item(), 0);
        EXPECT_EQ(packet.Class(), kClassWrite);
        const auto payload = packet.Payload();
        EXPECT_TRUE(
            std::equal(payload.begin(), payload.end(), live.begin() + static_cast<std::ptrdiff_t>(c.offset)));
    }
    // The output block is the largest frame: 312 bytes, without the last two name bytes.
    const SendData out = BuildBlockWrite(0, kBlockOutput, 0, true);
    EXPECT_EQ(out.Length(), 312);
    EXPECT_EQ(out.Payload().back(), live[408 + 295]);

    // From the preset store of slot 4, into slot 4.
    auto stored = TheDeviceImage().Store(4);
    // Fills slot 4's store with 0x5A so a payload taken from the live image would show.
    std::fill(stored.begin(), stored.end(), std::uint8_t{0x5A});
    const SendData fromStore = BuildBlockWrite(4, kBlockOutput, 1, false);
    ExpectWellFormed(fromStore);
    EXPECT_EQ(fromStore.Slot(), 4);
    EXPECT_TRUE(std::all_of(fromStore.Payload().begin(), fromStore.Payload().end(),
                            [](auto b) { return b == 0x5A; }));
    // With the last argument false the payload comes from slot 4's store; the same call for slot 0
    // builds nothing.
    EXPECT_TRUE(BuildBlockWrite(0, kBlockOutput, 1, false).Empty());
}

TEST_F(CommandFrameTest, MusicBlockSentToAStoredSlotSounds) {
    auto live = TheDeviceImage().Live();
    live[kMusicOnByte] = 0;
    // For slot 0 the music-on byte goes out as it stands, 0; for slot 3 the builder sets it to 1,
    // in payload byte 75 and in the live image as well.
    EXPECT_EQ(BuildBlockWrite(0, kBlockMusic, 2, true).Payload()[75], 0);
    EXPECT_EQ(live[kMusicOnByte], 0);
    EXPECT_EQ(BuildBlockWrite(3, kBlockMusic, 2, true).Payload()[75], 1);
    EXPECT_EQ(live[kMusicOnByte], 1);
}

TEST_F(CommandFrameTest, ReadRequestsAreMarkedUnlessReadIntoTheLiveImage) {
    struct Case {
        int slot;
        bool readIntoLive;
        int marker;
    };
    // Only a read of a stored slot into the live image (3, true) leaves the item byte at 0; the
    // other three combinations carry the 0xAB marker there.
    for (const auto& c :
         std::vector<Case>{{0, false, 0xAB}, {0, true, 0xAB}, {3, false, 0xAB}, {3, true, 0}}) {
        const SendData packet = BuildBlockRead(c.slot, kBlockOutput, 6, c.readIntoLive);
        ExpectWellFormed(packet);
        EXPECT_EQ(packet.Class(), kClassRead);
        EXPECT_EQ(packet.Slot(), c.slot);
        EXPECT_EQ(packet.Channel(), 6);
        EXPECT_EQ(packet.Item(), c.marker) << c.slot << " " << c.readIntoLive;
        EXPECT_EQ(packet.Length(), 24);
    }
    // The identity read is a fixed frame whose check byte is the XOR of the only non-zero bytes
    // after the sync.
    const SendData identity = BuildSystemRead(kSysIdentity, 0);
    ExpectWellFormed(identity);
    EXPECT_EQ(FrameOf(identity), (Bytes{0xA2,
                                        0xA2,
                                        0xA2,
                                        0xA3,
                                        0xB4,
                                        1,
                                        0,
                                        4,
                                        136,
                                        0,
                                        0,
                                        0,
                                        8,
                                        0,
                                        0,
                                        0,
                                        0,
                                        0,
                                        0,
                                        0,
                                        0,
                                        0,
                                        static_cast<std::uint8_t>(0xB4 ^ 1 ^ 4 ^ 136 ^ 8),
                                        0xAA}));
    // The slot argument lands in the frame's slot field.
    EXPECT_EQ(BuildSystemRead(kSysSlotName, 5).Slot(), 5);
}

TEST_F(CommandFrameTest, SystemWritesCarryTheSystemArea) {
    CDeviceImage& image = TheDeviceImage();
    SystemArea& system = image.System();
    // Each system field is numbered from its own start (10, 20, 40, 50, 60), so a payload taken
    // from the wrong field fails.
    std::iota(system.master.begin(), system.master.end(), std::uint8_t{10});
    std::iota(system.speakerTypes.begin(), system.speakerTypes.end(), std::uint8_t{20});
    std::iota(system.auxLevels.begin(), system.auxLevels.end(), std::uint8_t{40});
    std::iota(system.sourceVolume.begin(), system.sourceVolume.end(), std::uint8_t{50});
    std::iota(system.panelSettings.begin(), system.panelSettings.end(), std::uint8_t{60});
    struct Case {
        int code;
        Bytes payload;
    };
    // The factory reset carries seven zero bytes rather than image data.
    const std::vector<Case> cases = {
        {kSysMaster, Bytes(system.master.begin(), system.master.end())},
        {kSysSpeakerTypes, Bytes(system.speakerTypes.begin(), system.speakerTypes.end())},
        {kSysAuxLevels, Bytes(system.auxLevels.begin(), system.auxLevels.end())},
        {kSysSourceVolume, Bytes(system.sourceVolume.begin(), system.sourceVolume.end())},
        {kSysPanelSettings, Bytes(system.panelSettings.begin(), system.panelSettings.end())},
        {kSysFactoryReset, Bytes(7, 0)},
    };
    for (const auto& c : cases) {
        const SendData packet = BuildSystemWrite(c.code, 0);
        ExpectWellFormed(packet);
        EXPECT_EQ(packet.Class(), kClassWrite);
        EXPECT_EQ(packet.BlockType(), kBlockSystem);
        // System frames carry the code where block frames carry the channel.
        EXPECT_EQ(packet.Channel(), c.code);
        EXPECT_EQ(Bytes(packet.Payload().begin(), packet.Payload().end()), c.payload) << c.code;
    }
    // The speaker types the panels set are the ones item 145 carries.
    SetSpeakerType(2, 9);
    EXPECT_EQ(BuildSystemWrite(kSysSpeakerTypes, 0).Payload()[2], 9);
    // Seven payload bytes plus 16 of framing give 23; the speaker types' 32 means 16 bytes of
    // payload.
    EXPECT_EQ(BuildSystemWrite(kSysFactoryReset, 0).Length(), 23);
    EXPECT_EQ(BuildSystemWrite(kSysSpeakerTypes, 0).Length(), 32);
    // The status poll and the identity have no write form and build nothing.
    EXPECT_TRUE(BuildSystemWrite(kSysStatusPoll, 0).Empty());
    EXPECT_TRUE(BuildSystemWrite(kSysIdentity, 0).Empty());
}

TEST_F(CommandFrameTest, SlotNameComesFromTheSlotsImage) {
    // 18 characters against 16 bytes sent: the payload keeps the first 15 and its 16th byte is 0,
    // so "XYZ" is cut.
    const std::string stored = "Evening drive!!XYZ";
    std::copy(stored.begin(), stored.end(), TheDeviceImage().Store(2).begin());
    const std::string live = "Live program";
    std::copy(live.begin(), live.end(), TheDeviceImage().Live().begin());
    const SendData slot2 = BuildSystemWrite(kSysSlotName, 2);
    ExpectWellFormed(slot2);
    EXPECT_EQ(slot2.Length(), 32);
    EXPECT_EQ(slot2.Slot(), 2);
    EXPECT_EQ(std::string(slot2.Payload().begin(), slot2.Payload().end()),
              std::string("Evening drive!!") + '\0');
    // Slot 0 takes its name from the start of the live image, and byte 15 is 0 here too.
    const SendData slot0 = BuildSystemWrite(kSysSlotName, 0);
    EXPECT_EQ(std::string(slot0.Payload().begin(), slot0.Payload().begin() + 12), live);
    EXPECT_EQ(slot0.Payload()[15], 0);
}

}  // namespace
