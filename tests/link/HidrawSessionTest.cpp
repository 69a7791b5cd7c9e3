// The connection session over the USB bus, with a simulated unit shown on a fake hidraw node: the
// system's reasons reach the failure notice, a unit this user may not open is named with what to
// do about it, and a node that goes mid-read is a removal, announced by udev or found by looking.
#include <gtest/gtest.h>

#include <cerrno>

#include "link/FakeHidraw.h"
#include "link/LinkTestSupport.h"
#include "link/SessionTestSupport.h"
#include "link/UnitBuses.h"

using namespace session_test;
using fake_hid::FakeHidraw;
using fake_hid::Request;
using link_test::BusKind;
using link_test::MakeUnitBus;
using link_test::UnitBus;
using link_test::WaitUntil;

namespace {

class HidrawSessionTest : public ::testing::Test {
protected:
    ~HidrawSessionTest() override {
        FakeHidraw::Get().Release(path);
        session.Link().StopLink();
    }

    ModelReset reset;
    VirtualClock clock{kClockSpeedUp};
    ProcessClaimStore claims;
    std::unique_ptr<UnitBus> unitBus = MakeUnitBus(BusKind::kHidraw);
    std::shared_ptr<SimulatedUnit> unit = std::make_shared<SimulatedUnit>(&clock);
    std::string path = unitBus->Plug(unit);
    SessionRig rig{unitBus->Bus(), clock, claims};
    ConnectionSession& session = rig.session;
    RecordingFrontEnd& frontEnd = rig.frontEnd;
};

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST_F(HidrawSessionTest, TheSystemsReasonReachesTheFailureNotice) {
    const struct {
        Request kind;
        int error;
        std::string words;
    } cases[] = {
        {Request::kInput, EPIPE, "ioctl (GINPUT): Broken pipe"},
        {Request::kOutput, EPROTO, "Protocol error (EPROTO)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        frontEnd.shown.clear();
        frontEnd.details.clear();
        session.OnConnectButton();
        ASSERT_TRUE(rig.PumpUntilOnline());
        FakeHidraw::Get().FailRequests(path, c.kind, c.error, 1'000'000);
        ASSERT_TRUE(rig.PumpUntil([&] { return !session.Connected(); }));
        FakeHidraw::Get().FailRequests(path, c.kind, c.error, 0);
        EXPECT_EQ(session.LastEnd(), ConnectionSession::EndReason::kLinkFailed);
        EXPECT_TRUE(Contains(session.EndDetail(), c.words)) << session.EndDetail();
        EXPECT_EQ(frontEnd.shown, std::vector{SessionText::kUnableToConnect});
        ASSERT_EQ(frontEnd.details.size(), 1u);
        EXPECT_EQ(frontEnd.details[0], session.EndDetail());
    }
}

TEST_F(HidrawSessionTest, AUnitThisUserMayNotOpenIsNamedWithWhatToDo) {
    const std::string permission =
        "found the unit at " + path + " but may not open it: install the udev rule (see README)";
    FakeHidraw::Get().SetOpenable(path, false);
    session.OnAutoConnect();
    EXPECT_TRUE(frontEnd.shown.empty()) << "start-up stays quiet";
    EXPECT_EQ(session.EndDetail(), permission);
    session.OnConnectButton();
    EXPECT_EQ(frontEnd.shown, std::vector{SessionText::kUnableToConnect});
    EXPECT_EQ(frontEnd.details, std::vector{permission});
    EXPECT_TRUE(claims.IsPathFree(path));

    FakeHidraw::Get().SetOpenable(path, true);
    session.OnConnectButton();
    ASSERT_TRUE(rig.PumpUntilOnline());
    EXPECT_EQ(session.EndDetail(), "");
}

// Unplugged while the kernel holds a poll, then plugged in again: the session disconnects with the
// notice and connects again by itself, whether udev announces the node or the bus looks for it.
class HidrawRemovalTest : public HidrawSessionTest, public ::testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(Announced, HidrawRemovalTest, ::testing::Bool(),
                         [](const auto& announced) { return announced.param ? "ByUdev" : "WithoutUdevd"; });

TEST_P(HidrawRemovalTest, ANodeThatGoesMidReadIsARemovalAndItsReturnAnArrival) {
    FakeHidraw::Get().SetUdevRunning(GetParam());
    session.Start();
    ASSERT_TRUE(rig.PumpUntilOnline());
    frontEnd.shown.clear();
    FakeHidraw::Get().Hang(path, Request::kInput);
    ASSERT_TRUE(WaitUntil([&] { return FakeHidraw::Get().Hanging(path); }, kPatience));
    unit->SignalRemoval();
    ASSERT_TRUE(rig.PumpUntil([&] { return !session.Connected(); }));
    EXPECT_EQ(session.LastEnd(), ConnectionSession::EndReason::kRemoved);
    EXPECT_EQ(frontEnd.shown, std::vector{SessionText::kUnableToConnect});
    EXPECT_TRUE(claims.IsPathFree(path));

    unit->SignalArrival();
    ASSERT_TRUE(rig.PumpUntilOnline());
    EXPECT_EQ(session.Link().DevicePath(), path);
}

}  // namespace
