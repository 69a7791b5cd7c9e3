// The Windows USB bus over a fake of the Windows HID calls (FakeWin32Hid), faked at link time so
// the bus's own code runs as it does against SetupAPI and the HID class driver.
#include "link/Win32HidBus.h"

#include <gtest/gtest.h>

#include "link/FakeWin32Hid.h"
#include "link/LinkTestSupport.h"

using namespace link_test;
using fake_win32hid::FakeWin32Hid;
using fake_win32hid::InterfaceSetup;
using fake_win32hid::Request;
using namespace std::chrono_literals;

namespace {

FakeWin32Hid& Fake() {
    return FakeWin32Hid::Get();
}

class Win32HidBusTest : public ::testing::Test {
protected:
    struct FreshFake {
        FreshFake() { Fake().Reset(); }
    } fresh;
};

// Enumerate lists only the unit's full identity; Candidates also lists other releases and the
// interfaces that would not tell who they are, each with the reason.
TEST_F(Win32HidBusTest, ListingsKeepToTheUnitAndSayWhyOthersAreNotUsed) {
    constexpr unsigned long kErrorGenFailure = 31;
    const std::string unit = Fake().Plug(std::make_shared<EchoEndpoint>());
    const std::string oldRelease =
        Fake().Plug(std::make_shared<EchoEndpoint>(HidIdentity{0x0483, 0x5750, 0x0100}));
    const std::string keyboard =
        Fake().Plug(std::make_shared<EchoEndpoint>(HidIdentity{0x046D, 0xC31C, 0x0110}));
    const std::string held =
        Fake().Plug(std::make_shared<EchoEndpoint>(), InterfaceSetup{kErrorGenFailure, 0});

    Win32HidBus bus;
    const std::vector<HidDeviceInfo> devices = bus.Enumerate();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].path, unit);
    EXPECT_EQ(devices[0].identity, kUnitIdentity);

    const std::vector<HidCandidate> candidates = bus.Candidates();
    ASSERT_EQ(candidates.size(), 3u);
    EXPECT_EQ(candidates[0].path, unit);
    EXPECT_TRUE(candidates[0].openable);
    EXPECT_EQ(candidates[1].path, oldRelease);
    EXPECT_EQ(candidates[1].identity.version, 0x0100);
    EXPECT_EQ(candidates[2].path, held);
    EXPECT_FALSE(candidates[2].openable);
    EXPECT_NE(candidates[2].problem.find("system error 31"), std::string::npos) << candidates[2].problem;
}

// Whole 313-byte reports with report id 0 go each way, one class-driver call per report; a failed
// request leaves nothing stale in the buffer and says why, and a unit that goes fails every
// request of its open handle.
TEST_F(Win32HidBusTest, ReportsTravelWholeAndFailuresLeaveNothingStale) {
    auto endpoint = std::make_shared<EchoEndpoint>();
    const std::string path = Fake().Plug(endpoint);
    Win32HidBus bus;
    const std::unique_ptr<HidDevice> device = bus.Open(path);
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(bus.OpenError().empty());
    EXPECT_EQ(device->OutputPath(), "HidD_SetOutputReport");
    EXPECT_TRUE(device->MayBlock());

    HidReport sent{};
    for (std::size_t i = 1; i < sent.size(); ++i) {
        sent[i] = static_cast<std::uint8_t>(i * 7);
    }
    ASSERT_TRUE(device->SetOutputReport(sent));
    ASSERT_EQ(endpoint->Outputs().size(), 1u);
    EXPECT_EQ(endpoint->Outputs()[0], sent);
    HidReport received{};
    received.fill(0xEE);
    ASSERT_TRUE(device->GetInputReport(received));
    EXPECT_EQ(received, sent);
    EXPECT_TRUE(device->LastError().empty());

    constexpr unsigned long kErrorCrc = 23;
    Fake().FailNext(path, Request::kInput, kErrorCrc);
    received.fill(0xEE);
    EXPECT_FALSE(device->GetInputReport(received));
    EXPECT_EQ(received, HidReport{});
    EXPECT_EQ(device->LastError(), "system error 23");
    Fake().FailNext(path, Request::kOutput, kErrorCrc);
    EXPECT_FALSE(device->SetOutputReport(sent));
    EXPECT_EQ(endpoint->Outputs().size(), 1u);

    device->Purge();
    Fake().Unplug(path);
    EXPECT_FALSE(device->SetOutputReport(sent));
    EXPECT_FALSE(device->GetInputReport(received));
    EXPECT_EQ(device->LastError(), "system error 1167");

    const FakeWin32Hid::Traffic traffic = Fake().TrafficOf(path);
    EXPECT_EQ(traffic.outputs, 1);
    EXPECT_EQ(traffic.inputs, 1);
    EXPECT_EQ(traffic.flushes, 1);
    EXPECT_FALSE(traffic.wrongSize);
}

