// The USB bus over a fake unit on hidraw: hidapi and the kernel calls are faked at link time
// (FakeHidraw), so the bus's own code runs as it does against a real unit.
#include "link/HidapiBus.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <future>

#include "link/FakeHidraw.h"
#include "link/LinkTestSupport.h"

using namespace link_test;
using fake_hid::FakeHidraw;
using fake_hid::NodeSetup;
using fake_hid::Request;
using namespace std::chrono_literals;

namespace {

FakeHidraw& Fake() {
    return FakeHidraw::Get();
}

std::vector<std::string> Paths(const std::vector<HidDeviceInfo>& devices) {
    std::vector<std::string> paths;
    for (const HidDeviceInfo& device : devices) {
        paths.push_back(device.path);
    }
    return paths;
}

// A fresh fake with the bus in front of it.
class HidrawBusTest : public ::testing::Test {
protected:
    struct FreshFake {
        FreshFake() { Fake().Reset(); }
    } fresh;
    std::shared_ptr<EchoEndpoint> unit = std::make_shared<EchoEndpoint>();
    std::string path = Fake().Plug(unit);
};

TEST(HidapiBus, WithoutAUnitNothingIsFoundOrOpened) {
    HidapiBus bus;
    EXPECT_TRUE(bus.Enumerate().empty());
    EXPECT_EQ(bus.Open("/dev/hidraw-none"), nullptr);
    EXPECT_EQ(bus.Open(""), nullptr);
}

// Whether udev can be watched depends on the machine; either way watching starts and stops
// cleanly and nothing is reported while no unit comes.
TEST(HidapiBus, WatchingStartsAndStopsCleanly) {
    Notifications notifications;
    {
        HidapiBus bus;
        for (int round = 0; round < 2; ++round) {
            [[maybe_unused]] const bool watching =
                bus.Watch(notifications.Arrival(), notifications.Removal());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            bus.Unwatch();
        }
        [[maybe_unused]] const bool watching = bus.Watch(notifications.Arrival(), notifications.Removal());
    }
    for (const Notifications::Event& event : notifications.Events()) {
        EXPECT_FALSE(event.arrival) << event;
    }
}

// Every output path hands the unit the very report, 313 bytes with report id 0 first, and says
// which path it is; a kernel without HIDIOCSOUTPUT sends with hid_write instead.
TEST_F(HidrawBusTest, EveryOutputPathDeliversWholeReportsAndNamesItself) {
    const struct {
        HidOutputMode mode;
        bool kernelKnowsSetReport;
        int setReports;
        int hidWrites;
        std::string outputPath;
    } cases[] = {
        {HidOutputMode::kSetReport, true, 2, 0, "hidraw HIDIOCSOUTPUT"},
        {HidOutputMode::kSetReport, false, 0, 2, "hid_write (the kernel does not know HIDIOCSOUTPUT)"},
        {HidOutputMode::kInterrupt, true, 0, 2, "hid_write"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outputPath);
        Fake().Reset();
        auto echo = std::make_shared<EchoEndpoint>();
        const std::string node = Fake().Plug(echo);
        Fake().SetSetReportKnown(c.kernelKnowsSetReport);
        HidapiBus bus(kUnitIdentity, c.mode);
        std::unique_ptr<HidDevice> device = bus.Open(node);
        ASSERT_NE(device, nullptr);
        EXPECT_TRUE(device->MayBlock());
        for (std::uint8_t seed : {1, 2}) {
            ASSERT_TRUE(device->SetOutputReport(Pattern(seed)));
            HidReport answer{};
            ASSERT_TRUE(device->GetInputReport(answer));
            EXPECT_EQ(answer, Pattern(seed));
        }
        EXPECT_EQ(echo->Outputs(), (std::vector<HidReport>{Pattern(1), Pattern(2)}));
        EXPECT_EQ(device->OutputPath(), c.outputPath);
        const FakeHidraw::Traffic traffic = Fake().TrafficOf(node);
        EXPECT_EQ(traffic.setReports, c.setReports);
        EXPECT_EQ(traffic.hidWrites, c.hidWrites);
        EXPECT_EQ(traffic.inputRequests, 2);
        EXPECT_TRUE(traffic.malformed.empty()) << traffic.malformed.front();
        device.reset();
        EXPECT_EQ(Fake().OpenHandles(node), 0) << "closing closes both handles";
    }
}

// Short answers keep their bytes and nothing of an earlier report after them; failed requests
// give false, an all-zero report and the system's words for what went wrong.
TEST_F(HidrawBusTest, ShortAndFailedRequestsLeaveNothingStaleAndSayWhy) {
    HidapiBus bus;
    std::unique_ptr<HidDevice> device = bus.Open(path);
    ASSERT_NE(device, nullptr);
    HidReport answer{};
    ASSERT_TRUE(device->SetOutputReport(Pattern(7)));
    ASSERT_TRUE(device->GetInputReport(answer));
    ASSERT_EQ(answer, Pattern(7));

    Fake().ShortenInputs(path, 41, 1);
    ASSERT_TRUE(device->GetInputReport(answer)) << "a short answer is still an answer";
    HidReport expected = Pattern(7);
    std::fill(expected.begin() + 41, expected.end(), std::uint8_t{0});
    EXPECT_EQ(answer, expected);

    const struct {
        Request kind;
        int error;
        std::string words;
    } failures[] = {
        {Request::kInput, EPIPE,
         "input report (get-report) on " + path + " failed: ioctl (GINPUT): Broken pipe"},
        {Request::kInput, ETIMEDOUT, "ioctl (GINPUT): Connection timed out"},
        {Request::kOutput, EPIPE,
         "output report (HIDIOCSOUTPUT) on " + path + " failed: Broken pipe (EPIPE)"},
        {Request::kOutput, EIO, "Input/output error (EIO)"},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.words);
        Fake().FailRequests(path, f.kind, f.error, 1);
        answer.fill(0x55);
        const bool ok =
            f.kind == Request::kInput ? device->GetInputReport(answer) : device->SetOutputReport(Pattern(3));
        EXPECT_FALSE(ok);
        EXPECT_NE(device->LastError().find(f.words), std::string::npos) << device->LastError();
        if (f.kind == Request::kInput) {
            EXPECT_EQ(answer, HidReport{});
        }
        EXPECT_TRUE(device->GetInputReport(answer)) << "the next request goes through";
        EXPECT_EQ(device->LastError(), "");
    }
}

