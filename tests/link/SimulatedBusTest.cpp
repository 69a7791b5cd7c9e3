#include "link/SimulatedBus.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "link/LinkTestSupport.h"

using namespace link_test;

namespace {

// Leaves the bus from inside its own report call on the n-th output report, as a unit that is
// unplugged in the middle of a transfer.
class LeavingEndpoint : public EchoEndpoint {
public:
    explicit LeavingEndpoint(int leaveAt) : leaveAt_(leaveAt) {}
    void OnOutputReport(HidReportView report) override {
        EchoEndpoint::OnOutputReport(report);
        if (++count_ == leaveAt_) {
            SignalRemoval();
        }
    }

private:
    int leaveAt_;
    int count_ = 0;
};

class SimulatedBusTest : public ::testing::Test {
protected:
    std::shared_ptr<EchoEndpoint> first = std::make_shared<EchoEndpoint>();
    std::shared_ptr<EchoEndpoint> second = std::make_shared<EchoEndpoint>();
    std::shared_ptr<EchoEndpoint> otherVersion =
        std::make_shared<EchoEndpoint>(HidIdentity{0x0483, 0x5750, 0x0201});
    Notifications notifications;
    SimulatedBus bus;

    void SetUp() override {
        ASSERT_EQ(bus.Plug(first), "sim:0");
        ASSERT_EQ(bus.Plug(otherVersion), "sim:1");
        ASSERT_EQ(bus.Plug(second), "sim:2");
        ASSERT_TRUE(bus.Watch(notifications.Arrival(), notifications.Removal()));
    }

