// Reading firmware files and the block senders' packets, without a unit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "firmware/BlockSender.h"
#include "firmware/FirmwareFile.h"
#include "link/KTVCommand.h"
#include "link/LinkTestSupport.h"
#include "model/CommandFrame.h"
#include "model/DeviceImage.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Byte i is (i * 7 + 3) cut to eight bits, so 0 gives 3, 1 gives 10 and 40 gives 283 - 256 = 27;
// neighbouring bytes differ, and a block taken from the wrong offset shows in the comparison.
Bytes Pattern(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    return bytes;
}

// XOR of every byte from index 4 on, seeded with 0x12; a file of four bytes or fewer never enters
// the loop and gives 0x12, which the first test relies on after tiny.mva.
std::uint8_t Checksum(const Bytes& bytes) {
    std::uint8_t sum = 0x12;
    for (std::size_t i = 4; i < bytes.size(); ++i) {
        sum ^= bytes[i];
    }
    return sum;
}

class FirmwareFileTest : public ::testing::Test {
protected:
    // The temporary ofstream is destroyed at the end of the statement, which flushes and closes
    // it, so the file is complete before Load opens the returned path.
    std::string Write(const std::string& name, const Bytes& bytes) {
        const std::string path = dir.File(name);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // Asks the sender until it queues nothing more; returns every packet in order.
    std::vector<SendData> Drain() {
        std::vector<SendData> packets;
        // The cap of 1000 calls ends the loop even if the sender never stops queueing.
        for (int calls = 0; calls < 1000; ++calls) {
            sender.QueueNextBlocks();
            // An empty queue on the first call does not mean the end, because the sender's first
            // call after a load queues nothing; only a later empty call stops the loop.
            if (command.Count() == 0 && calls > 0) {
                break;
            }
            // Each packet is copied out before Pop, so the returned list keeps the order the
            // sender queued.
            while (SendData* head = command.Head()) {
                packets.push_back(*head);
                command.Pop();
            }
        }
        return packets;
    }

    link_test::TempDir dir;
    FirmwareFile file;
    KTVCommand command;
    // Members are built in declaration order, so file and command exist before the sender that
    // takes them.
    BlockSender sender{file, command};
};

std::vector<int> Steps(const std::vector<SendData>& packets) {
    std::vector<int> steps;
    for (const SendData& p : packets) {
        steps.push_back(p.m_nStepCode);
    }
    return steps;
}

Bytes PayloadOf(const SendData& packet) {
    const auto payload = packet.Payload();
    return Bytes(payload.begin(), payload.end());
}

}  // namespace

