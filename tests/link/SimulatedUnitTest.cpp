// The simulated unit on its own: what it answers, what it remembers, how it misbehaves on request.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "link/LinkWorkerSupport.h"
#include "link/SendDataReport.h"
#include "link/VirtualClock.h"
#include "model/BlockLayout.h"
#include "model/DataDefine.h"
#include "model/ModelMutex.h"
#include "sim/SimulatedUnit.h"

using namespace link_test;
using namespace std::chrono_literals;

namespace {

struct Reply {
    int kind = -1;
    int slot = -1, blockType = -1, channel = -1, marker = -1;
    Bytes payload;
    bool checks = false;
};

class SimulatedUnitTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModelGlobals();
        TheDeviceImage().InitImage();
    }

    void Send(SendData packet) {
        HidReport report{};
        while (NextReport(packet, report)) {
            unit.OnOutputReport(report);
        }
    }

    // The bytes of up to `reports` input reports, data bytes only.
    Bytes Collect(int reports) {
        Bytes stream;
        for (int i = 0; i < reports; ++i) {
            HidReport report{};
            if (!unit.OnInputReportRequest(report)) {
                break;
            }
            stream.insert(stream.end(), report.begin() + 1, report.end());
        }
        return stream;
    }

    static Reply Parse(const Bytes& stream) {
        Reply reply;
        const Bytes sync = {0xA2, 0xA2, 0xA2, 0xA3};
        const auto start = std::search(stream.begin(), stream.end(), sync.begin(), sync.end());
        if (stream.end() - start < 16) {
            return reply;
        }
        const Bytes frame(start, stream.end());
        const std::size_t length = frame[12] | (frame[13] << 8);
        if (frame.size() < length + 16) {
            return reply;
        }
        reply.kind = frame[4];
        reply.slot = frame[6];
        reply.blockType = frame[7];
        reply.channel = frame[8];
        reply.marker = frame[9];
        reply.payload.assign(frame.begin() + 14, frame.begin() + 14 + static_cast<std::ptrdiff_t>(length));
        std::uint8_t check = 0;
        for (std::size_t i = 4; i < 14 + length; ++i) {
            check ^= frame[i];
        }
        reply.checks = frame[14 + length] == check && frame[15 + length] == 0xAA;
        return reply;
    }

    Reply Exchange(SendData packet) {
        Send(std::move(packet));
        return Parse(Collect(1));
    }

    Bytes UnitBlock(int slot, std::size_t offset, std::size_t size) {
        Bytes bytes;
        unit.WithMemory([&](UnitMemory& memory) {
            const ImageBytes* image = memory.Image(slot);
            bytes.assign(image->begin() + static_cast<std::ptrdiff_t>(offset),
                         image->begin() + static_cast<std::ptrdiff_t>(offset + size));
        });
        return bytes;
    }

    static Bytes Pattern(std::size_t size, std::uint8_t seed) {
        Bytes bytes(size);
        for (std::size_t i = 0; i < size; ++i) {
            bytes[i] = static_cast<std::uint8_t>(seed + 7 * i);
        }
        return bytes;
    }

    VirtualClock clock;
    SimulatedUnit unit{&clock};
};

TEST_F(SimulatedUnitTest, IdentifiesItself) {
    EXPECT_EQ(unit.Identity(), kUnitIdentity);
    const Reply reply = Exchange(BuildSystemRead(kSysIdentity, 0));
    EXPECT_TRUE(reply.checks);
    EXPECT_EQ(reply.kind, KTVCommand::kReplyData);
    EXPECT_EQ(reply.blockType, kBlockSystem);
    EXPECT_EQ(reply.channel, kSysIdentity);
    EXPECT_EQ(std::string(reply.payload.begin(), reply.payload.end()), "DSP-K720T-EQ-V200");

    unit.SetIdentityText("DSP-K720T-EX");
    const Bytes cut = Exchange(BuildSystemRead(kSysIdentity, 0)).payload;
    EXPECT_EQ(std::string(cut.begin(), cut.end()), "DSP-K720T-EX     ") << "padded to 17 characters";
}

