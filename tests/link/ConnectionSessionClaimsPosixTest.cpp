// Two copies of the program on one unit served on a socket, with the claim store of the user's
// settings between them. The socket bus is built on POSIX systems only.
#include <gtest/gtest.h>

#include "link/ClaimOwner.h"
#include "link/LinkTestSupport.h"
#include "link/LinkWorkerSupport.h"
#include "link/SessionTestSupport.h"
#include "link/SharedClaimStore.h"
#include "link/VirtualHidBus.h"
#include "sim/VirtualHidServer.h"

using namespace session_test;

namespace {

// Two copies of the program, each with its own bus on the one socket a unit is served on, and the
// claim store of the user's settings between them.
TEST(ConnectionSessionClaims, TheCopyThatOpenedTheArrivingUnitKeepsItTheOtherIgnoresIt) {
    ModelReset reset;
    ConfigFolder config;
    link_test::TempDir dir;
    const std::string socket = dir.File("unit");
    VirtualClock clock{kClockSpeedUp};
    auto unit = std::make_shared<SimulatedUnit>(&clock);
    VirtualHidServer server(unit);
    ASSERT_TRUE(server.Listen(socket));
    server.Remove();

    const VirtualHidTiming timing{1000ms, 20ms};
    VirtualHidBus busA(socket, kUnitIdentity, timing);
    VirtualHidBus busB(socket, kUnitIdentity, timing);
    SharedClaimStore claimsA;
    SharedClaimStore claimsB;
    SessionRig first(busA, clock, claimsA);
    SessionRig second(busB, clock, claimsB);
    first.session.Start();
    second.session.Start();
    first.PumpFor(100ms);
    second.PumpFor(100ms);
    EXPECT_FALSE(first.session.Connected());
    EXPECT_FALSE(second.session.Connected());

    server.Arrive();
    ASSERT_TRUE(first.PumpUntil([&] { return first.session.Connected(); }));
    second.PumpFor(300ms);
    EXPECT_FALSE(second.session.Connected());
    EXPECT_TRUE(second.frontEnd.shown.empty());
    EXPECT_FALSE(claimsB.IsPathFree(socket));
    EXPECT_EQ(claimsB.ClaimedPaths(), std::vector<std::string>{socket});
    ASSERT_TRUE(first.PumpUntilOnline());

    // The button of the second copy does not take a unit the first one holds.
    second.session.OnConnectButton();
    EXPECT_FALSE(second.session.Connected());

    first.session.OnConnectButton();
    EXPECT_TRUE(claimsB.IsPathFree(socket));
    second.session.OnConnectButton();
    ASSERT_TRUE(second.PumpUntilOnline());
    second.session.OnConnectButton();
    first.session.Link().StopLink();
}

// Two copies of the program and a unit that, as on Linux, comes back from the restart into its
// updater under a new path. The copy that updates it claims the new path before it uses it and
// lets the old one go; the other copy, told of the unit's arrival, keeps off the updater, and, having
// lost the unit at start-up and been told who holds it, connects by itself once it is let go.
TEST(ConnectionSessionClaims, AUnitBackUnderANewPathIsClaimedBeforeItIsUsed) {
    ModelReset reset;
    ConfigFolder config;
    link_test::TempDir dir;
    const std::string socket = dir.File("unit");
    VirtualClock clock{kClockSpeedUp};
    auto unit = std::make_shared<SimulatedUnit>(&clock);
    unit->SetRestartDelay(1000ms);
    VirtualHidServer server(unit);
    server.SetNewPathOnReturn(true);
    ASSERT_TRUE(server.Listen(socket));
    const std::string before = server.SocketPath();

    const VirtualHidTiming timing{1000ms, 20ms};
    VirtualHidBus busA(socket, kUnitIdentity, timing);
    VirtualHidBus busB(socket, kUnitIdentity, timing);
    SharedClaimStore claimsA;
    SharedClaimStore claimsB;
    SessionRig first(busA, clock, claimsA);
    SessionRig second(busB, clock, claimsB);
    first.session.Start();
    second.session.Start();
    ASSERT_TRUE(first.PumpUntilOnline());
    second.PumpFor(100ms);
    EXPECT_FALSE(second.session.Connected());
    const std::string holder = ClaimOwner::Current().Describe();
    EXPECT_EQ(second.session.EndDetail(), "the unit is in use by " + holder);
    EXPECT_TRUE(second.frontEnd.shown.empty());  // as any start-up without a unit to take
    second.session.OnConnectButton();
    EXPECT_EQ(second.frontEnd.shown, std::vector{SessionText::kUnableToConnect});
    EXPECT_EQ(second.frontEnd.details, std::vector{"the unit is in use by " + holder});
    EXPECT_EQ(first.session.ClaimedPath(), before);

    // The update, as the firmware sender queues it.
    first.session.Link().StopLink();
    SessionQueue::Of(first.session).Clear();
    first.session.Flags().upgrade = 1;
    first.session.Flags().mainUnitLoaded = 1;
    bool queued = false;
    first.session.SetBlockProvider([&] {
        if (!std::exchange(queued, true)) {
            std::lock_guard lock(SessionQueue::LockOf(first.session));
            for (int step : {0xB0, 0xB1, 0xB2, 0xB3}) {
                SessionQueue::Of(first.session)
                    .Push(link_test::StepPacket(step, step == 0xB2 ? Bytes(296, 0x11) : Bytes(16, 0)));
            }
        }
    });
    first.session.StartLink();
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (first.session.Connected() && std::chrono::steady_clock::now() < end) {
        first.PumpFor(5ms);
        second.PumpFor(5ms);  // told of the unit leaving and coming back meanwhile
        EXPECT_FALSE(second.session.Connected());
    }
    ASSERT_EQ(first.session.LastEnd(), ConnectionSession::EndReason::kUpdateDone);
    EXPECT_EQ(unit->Steps(), (std::vector{0xB0, 0xB1, 0xB2, 0xB3}));
    const std::string after = server.SocketPath();
    EXPECT_NE(after, before);
    EXPECT_EQ(first.session.Link().DevicePath(), after);
    // Only the first copy's identity request ever reached the unit: nothing talked into the updater.
    int identityReads = 0;
    for (const auto& frame : unit->Frames()) {
        identityReads += frame[4] == kClassRead && frame[7] == kBlockSystem && frame[8] == kSysIdentity;
    }
    EXPECT_EQ(identityReads, 1);
    EXPECT_EQ(second.frontEnd.shown.size(), 1u) << "arrivals are not news";
    EXPECT_TRUE(claimsB.ClaimedPaths().empty());

    // The update ended the first copy's connection and let the unit go: the second takes it.
    EXPECT_TRUE(second.session.ConnectReleasedUnit());
    ASSERT_TRUE(second.PumpUntilOnline());
    EXPECT_EQ(second.session.ClaimedPath(), after);
    EXPECT_EQ(claimsA.ClaimedPaths(), std::vector{after});
    second.session.Link().StopLink();
    first.session.Link().StopLink();
}

}  // namespace