// A node that goes while a request waits on it: the request and every later one fail as the
// kernel fails them, the node is no longer listed or opened, and a unit that comes back is a new
// node to open.
TEST_F(HidrawBusTest, ANodeThatGoesMidReadFailsEveryHandle) {
    HidapiBus bus;
    std::unique_ptr<HidDevice> device = bus.Open(path);
    ASSERT_NE(device, nullptr);
    Fake().Hang(path, Request::kInput);
    auto read = std::async(std::launch::async, [&] {
        HidReport answer{};
        answer.fill(0x66);
        const bool ok = device->GetInputReport(answer);
        return std::make_pair(ok, answer);
    });
    ASSERT_TRUE(WaitUntil([&] { return Fake().Hanging(path); }));
    unit->SignalRemoval();
    const auto [ok, answer] = read.get();
    EXPECT_FALSE(ok);
    EXPECT_EQ(answer, HidReport{});
    EXPECT_NE(device->LastError().find("No such device"), std::string::npos) << device->LastError();
    EXPECT_FALSE(device->SetOutputReport(Pattern(1)));
    EXPECT_TRUE(bus.Enumerate().empty());
    EXPECT_EQ(bus.Open(path), nullptr);

    unit->SignalArrival();
    EXPECT_FALSE(device->SetOutputReport(Pattern(2))) << "a handle of the old node stays dead";
    std::unique_ptr<HidDevice> again = bus.Open(path);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->SetOutputReport(Pattern(3)));
}