// Item writes, whole-block writes to the live image and to stored slots, and the reads that bring
// them back with slot, block type, channel and marker echoed.
TEST_F(SimulatedUnitTest, RemembersWritesAndAnswersReadsFromMemory) {
    // An item of output 5 in the live image.
    {
        ModelLock lock(ModelMutex());
        PutWord(TheDeviceImage().Live(), OutputBlockOffset(5) + OutBlock::kGain, 17);
    }
    Reply reply = Exchange(BuildItemWrite(kBlockOutput, 5, OutBlock::kBasicItem));
    EXPECT_EQ(reply.kind, KTVCommand::kReplyAcknowledge);
    EXPECT_EQ(GetWord(UnitBlock(0, OutputBlockOffset(5), kImageOutputBlockSize), OutBlock::kGain), 17);

    // A whole output block into stored slot 3, read back marked.
    const Bytes block = Pattern(kOutputBlockSentSize, 3);
    {
        ModelLock lock(ModelMutex());
        std::copy(block.begin(), block.end(), TheDeviceImage().Store(3).begin() + OutputBlockOffset(1));
    }
    EXPECT_EQ(Exchange(BuildBlockWrite(3, kBlockOutput, 1, false)).kind, KTVCommand::kReplyAcknowledge);
    reply = Exchange(BuildBlockRead(3, kBlockOutput, 1, false));
    EXPECT_TRUE(reply.checks);
    EXPECT_EQ(reply.kind, KTVCommand::kReplyData);
    EXPECT_EQ((std::vector{reply.slot, reply.blockType, reply.channel, reply.marker}),
              (std::vector<int>{3, kBlockOutput, 1, kStoredSlotMarker}));
    EXPECT_EQ(reply.payload, block);
    EXPECT_NE(UnitBlock(0, OutputBlockOffset(1), kOutputBlockSentSize), block)
        << "a marked read is no recall";

    // Unmarked, the read of a stored slot recalls it into the live settings.
    reply = Exchange(BuildBlockRead(3, kBlockOutput, 1, true));
    EXPECT_EQ(reply.marker, 0);
    EXPECT_EQ(reply.payload, block);
    EXPECT_EQ(UnitBlock(0, OutputBlockOffset(1), kOutputBlockSentSize), block);

    // The music block and a system item.
    EXPECT_EQ(Exchange(BuildBlockRead(0, kBlockMusic, kMusicChannel, false)).payload.size(),
              kImageInputBlockSize);
    {
        ModelLock lock(ModelMutex());
        TheDeviceImage().System().speakerTypes[4] = 21;
    }
    Exchange(BuildSystemWrite(kSysSpeakerTypes, 0));
    EXPECT_EQ(Exchange(BuildSystemRead(kSysSpeakerTypes, 0)).payload[4], 21);

    // What the unit does not have is answered without payload.
    EXPECT_TRUE(Exchange(BuildBlockRead(9, kBlockOutput, 0, false)).payload.empty());
    EXPECT_TRUE(Exchange(BuildSystemRead(99, 0)).payload.empty());
}

TEST_F(SimulatedUnitTest, SixNamedSlotsStatusPollAndFactoryReset) {
    const char* names[] = {"Pop", "Rock", "Jazz", "Vocal", "Bass", "Flat"};
    for (int slot = 1; slot <= 6; ++slot) {
        const Reply reply = Exchange(BuildSystemRead(kSysSlotName, slot));
        EXPECT_EQ(reply.slot, slot);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(reply.payload.data())), names[slot - 1]);
    }
    {
        ModelLock lock(ModelMutex());
        const std::string name = "My Tuning";
        const auto field = TheDeviceImage().Store(2).first(UnitMemory::kSlotNameSize);
        std::fill(field.begin(), field.end(), std::uint8_t{0});
        std::copy(name.begin(), name.end(), field.begin());
        TheDeviceImage().System().master = {3, 0, 45, 0, 0, 0, 0, 0};  // source 3, volume 45, off
    }
    Exchange(BuildSystemWrite(kSysSlotName, 2));
    Exchange(BuildSystemWrite(kSysMaster, 0));
    unit.WithMemory([](UnitMemory& memory) { EXPECT_EQ(memory.SlotName(2), "My Tuning"); });

    const Reply poll = Exchange(BuildStatusPoll());
    EXPECT_EQ(poll.channel, kSysStatusPoll);
    EXPECT_EQ((Bytes(poll.payload.begin(), poll.payload.begin() + 3)), (Bytes{45, 0, 3}));

    Send(BuildSystemWrite(kSysFactoryReset, 0));
    EXPECT_EQ(Parse(Collect(1)).kind, KTVCommand::kReplyAcknowledge);
    unit.WithMemory([](UnitMemory& memory) {
        EXPECT_EQ(memory.SlotName(2), "Rock");
        EXPECT_EQ(memory.MasterVolume(), 60);
    });
}