// One FirmwareFile is reused for every case, so each case also checks that a failed load leaves
// ProgressSteps at 0.
TEST_F(FirmwareFileTest, KindStepsAndChecksumComeFromTheFile) {
    struct Case {
        std::string name;
        std::size_t size;
        FirmwareFile::LoadResult result;
        int steps;
    };
    const Case cases[] = {
        {"unit.mva", 600, FirmwareFile::LoadResult::kLoaded, 8},     // 600 / 296 + 6
        {"tiny.mva", 4, FirmwareFile::LoadResult::kLoaded, 6},       // checksum 0x12
        {"hand.contr", 96, FirmwareFile::LoadResult::kLoaded, 8},    // 96 / 48 + 6
        {"UNIT.MVA", 600, FirmwareFile::LoadResult::kWrongType, 0},  // compared with case
        {"unit.bin", 600, FirmwareFile::LoadResult::kWrongType, 0},
        {"empty.mva", 0, FirmwareFile::LoadResult::kEmpty, 0},
        {"empty.contr", 0, FirmwareFile::LoadResult::kEmpty, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = Pattern(c.size);
        EXPECT_EQ(file.Load(Write(c.name, bytes)), c.result);
        EXPECT_EQ(file.ProgressSteps(), c.steps);
        // Only main-unit files set the checksum and MainUnitLoaded.
        if (c.result == FirmwareFile::LoadResult::kLoaded && c.name.ends_with(".mva")) {
            EXPECT_EQ(file.Checksum(), Checksum(bytes));
            EXPECT_TRUE(file.MainUnitLoaded());
        }
    }
    // The controller file leaves the checksum of the last main-unit file as it was.
    EXPECT_EQ(file.Checksum(), Checksum(Pattern(4)));
    // The last main-unit file loaded is tiny.mva, four bytes long, so its checksum is the seed
    // 0x12.
    EXPECT_EQ(file.Checksum(), 0x12);
    EXPECT_EQ(file.Load(dir.File("missing.mva")), FirmwareFile::LoadResult::kCannotOpen);
}

TEST_F(FirmwareFileTest, SixHundredByteMainUnitFileGoesOutInItsOrderByteForByte) {
    const Bytes bytes = Pattern(600);
    ASSERT_EQ(file.Load(Write("unit.mva", bytes)), FirmwareFile::LoadResult::kLoaded);
    // A first call that queues nothing is why Drain ignores an empty queue on its first call.
    sender.QueueNextBlocks();  // the first call queues nothing
    EXPECT_EQ(command.Count(), 0);
    const auto packets = Drain();
    // 600 bytes are 2 * 296 + 8, so three data steps 0xB2 follow the two opening steps, then the
    // 0xB3 end step.
    ASSERT_EQ(Steps(packets), (std::vector<int>{0xB0, 0xB1, 0xB2, 0xB2, 0xB2, 0xB3}));
    EXPECT_EQ(PayloadOf(packets[0]), Bytes(16, 0));
    EXPECT_EQ(PayloadOf(packets[1]), Bytes(4, bytes[0]));  // the first byte four times
    EXPECT_EQ(PayloadOf(packets[2]), Bytes(bytes.begin(), bytes.begin() + 296));
    EXPECT_EQ(PayloadOf(packets[3]), Bytes(bytes.begin() + 296, bytes.begin() + 592));
    Bytes last(bytes.begin() + 592, bytes.end());
    // The 8 left-over bytes are padded with 0xFF to a full 296-byte block.
    last.resize(296, 0xFF);
    EXPECT_EQ(PayloadOf(packets[4]), last);
    EXPECT_EQ(PayloadOf(packets[5]), Bytes{Checksum(bytes)});
    // Each frame is 16 bytes longer than its payload: 16 + 16, 4 + 16, 296 + 16 and 1 + 16.
    const std::size_t lengths[] = {32, 20, 312, 312, 312, 17};
    for (std::size_t i = 0; i < packets.size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(packets[i].Length()), lengths[i]);
        EXPECT_EQ(packets[i].Class(), kClassWrite);
        EXPECT_EQ(packets[i].BlockType(), kBlockSystem);
        EXPECT_EQ(packets[i].Channel(), packets[i].m_nStepCode);
        EXPECT_NE(packets[i].m_nProgressIndex, 0);
        // The last two bytes are replaced with zeros and FinishFrame fills them in again; the byte
        // second from the end must come back as the sender wrote it.
        Bytes frame(packets[i].Data().begin(), packets[i].Data().end());
        const std::uint8_t check = frame[frame.size() - 2];
        frame.resize(frame.size() - 2);
        frame.resize(frame.size() + 2);
        FinishFrame(frame);
        EXPECT_EQ(frame[frame.size() - 2], check);
    }
}