// What is listed follows the units as they come and go between calls; the candidates also show
// units of another release and those this user may not open, and opening one of those says what
// to do about it.
TEST_F(HidrawBusTest, ListingsFollowTheUnitsBetweenCalls) {
    HidapiBus bus;
    EXPECT_EQ(Paths(bus.Enumerate()), std::vector<std::string>{path});

    auto otherRelease = std::make_shared<EchoEndpoint>(HidIdentity{0x0483, 0x5750, 0x0201});
    auto otherProduct = std::make_shared<EchoEndpoint>(HidIdentity{0x0483, 0x5751, 0x0200});
    auto locked = std::make_shared<EchoEndpoint>();
    const std::string otherReleasePath = Fake().Plug(otherRelease, NodeSetup{.usbPath = "1-2"});
    Fake().Plug(otherProduct);
    const std::string lockedPath = Fake().Plug(locked, NodeSetup{.usbPath = "3-1.4", .openable = false});
    EXPECT_EQ(Paths(bus.Enumerate()), (std::vector<std::string>{path, lockedPath}));

    const std::vector<HidCandidate> candidates = bus.Candidates();
    ASSERT_EQ(candidates.size(), 3u);
    EXPECT_EQ(candidates[0].path, path);
    EXPECT_TRUE(candidates[0].openable);
    EXPECT_EQ(candidates[1].path, otherReleasePath);
    EXPECT_EQ(candidates[1].identity.version, 0x0201);
    EXPECT_EQ(candidates[1].usbPath, "1-2");
    EXPECT_EQ(candidates[2].usbPath, "3-1.4");
    EXPECT_FALSE(candidates[2].openable);
    EXPECT_EQ(candidates[2].problem, "Permission denied (EACCES)");

    EXPECT_EQ(bus.Open(lockedPath), nullptr);
    EXPECT_EQ(bus.OpenError(),
              "found the unit at " + lockedPath + " but may not open it: install the udev rule (see README)");
    EXPECT_NE(bus.Open(path), nullptr);
    EXPECT_EQ(bus.OpenError(), "");

    unit->SignalRemoval();
    Fake().Unplug(lockedPath);
    EXPECT_TRUE(bus.Enumerate().empty());
    unit->SignalArrival();
    EXPECT_EQ(Paths(bus.Enumerate()), std::vector<std::string>{path});
}

// Without udevd nothing announces units: the bus lists them at its interval and reports what
// changed, for units of the wanted identity only.
TEST_F(HidrawBusTest, WithoutUdevArrivalsAndRemovalsComeFromListing) {
    Fake().SetUdevRunning(false);
    Notifications notifications;
    HidapiBus bus(kUnitIdentity, HidOutputMode::kSetReport, 5ms);
    ASSERT_TRUE(bus.Watch(notifications.Arrival(), notifications.Removal()));
    EXPECT_FALSE(bus.WatchingUdev());
    std::this_thread::sleep_for(30ms);
    EXPECT_TRUE(notifications.Events().empty()) << "units present from the start are not news";

    Fake().Plug(std::make_shared<EchoEndpoint>(HidIdentity{0x0483, 0x5750, 0x0201}));
    const std::string second = Fake().Plug(std::make_shared<EchoEndpoint>());
    EXPECT_EQ(notifications.WaitFor(1), (std::vector<Notifications::Event>{{true, second}}));
    unit->SignalRemoval();
    EXPECT_EQ(notifications.WaitFor(2), (std::vector<Notifications::Event>{{true, second}, {false, path}}));
    unit->SignalArrival();
    EXPECT_EQ(notifications.WaitFor(3).back(), (Notifications::Event{true, path}));
    bus.Unwatch();
    Fake().Unplug(second);
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(notifications.Events().size(), 3u);
}

}  // namespace
