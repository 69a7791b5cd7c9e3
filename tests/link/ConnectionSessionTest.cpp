// The connection session against the simulated unit on a virtual clock: connecting at start-up,
// by the button and on arrival, identity check, read-back, failures (two copies of the program sharing
// one claim store: ConnectionSessionClaimsPosixTest.cpp).
#include <gtest/gtest.h>

#include <numeric>

#include "link/LinkTestSupport.h"
#include "link/SessionTestSupport.h"
#include "model/BlockLayout.h"
#include "model/KTV_Data.h"
#include "model/PostedEvents.h"

using namespace session_test;

namespace {

// Settings that differ from the program's defaults wherever the read-back looks.
void TuneUnit(SimulatedUnit& unit) {
    // Output c gets gain 40 + c (40 for output 0, 41 for output 1, and so on) and the master
    // volume becomes 33, so a read-back that kept the program's values fails the comparisons.
    unit.WithMemory([](UnitMemory& memory) {
        ImageBytes& live = *memory.Image(0);
        for (int c = 0; c < kImageOutputs; ++c) {
            PutWord(live, OutputBlockOffset(c) + OutBlock::kGain, 40 + c);
        }
        memory.SetMasterVolume(33);
    });
}

// Copies the slice under the model lock, so the live image cannot change while it is taken.
Bytes LiveBytes(std::size_t offset, std::size_t size) {
    ModelLock lock(ModelMutex());
    const auto live = TheDeviceImage().Live().subspan(offset, size);
    return Bytes(live.begin(), live.end());
}

// The unqualified unit, session, rig, frontEnd, claims, path, bus and clock used below come from
// SimulatedSession.
class ConnectionSessionTest : public ::testing::Test, public SimulatedSession {};

}  // namespace

TEST_F(ConnectionSessionTest, StartWithoutUnitShowsNothingThenArrivalConnectsWithoutTheButton) {
    // Removal is signalled before Start, so start-up finds no unit and must neither show a message
    // nor change the connect state.
    unit->SignalRemoval();
    session.Start();
    rig.PumpFor(200ms);
    EXPECT_FALSE(session.Connected());
    EXPECT_TRUE(frontEnd.shown.empty());
    EXPECT_TRUE(frontEnd.connectStates.empty());

    // Arrival alone must bring the session online; the button is never pressed here.
    unit->SignalArrival();
    ASSERT_TRUE(rig.PumpUntilOnline());
    EXPECT_EQ(frontEnd.connectStates, std::vector<bool>{true});
    EXPECT_FALSE(claims.IsPathFree(path));
    EXPECT_EQ(session.DeviceName(), SimulatedUnit::kDefaultIdentity);
    EXPECT_TRUE(frontEnd.shown.empty());
}

TEST_F(ConnectionSessionTest, ReadBackQueuesEighteenPacketsWithTheBarRunningTo17) {
    TuneUnit(*unit);
    session.OnConnectButton();
    ASSERT_TRUE(rig.PumpUntilOnline());

    EXPECT_EQ(FramesLike(kClassRead, kBlockSystem, kSysIdentity), 1);
    // Read frames other than the identity request and status polls are the read-back: 18 packets,
    // whose progress positions run 1 to 17.
    int reads = 0;
    for (const auto& frame : unit->Frames()) {
        reads += frame[4] == kClassRead &&
                 !(frame[7] == kBlockSystem && (frame[8] == kSysIdentity || frame[8] == kSysStatusPoll));
    }
    EXPECT_EQ(reads, 18);
    EXPECT_EQ(frontEnd.transferRanges, std::vector<int>{17});
    EXPECT_EQ(frontEnd.busyModes, std::vector<BusyMode>{BusyMode::kView});
    std::vector<int> expected(17);
    std::iota(expected.begin(), expected.end(), 1);  // index 0 moves nothing
    EXPECT_EQ(frontEnd.transferPositions, expected);
    EXPECT_FALSE(frontEnd.busyShown);
    EXPECT_GE(frontEnd.refreshes, 1);

    // The unit's settings are in the image and in the records, and nothing is sent back.
    for (int c = 0; c < kImageOutputs; ++c) {
        EXPECT_EQ(LiveBytes(OutputBlockOffset(c), kOutputBlockSentSize),
                  UnitBytes(0, OutputBlockOffset(c), kOutputBlockSentSize));
        EXPECT_EQ(rig.doc.GetData().GetOutput(c).GetGain(), 40 + c);
    }
    // Once the rig is drained, no frame the unit saw may be a write.
    ASSERT_TRUE(rig.Drain());
    for (const auto& frame : unit->Frames()) {
        EXPECT_NE(frame[4], kClassWrite);
    }
}

TEST_F(ConnectionSessionTest, ConnectWhileConnectedDisconnectsAndConnectAgainReadsBackAgain) {
    session.OnConnectButton();
    ASSERT_TRUE(rig.PumpUntilOnline());
    const auto before = clock.Now();
    session.OnConnectButton();
    EXPECT_FALSE(session.Connected());
    // Disconnecting spends at least 500 ms of clock time before it returns.
    EXPECT_GE(clock.Now() - before, 500ms);
    EXPECT_EQ(g_nOnline.load(), 0);
    EXPECT_TRUE(claims.IsPathFree(path));
    EXPECT_EQ(session.LastEnd(), ConnectionSession::EndReason::kUserDisconnect);
    EXPECT_EQ(frontEnd.connectStates, (std::vector<bool>{true, false}));

    session.OnConnectButton();
    ASSERT_TRUE(rig.PumpUntilOnline());
    // Each connect sends one identity read and one read of output block 7, so two connects give
    // two of each.
    EXPECT_EQ(FramesLike(kClassRead, kBlockSystem, kSysIdentity), 2);
    EXPECT_EQ(FramesLike(kClassRead, kBlockOutput, 7), 2);
    EXPECT_TRUE(frontEnd.shown.empty());
}