    static bool RoundTrip(HidDevice& device, std::uint8_t seed) {
        HidReport answer{};
        return device.SetOutputReport(Pattern(seed)) && device.GetInputReport(answer) &&
               answer == Pattern(seed);
    }
};

std::vector<std::string> Paths(const std::vector<HidDeviceInfo>& devices) {
    std::vector<std::string> paths;
    for (const HidDeviceInfo& device : devices) {
        paths.push_back(device.path);
    }
    return paths;
}

TEST_F(SimulatedBusTest, ListsTheWantedUnitsInOrderAndReachesEachOnItsOwn) {
    const std::vector<HidDeviceInfo> devices = bus.Enumerate();
    EXPECT_EQ(Paths(devices), (std::vector<std::string>{"sim:0", "sim:2"}));
    EXPECT_EQ(devices[0].identity, kUnitIdentity);

    std::unique_ptr<HidDevice> device = bus.Open(devices[0].path);
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(RoundTrip(*device, 1));
    EXPECT_EQ(first->Outputs(), std::vector<HidReport>{Pattern(1)});
    EXPECT_TRUE(second->Outputs().empty());
    EXPECT_EQ(bus.Open("sim:9"), nullptr);
    EXPECT_EQ(bus.Open(""), nullptr);
}

TEST_F(SimulatedBusTest, ARemovedUnitsDevicesStayDeadAfterItReturns) {
    std::unique_ptr<HidDevice> before = bus.Open("sim:0");
    std::unique_ptr<HidDevice> neighbour = bus.Open("sim:2");
    ASSERT_NE(before, nullptr);
    ASSERT_NE(neighbour, nullptr);

    first->SignalRemoval();
    EXPECT_EQ(notifications.Events(), (std::vector<Notifications::Event>{{false, "sim:0"}}));
    HidReport answer{};
    answer.fill(0x77);
    EXPECT_FALSE(before->SetOutputReport(Pattern(2)));
    EXPECT_FALSE(before->GetInputReport(answer));
    EXPECT_EQ(answer, HidReport{});
    EXPECT_EQ(bus.Open("sim:0"), nullptr);
    EXPECT_EQ(Paths(bus.Enumerate()), std::vector<std::string>{"sim:2"});
    EXPECT_TRUE(RoundTrip(*neighbour, 3));

    first->SignalArrival();
    EXPECT_EQ(notifications.Events(), (std::vector<Notifications::Event>{{false, "sim:0"}, {true, "sim:0"}}));
    EXPECT_FALSE(RoundTrip(*before, 4));
    std::unique_ptr<HidDevice> after = bus.Open("sim:0");
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(RoundTrip(*after, 5));

    // A unit of another identity coming back is not an arrival of a unit this bus looks for.
    otherVersion->SignalRemoval();
    otherVersion->SignalArrival();
    EXPECT_EQ(notifications.Events().size(), 3u);
}

// As on Linux, where the kernel keeps a node's number while it is open: the unit leaves under its
// path and comes back under a new one, which is a new device; the old path reaches nothing.
TEST_F(SimulatedBusTest, AUnitBackUnderANewPathIsANewDevice) {
    bus.SetNewPathOnReturn(true);
    std::unique_ptr<HidDevice> before = bus.Open("sim:0");
    ASSERT_NE(before, nullptr);
    first->SignalRemoval();
    first->SignalArrival();
    EXPECT_EQ(notifications.Events(), (std::vector<Notifications::Event>{{false, "sim:0"}, {true, "sim:3"}}));
    EXPECT_EQ(Paths(bus.Enumerate()), (std::vector<std::string>{"sim:3", "sim:2"}));
    EXPECT_EQ(bus.Open("sim:0"), nullptr);
    EXPECT_FALSE(RoundTrip(*before, 6));
    std::unique_ptr<HidDevice> after = bus.Open("sim:3");
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(RoundTrip(*after, 7));
    EXPECT_EQ(bus.Plug(std::make_shared<EchoEndpoint>()), "sim:4");  // no path is given twice
}

TEST_F(SimulatedBusTest, AUnitMayLeaveFromInsideAReport) {
    auto leaving = std::make_shared<LeavingEndpoint>(2);
    const std::string path = bus.Plug(leaving);
    std::unique_ptr<HidDevice> device = bus.Open(path);
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(device->SetOutputReport(Pattern(1)));
    EXPECT_TRUE(device->SetOutputReport(Pattern(2)));  // taken, then the unit is gone
    EXPECT_FALSE(device->SetOutputReport(Pattern(3)));
    EXPECT_EQ(leaving->Outputs().size(), 2u);
    EXPECT_EQ(notifications.Events(), (std::vector<Notifications::Event>{{false, path}}));
}

TEST_F(SimulatedBusTest, UnplugIsARemovalForGoodAndUnwatchSilencesTheBus) {
    std::unique_ptr<HidDevice> device = bus.Open("sim:2");
    bus.Unplug("sim:2");
    EXPECT_EQ(notifications.Events(), (std::vector<Notifications::Event>{{false, "sim:2"}}));
    EXPECT_FALSE(RoundTrip(*device, 1));
    second->SignalRemoval();
    second->SignalArrival();
    EXPECT_EQ(Paths(bus.Enumerate()), std::vector<std::string>{"sim:0"});

    bus.Unwatch();
    first->SignalRemoval();
    first->SignalArrival();
    EXPECT_EQ(notifications.Events().size(), 1u);
}

// Traffic on one thread while the unit comes and goes on another: every report either reaches the
// unit or fails, and nothing hangs.
TEST_F(SimulatedBusTest, ComingAndGoingDuringTraffic) {
    std::atomic<bool> done{false};
    std::atomic<int> failures{0};
    std::thread worker([&] {
        std::unique_ptr<HidDevice> device;
        while (!done) {
            if (!device) {
                device = bus.Open("sim:0");
            }
            if (device && !RoundTrip(*device, 8)) {
                ++failures;
                device.reset();
            }
        }
    });
    for (int i = 0; i < 200; ++i) {
        first->SignalRemoval();
        first->SignalArrival();
    }
    ASSERT_TRUE(WaitUntil([&] { return first->Outputs().size() > 10; }));
    done = true;
    worker.join();
    EXPECT_EQ(notifications.Events().size(), 400u);
}

TEST(SimulatedBusLifetime, ADeviceOutlivesItsBus) {
    auto endpoint = std::make_shared<EchoEndpoint>();
    std::unique_ptr<HidDevice> device;
    {
        SimulatedBus bus;
        device = bus.Open(bus.Plug(endpoint));
        ASSERT_NE(device, nullptr);
    }
    HidReport answer{};
    EXPECT_FALSE(device->SetOutputReport(Pattern(1)));
    EXPECT_FALSE(device->GetInputReport(answer));
    endpoint->SignalRemoval();  // no host any more: nobody to tell, nothing breaks
    endpoint->SignalArrival();
}

}  // namespace