TEST_F(FirmwareFileTest, SmallAndExactMainUnitFilesEndWithoutAnExtraBlock) {
    // 592 bytes are exactly 2 * 296, so there are two data blocks and no padded third one.
    const Bytes exact = Pattern(592);
    ASSERT_EQ(file.Load(Write("exact.mva", exact)), FirmwareFile::LoadResult::kLoaded);
    auto packets = Drain();
    ASSERT_EQ(Steps(packets), (std::vector<int>{0xB0, 0xB1, 0xB2, 0xB2, 0xB3}));
    EXPECT_EQ(PayloadOf(packets[3]), Bytes(exact.begin() + 296, exact.end()));  // no fill

    const Bytes small = Pattern(100);
    ASSERT_EQ(file.Load(Write("small.mva", small)), FirmwareFile::LoadResult::kLoaded);
    // 100 bytes fit in one data block; the first call queues nothing and the second queues all
    // four packets, 0xB0, 0xB1, one 0xB2 and 0xB3.
    sender.QueueNextBlocks();
    sender.QueueNextBlocks();  // one call queues it all
    EXPECT_EQ(command.Count(), 4);
    // The queue is emptied unread, since this case only counts the packets.
    command.Clear();
}

TEST_F(FirmwareFileTest, FiftyByteControllerFileCarriesTheCounterInItsLastBlock) {
    const Bytes bytes = Pattern(50);
    ASSERT_EQ(file.Load(Write("hand.contr", bytes)), FirmwareFile::LoadResult::kLoaded);
    const auto packets = Drain();
    ASSERT_EQ(Steps(packets), (std::vector<int>{0xE0, 0xE1, 0xE2, 0xE2, 0xE3}));
    EXPECT_EQ(PayloadOf(packets[0]), Bytes(16, 0));
    EXPECT_EQ(PayloadOf(packets[1]), Bytes(16, 0));
    EXPECT_EQ(PayloadOf(packets[2]), Bytes(bytes.begin(), bytes.begin() + 48));
    // Bytes 48 and 49, then bytes 2..3 of the counter 44, then the fill.
    Bytes last = {bytes[48], bytes[49], 0x00, 0x00};
    // The tail block is filled with 0xFF up to the controller block size of 48.
    last.resize(48, 0xFF);
    EXPECT_EQ(PayloadOf(packets[3]), last);
    // No main-unit file was read in this run: the end step carries 0.
    EXPECT_EQ(PayloadOf(packets[4]), Bytes{0x00});

    // A short tail leaves the counter visible; after a main-unit file the end step carries its
    // checksum.
    const Bytes unit = Pattern(10);
    // This 10-byte main-unit file is drained only so that the next controller run has a main-unit
    // checksum to send.
    ASSERT_EQ(file.Load(Write("u.mva", unit)), FirmwareFile::LoadResult::kLoaded);
    Drain();
    ASSERT_EQ(file.Load(Write("h.contr", Pattern(98))), FirmwareFile::LoadResult::kLoaded);
    const auto again = Drain();
    // 98 bytes are 2 * 48 + 2, so there are three data steps, the last holding two file bytes.
    ASSERT_EQ(Steps(again), (std::vector<int>{0xE0, 0xE1, 0xE2, 0xE2, 0xE2, 0xE3}));
    Bytes tail = {Pattern(98)[96], Pattern(98)[97], 0x00, 0x00};  // counter 88 = 0x58 under them
    tail.resize(48, 0xFF);
    EXPECT_EQ(PayloadOf(again[4]), tail);
    // The end step now carries the checksum of the 10-byte file: XOR of its bytes 4 to 9 with
    // 0x12.
    EXPECT_EQ(PayloadOf(again[5]), Bytes{Checksum(unit)});
    // Six full blocks bring the counter to 264 = 0x108; a one-byte tail leaves its second byte.
    const Bytes longer = Pattern(6 * 48 + 1);
    ASSERT_EQ(file.Load(Write("long.contr", longer)), FirmwareFile::LoadResult::kLoaded);
    const auto blocks = Drain();
    // Two opening steps, six full blocks plus the one-byte tail block, and the end step.
    ASSERT_EQ(blocks.size(), 2u + 7u + 1u);
    // The expected bytes fit a counter laid out as four little-endian bytes that the tail covers
    // from the front: 264 is 08 01 00 00, and the one tail byte takes the place of 08.
    Bytes counter = {longer.back(), 0x01, 0x00, 0x00};
    counter.resize(48, 0xFF);
    EXPECT_EQ(PayloadOf(blocks[8]), counter);
}
