// The send queue and the reply assembler, fed by hand.
#include <gtest/gtest.h>

#include <thread>

#include "link/KTVCommand.h"
#include "link/LinkWorkerSupport.h"
#include "link/SendDataReport.h"
#include "link/UpgradeStatusTexts.h"
#include "model/DataDefine.h"
#include "model/ModelMutex.h"
#include "model/PostedEvents.h"

using namespace link_test;

namespace {

// Each test starts from reset model globals and a fresh device image whose messages go to the
// recording sink. The command's device is marked open so that input reports are assembled.
class KTVCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModelGlobals();
        TheDeviceImage().InitImage();
        // The image posts through the same sink as the command, so a test can check every event in
        // one ordered list.
        TheDeviceImage().SetMessageSink(&sink);
        // With deviceOpen at 0, FeedInputReport returns true at once and assembles nothing (see
        // AClosedDeviceEndsTheReadAtOnce).
        command.Flags().deviceOpen = 1;
    }
    void TearDown() override {
        // The sink is detached before the globals and the image are reset, so the image keeps no
        // pointer to this fixture's sink.
        TheDeviceImage().SetMessageSink(nullptr);
        ResetModelGlobals();
        TheDeviceImage().InitImage();
    }

    // Queues a packet whose frame has gone out whole, as the worker leaves it before reading.
    SendData* PushSent(SendData packet) {
        // A position equal to Length marks every byte as written. FullySent checks this, and a
        // sequence only ends on a fully sent packet: the "ends A, not fully sent" case at position
        // 3 posts no TransferDone.
        packet.m_nPosition = packet.Length();
        command.Push(std::move(packet));
        return command.Head();
    }
    // A progress index of 0 makes the reply post no TransferPosition, as the "no index" case
    // shows.
    SendData* PushSent(int progressIndex = 0) {
        SendData packet = BuildSystemRead(kSysMaster, 0);
        packet.m_nProgressIndex = progressIndex;
        return PushSent(std::move(packet));
    }

    // FeedBytes returns true once a frame has been dispatched in this chunk. A damaged frame, or a
    // chunk that ends mid-frame, gives false.
    bool Feed(const Bytes& bytes) { return command.FeedBytes(bytes); }

    static Bytes Join(std::initializer_list<Bytes> parts) {
        Bytes joined;
        for (const Bytes& part : parts) {
            joined.insert(joined.end(), part.begin(), part.end());
        }
        return joined;
    }

    // Byte i is seed + 3*i cut to 8 bits, so seed 7 gives 7, 10, 13 and so on. Different seeds
    // give different blocks, so a test can tell which reply wrote the image.
    static Bytes OutputBlockPayload(std::uint8_t seed) {
        Bytes payload(kOutputBlockSentSize);
        for (std::size_t i = 0; i < payload.size(); ++i) {
            payload[i] = static_cast<std::uint8_t>(seed + i * 3);
        }
        return payload;
    }

    static Bytes LiveOutputBlock(int channel) {
        // The lock is taken because dispatching a data reply writes the live image. Only the
        // channel's sent-size slice is copied out.
        ModelLock lock(ModelMutex());
        const auto live = TheDeviceImage().Live().subspan(OutputBlockOffset(channel), kOutputBlockSentSize);
        return Bytes(live.begin(), live.end());
    }

    TestSink sink;
    KTVCommand command{&sink};
};

TEST_F(KTVCommandTest, AnAcknowledgeDeletesTheHeadAndTheNextBecomesHead) {
    // Only the first packet is marked fully sent. The second is pushed raw, because the
    // acknowledge only touches the head.
    PushSent();
    SendData second = BuildSystemRead(kSysAuxLevels, 0);
    command.Push(std::move(second));
    ASSERT_EQ(command.Count(), 2);

    EXPECT_TRUE(Feed(Acknowledge()));
    ASSERT_EQ(command.Count(), 1);
    EXPECT_EQ(command.Head()->Channel(), kSysAuxLevels);

    // The second Pop runs on an empty queue and must leave it empty without failing.
    command.Pop();
    command.Pop();  // an empty queue: nothing happens
    EXPECT_EQ(command.Head(), nullptr);
}