TEST_F(SimulatedUnitTest, FirmwareStepsAndTheRestartAfterTheFirst) {
    unit.SetRestartDelay(1000ms);
    const Bytes block = Pattern(296, 1);
    for (int step : {0xB0, 0xB1, 0xB2, 0xB3, 0xE0, 0xE1, 0xE2, 0xE3}) {
        SCOPED_TRACE(step);
        const Reply reply = Exchange(StepPacket(step, step == 0xB2 ? block : Bytes(16, 0)));
        EXPECT_EQ(reply.kind, KTVCommand::kReplyAcknowledge);
        EXPECT_EQ(reply.channel, step);
        if (step == 0xB0) {
            // Gone once its acknowledge is out, back when the restart is over.
            EXPECT_FALSE(unit.Present());
            clock.Advance(999ms);
            unit.Identity();
            EXPECT_FALSE(unit.Present());
            clock.Advance(1ms);
            unit.Identity();
            EXPECT_TRUE(unit.Present());
        }
    }
    EXPECT_EQ(unit.Steps(), (std::vector{0xB0, 0xB1, 0xB2, 0xB3, 0xE0, 0xE1, 0xE2, 0xE3}));
    EXPECT_EQ(unit.FirmwareData(), block);
    EXPECT_EQ(unit.Restarts(), 1);
}

// A spoiled command is answered "send again"; every write gets exactly one reply.
TEST_F(SimulatedUnitTest, ADamagedCommandIsAskedForAgain) {
    SendData packet = BuildItemWrite(kBlockOutput, 0, 3);
    packet.MutableData()[packet.Length() - 2] ^= 1;
    EXPECT_EQ(Exchange(std::move(packet)).kind, KTVCommand::kReplySendAgain);
    EXPECT_EQ(Parse(Collect(1)).kind, -1) << "nothing more";
}

TEST_F(SimulatedUnitTest, FaultsOnRequest) {
    // Split reply: the first report ends with the sync and start bytes, the rest follows.
    unit.SetFaults({.splitReplyAt = 4});
    Send(BuildSystemRead(kSysMaster, 0));
    Bytes stream = Collect(2);
    EXPECT_EQ(Bytes(stream.begin() + kHidReportDataSize - 4, stream.begin() + kHidReportDataSize + 1),
              (Bytes{0xA2, 0xA2, 0xA2, 0xA3, KTVCommand::kReplyData}));
    EXPECT_TRUE(Parse(stream).checks);

    // Noise ahead of the reply, with nothing in it that could start a frame.
    unit.SetFaults({.noiseBeforeReply = 40});
    Send(BuildSystemRead(kSysMaster, 0));
    Bytes noisy = Collect(1);
    EXPECT_TRUE(
        std::none_of(noisy.begin(), noisy.begin() + 40, [](auto b) { return b == 0xA2 || b == 0xEE; }));
    EXPECT_TRUE(Parse(noisy).checks);

    // Every second reply has a bad check byte.
    unit.SetFaults({.badChecksumEvery = 2});
    EXPECT_TRUE(Exchange(BuildStatusPoll()).checks);
    EXPECT_FALSE(Exchange(BuildStatusPoll()).checks);

    // Every third write is refused and not applied.
    unit.SetFaults({.sendAgainEvery = 3});
    std::vector<int> kinds;
    for (int i = 0; i < 3; ++i) {
        kinds.push_back(Exchange(BuildSystemWrite(kSysAuxLevels, 0)).kind);
    }
    EXPECT_EQ(kinds, (std::vector{100, 100, 101}));

    // Reads without payload.
    unit.SetFaults({.zeroLengthData = true});
    const Reply empty = Exchange(BuildBlockRead(0, kBlockOutput, 2, false));
    EXPECT_EQ(empty.kind, KTVCommand::kReplyData);
    EXPECT_TRUE(empty.payload.empty());

    // Garbage: no frame ever starts, the reply is lost.
    unit.SetFaults({.garbage = true});
    Send(BuildStatusPoll());
    const Bytes garbage = Collect(2);
    EXPECT_TRUE(std::none_of(garbage.begin(), garbage.end(), [](auto b) { return b == 0xA2 || b == 0xEE; }));

    // Silence: the request itself fails.
    unit.SetFaults({.silent = true});
    Send(BuildStatusPoll());
    HidReport report{};
    EXPECT_FALSE(unit.OnInputReportRequest(report));

    // Removal on receiving the Nth command: no answer, the unit is gone.
    unit.SetFaults({.removeAfterPackets = unit.FramesReceived() + 2});
    EXPECT_EQ(Exchange(BuildStatusPoll()).kind, KTVCommand::kReplyData);
    EXPECT_EQ(Exchange(BuildStatusPoll()).kind, -1);
    EXPECT_FALSE(unit.Present());
}

}  // namespace