TEST_F(ConnectionSessionTest, OnlyTheIdentityMarkerDecidesTheConnection) {
    struct Case {
        const char* identity;
        bool connects;
    };
    const Case cases[] = {
        {"DSP-K720T-EQ-V999", true},   // what follows the marker does not matter
        {"DSP-K720T-EX-V200", false},  // twelfth character off
        {"dsp-K720T-EQ-V200", false},
        {"DSP-K720T-E", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identity);
        unit->SetIdentityText(c.identity);
        frontEnd.shown.clear();
        session.OnConnectButton();
        if (c.connects) {
            ASSERT_TRUE(rig.PumpUntilOnline());
            // A case that connects is disconnected by a second press before the next case runs.
            session.OnConnectButton();
            continue;
        }
        // The output block read count taken before the failed connect must not grow, because a
        // mismatch stops before any read-back.
        const int blockReads = FramesLike(kClassRead, kBlockOutput, 0);
        ASSERT_TRUE(rig.PumpUntil([&] { return !session.Connected(); }));
        EXPECT_EQ(session.LastEnd(), ConnectionSession::EndReason::kIdentityMismatch);
        EXPECT_TRUE(frontEnd.shown.empty());  // silent
        EXPECT_EQ(FramesLike(kClassRead, kBlockOutput, 0), blockReads);
        EXPECT_EQ(session.QueuedCount(), 0);
        EXPECT_TRUE(claims.IsPathFree(path));
        ModelLock lock(ModelMutex());
        const auto& area = TheDeviceImage().System().identity;
        // After a mismatch the identity area of the image is left filled with spaces.
        EXPECT_TRUE(std::all_of(area.begin(), area.end(), [](std::uint8_t b) { return b == ' '; }));
    }
}

TEST_F(ConnectionSessionTest, UnpluggingDuringNormalOperationDisconnectsWithTheNotice) {
    session.Start();  // watches the bus; the unit is present, so it connects at once
    ASSERT_TRUE(rig.PumpUntilOnline());
    session.OnConnectButton();
    for (const int language : {kLangEnglish, kLangChinese}) {
        SCOPED_TRACE(language);
        g_nLanguage.store(language);
        frontEnd.shown.clear();
        // The first round's unplug leaves the bus empty, so the second round plugs a fresh unit
        // and takes its new path.
        if (bus.Enumerate().empty()) {
            path = bus.Plug(unit = std::make_shared<SimulatedUnit>(&clock));
        }
        session.OnConnectButton();
        ASSERT_TRUE(rig.PumpUntilOnline());
        bus.Unplug(path);
        ASSERT_TRUE(rig.PumpUntil([&] { return !session.Connected(); }));
        EXPECT_EQ(session.LastEnd(), ConnectionSession::EndReason::kRemoved);
        EXPECT_EQ(g_nOnline.load(), 0);
        EXPECT_TRUE(claims.IsPathFree(path));
        // "unable to connect" exists in the English interface only.
        EXPECT_EQ(frontEnd.shown, language == kLangEnglish ? std::vector{SessionText::kUnableToConnect}
                                                           : std::vector<SessionText>{});
    }
}

TEST_F(ConnectionSessionTest, ConnectWithoutUnitShowsTheFailureAndAutoConnectStaysQuiet) {
    bus.Unplug(path);
    // With no unit present the automatic connect stays silent, while the button shows the failure.
    session.OnAutoConnect();
    EXPECT_TRUE(frontEnd.shown.empty());
    session.OnConnectButton();
    EXPECT_EQ(frontEnd.shown, std::vector{SessionText::kUnableToConnect});
    EXPECT_FALSE(session.Connected());
}

TEST_F(ConnectionSessionTest, SilentUnitFailsTheLinkOnceAndClearsTheQueue) {
    session.OnConnectButton();
    ASSERT_TRUE(rig.PumpUntilOnline());
    // Once online, the unit stops answering, so the link must end as failed and show one notice.
    unit->SetFaults({.silent = true});
    ASSERT_TRUE(rig.PumpUntil([&] { return !session.Connected(); }));
    EXPECT_EQ(session.LastEnd(), ConnectionSession::EndReason::kLinkFailed);
    EXPECT_EQ(frontEnd.shown, std::vector{SessionText::kUnableToConnect});
    EXPECT_EQ(session.QueuedCount(), 0);
    rig.PumpFor(100ms);  // a late failure report of the ended link is no news
    EXPECT_EQ(frontEnd.shown.size(), 1u);
}

TEST_F(ConnectionSessionTest, UnitThatCannotServeAReadAsksForAFirmwareUpdate) {
    // Replies with zero-length data end the attempt with kFirmwareOld, and that message is the one
    // shown.
    unit->SetFaults({.zeroLengthData = true});
    session.OnConnectButton();
    ASSERT_TRUE(rig.PumpUntil([&] { return !frontEnd.shown.empty(); }));
    EXPECT_FALSE(session.Connected());
    EXPECT_EQ(session.LastEnd(), ConnectionSession::EndReason::kFirmwareOld);
    EXPECT_EQ(frontEnd.shown, std::vector{SessionText::kFirmwareOld});
}