// The worker's own idle poll is no work of a transfer; the poll that ends a stopped transfer is.
TEST_F(KTVCommandTest, OnlyIdlePollsQueuedMeansNothingToStop) {
    EXPECT_FALSE(command.HoldsMoreThanIdlePolls());
    command.Push(BuildStatusPoll());
    // A plain status poll counts as idle. Marking one with m_bEndsOnAnyReply turns it into
    // transfer work, and so does any other packet type.
    EXPECT_FALSE(command.HoldsMoreThanIdlePolls());
    SendData end = BuildStatusPoll();
    end.m_bEndsOnAnyReply = true;
    command.Push(std::move(end));
    EXPECT_TRUE(command.HoldsMoreThanIdlePolls());
    command.Clear();
    command.Push(BuildSystemRead(kSysAuxLevels, 0));
    EXPECT_TRUE(command.HoldsMoreThanIdlePolls());
}

// Where a frame starts: three sync bytes before any other byte, sync bytes split across chunks, a
// lone 0xEE, but not four sync bytes in a row.
TEST_F(KTVCommandTest, SyncHuntingFindsFramesWhereTheyStart) {
    const Bytes ack = Acknowledge();
    // Bytes 0 to 2 of an acknowledge are the three sync bytes and byte 3 is the start byte, so
    // body drops only the sync and bodyAfterStart drops the start byte too. The 0xEE cases show
    // that 0xEE alone can open a frame in place of sync plus start, even after four sync bytes.
    const Bytes body(ack.begin() + 3, ack.end());  // from the start byte 0xA3 on
    const Bytes bodyAfterStart(ack.begin() + 4, ack.end());
    const struct {
        const char* name;
        std::vector<Bytes> chunks;
        bool dispatched;
    } cases[] = {
        {"whole", {ack}, true},
        {"noise first", {Join({{0x10, 0x00, 0xAA, 0xA3}, ack})}, true},
        {"sync split 2 + 2", {{0x31, 0xA2, 0xA2}, Join({{0xA2}, body})}, true},
        {"sync split 3 + 1", {{0xA2, 0xA2, 0xA2}, body}, true},
        {"frame split after header",
         {Bytes(ack.begin(), ack.begin() + 9), Bytes(ack.begin() + 9, ack.end())},
         true},
        {"four sync bytes", {Join({{0xA2}, ack})}, false},
        {"sync then 0xEE", {Join({{0xA2, 0xA2, 0xEE}, bodyAfterStart})}, true},
        {"lone 0xEE", {Join({{0x01, 0x02, 0xEE}, bodyAfterStart})}, true},
        {"four sync bytes then 0xEE", {Join({{0xA2, 0xA2, 0xA2, 0xA2, 0xEE}, bodyAfterStart})}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        command.Clear();
        // Every case starts from one fully sent head, so a dispatched acknowledge leaves the queue
        // empty and a rejected stream leaves it at 1.
        PushSent();
        bool dispatched = false;
        for (const Bytes& chunk : c.chunks) {
            // Only the last chunk's result is kept, because in every case the frame completes in
            // the last chunk.
            dispatched = Feed(chunk);
        }
        EXPECT_EQ(dispatched, c.dispatched);
        EXPECT_EQ(command.Count(), c.dispatched ? 0 : 1);
    }
}

TEST_F(KTVCommandTest, BytesAfterAFrameInTheSameChunkAreNotExamined) {
    PushSent();
    PushSent();
    // The second acknowledge in the chunk is discarded, not queued for later, so it takes another
    // Feed to pop the second packet.
    EXPECT_TRUE(Feed(Join({Acknowledge(), Acknowledge()})));
    EXPECT_EQ(command.Count(), 1);
    EXPECT_TRUE(Feed(Acknowledge()));
    EXPECT_EQ(command.Count(), 0);
}

TEST_F(KTVCommandTest, ADamagedFrameIsDroppedAndTheHeadStaysAsItWas) {
    Bytes badEnd = Acknowledge();
    // The end byte is the frame's last byte. Overwriting it leaves an otherwise good acknowledge
    // damaged only at its end.
    badEnd.back() = 0xAB;
    const struct {
        const char* name;
        Bytes frame;
    } cases[] = {
        {"check byte off by one", ReplyFrame(KTVCommand::kReplyAcknowledge, 0, 3, 0, 0, {}, 1)},
        {"end byte wrong", badEnd},
        {"data with a bad check",
         ReplyFrame(KTVCommand::kReplyData, 0, 3, 1, 0xAB, OutputBlockPayload(9), -1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        command.Clear();
        // Progress index 5 means any wrongful dispatch would post a TransferPosition, which the
        // later check rules out.
        SendData* head = PushSent(5);
        // Block 1 is the channel named by the damaged data frame, so an unchanged snapshot shows
        // its payload was not applied.
        const Bytes before = LiveOutputBlock(1);
        EXPECT_FALSE(Feed(c.frame));
        ASSERT_EQ(command.Head(), head);
        // Dropping a damaged frame does not rewind the head the way send-again does; the packet
        // stays fully sent.
        EXPECT_TRUE(FullySent(*head)) << "not rewound";
        EXPECT_EQ(LiveOutputBlock(1), before);
        EXPECT_EQ(sink.Count<posted::TransferPosition>(), 0);
        // The assembler hunts again: the next good reply is taken.
        EXPECT_TRUE(Feed(Acknowledge()));
        EXPECT_EQ(command.Count(), 0);
        sink.Clear();
    }
}

TEST_F(KTVCommandTest, SendAgainRewindsTheHead) {
    SendData* head = PushSent();
    EXPECT_TRUE(Feed(ReplyFrame(KTVCommand::kReplySendAgain, 0, 3, 0, 0, {})));
    ASSERT_EQ(command.Head(), head);
    // Send-again keeps the same packet at the head with position 0, so the worker sends its whole
    // frame again.
    EXPECT_EQ(head->m_nPosition, 0);
}

TEST_F(KTVCommandTest, DataGoesIntoTheImageAndDeletesTheHead) {
    PushSent();
    const Bytes payload = OutputBlockPayload(7);
    // An output-block data reply for channel 4 is copied into live block 4, and the head it
    // answers is deleted.
    EXPECT_TRUE(Feed(ReplyFrame(KTVCommand::kReplyData, 0, kBlockOutput, 4, 0xAB, payload)));
    EXPECT_EQ(command.Count(), 0);
    EXPECT_EQ(LiveOutputBlock(4), payload);

    // A block type the image does not know is ignored and the head stays.
    PushSent();
    // The frame is still dispatched (true), but a block type of 5 is neither applied nor allowed
    // to pop the head.
    EXPECT_TRUE(Feed(ReplyFrame(KTVCommand::kReplyData, 0, 5, 0, 0, {1, 2, 3})));
    EXPECT_EQ(command.Count(), 1);
    // So does a reply kind the program does not know.
    EXPECT_TRUE(Feed(ReplyFrame(99, 0, 3, 0, 0, {})));
    EXPECT_EQ(command.Count(), 1);
}

TEST_F(KTVCommandTest, DataWithoutPayloadStopsTheLinkAndKeepsTheHead) {
    SendData* head = PushSent();
    // A data reply to a system block with an empty payload does not pop the head. Instead it sets
    // linkStopped and posts FirmwareOld.
    EXPECT_TRUE(Feed(ReplyFrame(KTVCommand::kReplyData, 0, kBlockSystem, kSysMaster, 0, {})));
    EXPECT_EQ(command.Head(), head);
    EXPECT_EQ(command.Flags().linkStopped.load(), 1);
    EXPECT_EQ(sink.Events(), (std::vector<PostedEvent>{posted::FirmwareOld{}}));
    // The assembler is ready for the next frame.
    EXPECT_TRUE(Feed(Acknowledge()));
}

TEST_F(KTVCommandTest, AReplyWithNothingQueuedIsStillCheckedAndApplied) {
    const Bytes payload = OutputBlockPayload(11);
    // With nothing queued the check is still applied: a frame with a damaged check (the trailing
    // 1) is rejected and the image keeps its old block 2.
    EXPECT_FALSE(Feed(ReplyFrame(KTVCommand::kReplyData, 0, kBlockOutput, 2, 0xAB, payload, 1)));
    EXPECT_NE(LiveOutputBlock(2), payload);
    EXPECT_TRUE(Feed(ReplyFrame(KTVCommand::kReplyData, 0, kBlockOutput, 2, 0xAB, payload)));
    EXPECT_EQ(LiveOutputBlock(2), payload);
    EXPECT_TRUE(Feed(Acknowledge()));
    // No TransferPosition is posted, because there was no queued packet whose index could be
    // reported.
    EXPECT_TRUE(sink.Of<posted::TransferPosition>().empty());
}

// A frame of a declared length that does not fit the 400-byte frame buffer is dropped and the
// assembler resets; the largest that fits is assembled.
TEST_F(KTVCommandTest, NoDeclaredLengthWritesPastTheFrameBuffer) {
    // A payload of exactly this length fills the frame buffer with the reply overhead. One byte
    // more must be refused.
    const std::size_t fits = KTVCommand::kFrameBufferSize - KTVCommand::kReplyOverhead;
    const struct {
        std::size_t length;
        bool taken;
    } cases[] = {{fits, true}, {fits + 1, false}, {0xFFFF, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        command.Clear();
        SendData* head = PushSent();
        const Bytes frame = ReplyFrame(KTVCommand::kReplyAcknowledge, 0, 3, 0, 0, Bytes(c.length, 0x5A));
        bool dispatched = false;
        // The frame is fed in report-sized chunks, as input reports deliver it. The results are
        // OR-ed because the finishing chunk decides and later chunks must not mask it.
        for (std::size_t at = 0; at < frame.size(); at += kHidReportDataSize) {
            const std::size_t end = std::min(frame.size(), at + kHidReportDataSize);
            dispatched = Feed(Bytes(frame.begin() + static_cast<std::ptrdiff_t>(at),
                                    frame.begin() + static_cast<std::ptrdiff_t>(end))) ||
                         dispatched;
        }
        EXPECT_EQ(dispatched, c.taken);
        if (!c.taken) {
            EXPECT_EQ(command.Head(), head);
            // After a refused length, the assembler has reset and hunts for sync again, so a fresh
            // acknowledge still pops the head.
            EXPECT_TRUE(Feed(Acknowledge())) << "the assembler hunts again";
        }
        EXPECT_EQ(command.Count(), 0);
    }
}

// The unit's largest reply starting late in one report and ending in the next: only the frame's
// own bytes are kept, whatever follows it in the second report.
TEST_F(KTVCommandTest, AReplyStartingLateInAReportIsAssembledAcrossTwo) {
    PushSent();
    const Bytes payload = OutputBlockPayload(21);
    const Bytes frame = ReplyFrame(KTVCommand::kReplyData, 0, kBlockOutput, 6, 0xAB, payload);
    // Five noise bytes come before the frame, and the tail is padded with 0x33 up to two reports'
    // worth of data.
    Bytes stream(5, 0x11);
    stream.insert(stream.end(), frame.begin(), frame.end());
    stream.resize(2 * kHidReportDataSize, 0x33);
    HidReport first{};
    HidReport second{};
    std::copy_n(stream.begin(), kHidReportDataSize, first.begin() + 1);
    std::copy_n(stream.begin() + kHidReportDataSize, kHidReportDataSize, second.begin() + 1);

    EXPECT_FALSE(command.FeedInputReport(first));
    // FeedInputReport zeroes the report it consumed even though the frame is not complete yet.
    EXPECT_TRUE(std::all_of(first.begin(), first.end(), [](auto b) { return b == 0; })) << "report consumed";
    EXPECT_TRUE(command.FeedInputReport(second));
    EXPECT_EQ(LiveOutputBlock(6), payload);
    EXPECT_EQ(command.Count(), 0);
}

TEST_F(KTVCommandTest, AClosedDeviceEndsTheReadAtOnce) {
    PushSent();
    command.Flags().deviceOpen = 0;
    HidReport report{};
    const Bytes ack = Acknowledge();
    std::copy(ack.begin(), ack.end(), report.begin() + 1);
    // Even with a whole acknowledge in the report, the closed flag makes the read end at once, and
    // the head is not popped.
    EXPECT_TRUE(command.FeedInputReport(report));
    EXPECT_EQ(command.Count(), 1) << "nothing was assembled";
}

// What the reply to an ordinary packet of a sequence tells the view.
TEST_F(KTVCommandTest, TheProgressStepOfASequence) {
    using Done = posted::TransferDone;
    using Position = posted::TransferPosition;
    const struct {
        const char* name;
        std::function<void(SendData&)> mark;
        int kind;
        std::vector<PostedEvent> posted;
    } cases[] = {
        {"no index", [](SendData&) {}, KTVCommand::kReplyAcknowledge, {}},
        {"index", [](SendData& p) { p.m_nProgressIndex = 7; }, KTVCommand::kReplyAcknowledge, {Position{7}}},
        {"ends A",
         [](SendData& p) {
             p.m_nProgressIndex = 17;
             p.m_bEndsSequenceA = true;
         },
         KTVCommand::kReplyAcknowledge,
         {Position{17}, Done{Done::End::kA}}},
        {"ends B",
         [](SendData& p) {
             p.m_nProgressIndex = 3;
             p.m_bEndsSequenceB = true;
         },
         KTVCommand::kReplyAcknowledge,
         {Position{3}, Done{Done::End::kB}}},
        {"ends A, not fully sent",
         [](SendData& p) {
             p.m_nProgressIndex = 2;
             p.m_bEndsSequenceA = true;
             p.m_nPosition = 3;
         },
         KTVCommand::kReplyAcknowledge,
         {Position{2}}},
        {"ends on any reply, even send-again",
         [](SendData& p) {
             p.m_nProgressIndex = 4;
             p.m_bEndsOnAnyReply = true;
         },
         KTVCommand::kReplySendAgain,
         {Done{Done::End::kA}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        command.Clear();
        sink.Clear();
        SendData packet = BuildSystemRead(kSysMaster, 0);
        // The packet is marked fully sent before mark runs, so the "not fully sent" case can
        // override the position to 3.
        packet.m_nPosition = packet.Length();
        c.mark(packet);
        command.Push(std::move(packet));
        // Every case answers with an empty frame of the chosen kind, so only the packet's marks
        // decide what is posted.
        EXPECT_TRUE(Feed(ReplyFrame(c.kind, 0, 3, 0, 0, {})));
        EXPECT_EQ(sink.Events(), c.posted);
    }
}

// The replies to the firmware steps: status line (in the language of the moment), progress bar one
// further per reply, and the end of the update.
TEST_F(KTVCommandTest, TheProgressStepOfAFirmwareUpdate) {
    using M = PostedEvent;
    auto status = [](UpgradeStatus s, int language) { return M{posted::UpgradeStatusLine{s, language}}; };
    auto progress = [](int position) { return M{posted::UpgradeProgress{position}}; };
    const M done{posted::UpgradeDone{}};
    const struct {
        const char* name;
        int language;
        int mainUnitLoaded;
        std::vector<int> steps;
        std::vector<M> posted;
        int finished;
    } cases[] = {
        {"main unit, English",
         kLangEnglish,
         1,
         {0xB0, 0xB1, 0xB2, 0xB2, 0xB3},
         {status(UpgradeStatus::kReady, 0), progress(1), progress(2), status(UpgradeStatus::kProgramming, 0),
          progress(3), progress(4), status(UpgradeStatus::kUpdated, 0), done, progress(5)},
         1},
        {"main unit, Chinese",
         kLangChinese,
         1,
         {0xB0, 0xB2, 0xB3},
         {status(UpgradeStatus::kReady, 1), progress(1), status(UpgradeStatus::kProgramming, 1), progress(2),
          status(UpgradeStatus::kUpdated, 1), done, progress(3)},
         1},
        {"controller, English",
         kLangEnglish,
         0,
         {0xE0, 0xE1, 0xE2, 0xE2, 0xE3},
         {progress(1), progress(2), status(UpgradeStatus::kControllerData, 0), progress(3),
          status(UpgradeStatus::kControllerData, 0), progress(4), status(UpgradeStatus::kControllerDone, 0),
          done, progress(5)},
         0},
        {"controller, Chinese, main-unit file loaded",
         kLangChinese,
         1,
         {0xE0, 0xE1, 0xE3},
         {progress(1), status(UpgradeStatus::kControllerTransfer, 1), progress(2),
          status(UpgradeStatus::kControllerDone, 1), progress(3)},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The status line takes the language from g_nLanguage at reply time. The events carry 0
        // for English and 1 for Chinese in these cases.
        g_nLanguage = c.language;
        command.Clear();
        sink.Clear();
        // The bar is restarted for each case and moves one step per acknowledged reply, so a run
        // of five steps ends at progress 5.
        command.SetUpgradeProgress(0);
        command.Flags().upgradeFinished = 0;
        // mainUnitLoaded changes the controller steps. With it set, 0xE1 posts ControllerTransfer
        // and 0xE3 posts no UpgradeDone. Only the main unit's 0xB3 sets upgradeFinished.
        command.Flags().mainUnitLoaded = c.mainUnitLoaded;
        for (int step : c.steps) {
            // Repeated steps differ: a second 0xB2 only moves the bar, while each 0xE2 posts
            // ControllerData again. On a final step, UpgradeDone is posted before the last
            // progress.
            PushSent(StepPacket(step));
            ASSERT_TRUE(Feed(ReplyFrame(KTVCommand::kReplyAcknowledge, 0, kBlockSystem, step, 0, {})));
        }
        EXPECT_EQ(sink.Events(), c.posted);
        EXPECT_EQ(command.Flags().upgradeFinished.load(), c.finished);
    }
    // Every status an event can carry has its text in both languages (0xE1's only in Chinese).
    EXPECT_EQ(UpgradeStatusText(UpgradeStatus::kUpdated).Get(kLangChinese), "更新完成!");
    // A status value with no entry gives empty text rather than failing.
    EXPECT_TRUE(UpgradeStatusText(static_cast<UpgradeStatus>(99)).en.empty());
}

// Whatever a firmware step's reply carries, only an acknowledge moves the update on: send-again
// rewinds the step, any other reply fails the update without moving the bar.
TEST_F(KTVCommandTest, AFirmwareStepMovesOnOnlyOnItsAcknowledge) {
    using Failed = posted::UpgradeFailed;
    const struct {
        const char* name;
        int step;
        int kind;
        Bytes payload;
        int queued;  // after the reply
        std::vector<PostedEvent> posted;
    } cases[] = {
        {"acknowledge",
         0xB3,
         KTVCommand::kReplyAcknowledge,
         {},
         0,
         {posted::UpgradeStatusLine{UpgradeStatus::kUpdated, 0}, posted::UpgradeDone{},
          posted::UpgradeProgress{1}}},
        {"send again", 0xB3, KTVCommand::kReplySendAgain, {}, 1, {}},
        {"data", 0xB0, KTVCommand::kReplyData, Bytes(16, 0x5A), 1, {Failed{0xB0, 102}}},
        {"data without payload", 0xB3, KTVCommand::kReplyData, {}, 1, {Failed{0xB3, 102}}},
        {"unknown kind", 0xE3, 0, {}, 1, {Failed{0xE3, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_nLanguage = kLangEnglish;
        command.Clear();
        sink.Clear();
        command.SetUpgradeProgress(0);
        command.Flags().upgradeFinished = 0;
        command.Flags().upgradeFailed = 0;
        command.Flags().mainUnitLoaded = 1;
        // The step packet is queued fully sent, so the head's position shows afterwards whether
        // the reply rewound it.
        SendData* head = PushSent(StepPacket(c.step));
        ASSERT_TRUE(Feed(ReplyFrame(c.kind, 0, kBlockSystem, c.step, 0, c.payload)));
        EXPECT_EQ(command.LastReplyKind(), c.kind);
        EXPECT_EQ(sink.Events(), c.posted);
        EXPECT_EQ(command.Count(), c.queued);
        if (c.queued == 1) {
            EXPECT_EQ(command.Head(), head);
            // Only send-again rewinds the step to position 0. A failing reply leaves the packet
            // queued and fully sent.
            EXPECT_EQ(head->m_nPosition, c.kind == KTVCommand::kReplySendAgain ? 0 : head->Length());
        }
        // The update counts as failed exactly when the first expected event is UpgradeFailed. The
        // codes 102 and 0 are the values the cases expect.
        const bool failed = !c.posted.empty() && std::holds_alternative<Failed>(c.posted[0]);
        EXPECT_EQ(command.Flags().upgradeFailed.load(), failed ? 1 : 0);
        EXPECT_EQ(command.Flags().upgradeFinished.load(), c.kind == KTVCommand::kReplyAcknowledge ? 1 : 0);
        // Unlike a data reply to an ordinary packet, a firmware step's data reply never sets
        // linkStopped, even with an empty payload.
        EXPECT_EQ(command.Flags().linkStopped.load(), 0);
    }
}

// One thread pushes while another takes the head, answers and pops: every packet arrives once, in
// order.
TEST_F(KTVCommandTest, OnePusherAndOneConsumerAtTheSameTime) {
    constexpr int kPackets = 2000;
    // The pusher runs without pause while this thread consumes, so Push and the head, feed and pop
    // path overlap.
    std::thread pusher([this] {
        for (int i = 1; i <= kPackets; ++i) {
            SendData packet = BuildStatusPoll();
            packet.m_nProgressIndex = i;
            command.Push(std::move(packet));
        }
    });
    int answered = 0;
    const Bytes ack = Acknowledge();
    while (answered < kPackets) {
        SendData* head = command.Head();
        if (head == nullptr) {
            std::this_thread::yield();
            continue;
        }
        HidReport report{};
        // The head is drained into reports until NextReport returns false, as the worker sends it,
        // before its acknowledge is fed.
        while (NextReport(*head, report)) {
        }
        ASSERT_TRUE(Feed(ack));
        ++answered;
    }
    pusher.join();
    EXPECT_EQ(command.Count(), 0);
    // Each acknowledge posts the head's index. Indices 1 to 2000 in order therefore show that
    // every packet was answered exactly once and none was reordered.
    const auto positions = sink.Of<posted::TransferPosition>();
    ASSERT_EQ(positions.size(), static_cast<std::size_t>(kPackets));
    for (int i = 0; i < kPackets; ++i) {
        EXPECT_EQ(positions[static_cast<std::size_t>(i)].index, i + 1);
    }
}

}  // namespace