TEST_F(Win32HidBusTest, OpenFailuresTellTheUserWhatToDo) {
    struct Case {
        unsigned long error;
        const char* words;  // in the message; empty when only the system's words are given
    };
    const Case cases[] = {
        {5, "another program has the unit open"},
        {32, "another program has the unit open"},
        {1167, "no longer there"},
        {31, ""},
    };
    Win32HidBus bus;
    for (const Case& c : cases) {
        const std::string path = Fake().Plug(std::make_shared<EchoEndpoint>(), InterfaceSetup{0, c.error});
        EXPECT_EQ(bus.Open(path), nullptr) << c.error;
        const std::string message = bus.OpenError();
        EXPECT_NE(message.find(path), std::string::npos) << message;
        EXPECT_NE(message.find("system error " + std::to_string(c.error)), std::string::npos) << message;
        EXPECT_NE(message.find(c.words), std::string::npos) << message;
        EXPECT_EQ(std::string(c.words).empty(), message.find('(') == std::string::npos) << message;
    }
    EXPECT_EQ(bus.Open("\\\\?\\hid#gone"), nullptr);
    EXPECT_NE(bus.OpenError().find("no longer there"), std::string::npos);
    EXPECT_NE(bus.Open(Fake().Plug(std::make_shared<EchoEndpoint>())), nullptr);
    EXPECT_TRUE(bus.OpenError().empty());
}

// Arrivals of other devices are not the unit's; with notifications and, where the system cannot
// announce, by listing.
TEST_F(Win32HidBusTest, ArrivalsAndRemovalsWithOrWithoutNotifications) {
    for (const bool announcing : {true, false}) {
        SCOPED_TRACE(announcing ? "notifications" : "listing");
        Fake().Reset();
        Fake().SetAnnouncing(announcing);
        Notifications notifications;
        Win32HidBus bus(kUnitIdentity, 5ms);
        ASSERT_TRUE(bus.Watch(notifications.Arrival(), notifications.Removal()));
        EXPECT_EQ(bus.WatchingNotifications(), announcing);
        Fake().Plug(std::make_shared<EchoEndpoint>(HidIdentity{0x046D, 0xC31C, 0x0110}));
        const std::string unit = Fake().Plug(std::make_shared<EchoEndpoint>());
        EXPECT_EQ(notifications.WaitFor(1), (std::vector<Notifications::Event>{{true, unit}}));
        Fake().Unplug(unit);
        const std::vector<Notifications::Event> events = notifications.WaitFor(2);
        ASSERT_GE(events.size(), 2u);
        EXPECT_EQ(events[1], (Notifications::Event{false, unit}));
        bus.Unwatch();
        const std::size_t seen = notifications.Events().size();
        Fake().Plug(std::make_shared<EchoEndpoint>());
        std::this_thread::sleep_for(20ms);
        EXPECT_EQ(notifications.Events().size(), seen);
    }
}

}  // namespace
