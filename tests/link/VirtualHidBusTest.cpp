// The program's socket bus against the unit's socket server, both ends real.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <fstream>

#include "link/LinkTestSupport.h"
#include "link/VirtualHidBus.h"
#include "sim/VirtualHidServer.h"

using namespace link_test;
using namespace std::chrono_literals;

namespace {

// Short timings keep these tests quick; the tests scale their sleeps and delays from its
// answerTimeout and arrivalCheck fields.
constexpr VirtualHidTiming kFastTiming{400ms, 50ms};

// Members are built in declaration order and destroyed in reverse: dir exists before path is taken
// from it, and the bus goes first, before the notifications its watcher calls and before the
// server it talks to.
class VirtualHidBusTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string path = dir.File("unit");
    std::shared_ptr<EchoEndpoint> endpoint = std::make_shared<EchoEndpoint>();
    std::unique_ptr<VirtualHidServer> server = std::make_unique<VirtualHidServer>(endpoint);
    Notifications notifications;  // outlives the bus's watcher
    // Building the bus needs no listening server; tests call Listen later, or never.
    VirtualHidBus bus{path, kUnitIdentity, kFastTiming};

    // EXPECT rather than ASSERT, since a gtest ASSERT cannot return from a function that returns a
    // value; callers ASSERT on the result.
    std::unique_ptr<HidDevice> ListenAndOpen() {
        EXPECT_TRUE(server->Listen(path));
        std::unique_ptr<HidDevice> device = bus.Open(path);
        EXPECT_NE(device, nullptr);
        return device;
    }
};

// Each case listens afresh with a new identity, so one greeting is checked per case; Enumerate
// lists the socket only when the served identity equals the wanted one.
TEST_F(VirtualHidBusTest, EnumerateFindsOnlyTheWantedIdentity) {
    const struct {
        HidIdentity served;
        bool found;
    } cases[] = {
        {kUnitIdentity, true},
        {{0x0484, 0x5750, 0x0200}, false},
        {{0x0483, 0x5751, 0x0200}, false},
        {{0x0483, 0x5750, 0x0201}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << std::hex << c.served.vendor << ":" << c.served.product << ":" << c.served.version);
        // Set before Listen so the server greets with this identity.
        endpoint->SetIdentity(c.served);
        ASSERT_TRUE(server->Listen(path));
        const std::vector<HidDeviceInfo> devices = bus.Enumerate();
        if (c.found) {
            ASSERT_EQ(devices.size(), 1u);
            EXPECT_EQ(devices[0].path, path);
            EXPECT_EQ(devices[0].identity, c.served);
        } else {
            EXPECT_TRUE(devices.empty());
        }
        // Stopping frees the path for the next case's Listen.
        server->Stop();
    }
}

TEST_F(VirtualHidBusTest, WhatDoesNotGreetIsNotADevice) {
    // A regular file, a folder, a socket nobody accepts on, and a path too long for a socket.
    std::ofstream(dir.File("file")) << "not a unit";
    std::filesystem::create_directory(dir.File("folder"));
    const int mute = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string mutePath = dir.File("mute");
    // address is zeroed, so sun_path stays terminated as long as the path is shorter than it.
    mutePath.copy(address.sun_path, mutePath.size());
    ASSERT_EQ(::bind(mute, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(mute, 4), 0);

    for (const std::string& candidate : {dir.File("missing"), dir.File("file"), dir.File("folder"), mutePath,
                                         dir.File(std::string(120, 'x'))}) {
        SCOPED_TRACE(candidate);
        // A bus of its own, so each candidate is the path it looks at.
        VirtualHidBus other(candidate, kUnitIdentity, kFastTiming);
        EXPECT_TRUE(other.Enumerate().empty());
        EXPECT_EQ(other.Open(candidate), nullptr);
    }
    ::close(mute);
}

TEST_F(VirtualHidBusTest, ReportsTravelByteForByte) {
    std::unique_ptr<HidDevice> device = ListenAndOpen();
    ASSERT_NE(device, nullptr);
    std::vector<HidReport> sent;
    for (std::uint8_t seed : {1, 2, 3}) {
        sent.push_back(Pattern(seed));
        ASSERT_TRUE(device->SetOutputReport(sent.back()));
        HidReport answer{};
        // Filled with 0xEE so a call that wrote nothing would not pass as a zero echo.
        answer.fill(0xEE);
        ASSERT_TRUE(device->GetInputReport(answer));
        EXPECT_EQ(answer, sent.back());
    }
    EXPECT_EQ(endpoint->Outputs(), sent);
    // Purging leaves the echo intact: the next request still gets the last report sent.
    device->Purge();
    HidReport answer{};
    EXPECT_TRUE(device->GetInputReport(answer));
    EXPECT_EQ(answer, sent.back());
}

TEST_F(VirtualHidBusTest, AnUnansweredRequestFailsAndItsLateAnswerIsNotLost) {
    std::unique_ptr<HidDevice> device = ListenAndOpen();
    ASSERT_NE(device, nullptr);
    const HidReport first = Pattern(1);
    ASSERT_TRUE(device->SetOutputReport(first));

    // Answered after one and a half answer times: too late for this request, in time for the next.
    endpoint->DelayNextAnswer(kFastTiming.answerTimeout * 3 / 2);
    HidReport answer{};
    answer.fill(0xEE);
    EXPECT_FALSE(device->GetInputReport(answer));
    // A failed request zeroes the buffer rather than leaving the 0xEE fill.
    EXPECT_EQ(answer, HidReport{});

    ASSERT_TRUE(device->GetInputReport(answer));
    EXPECT_EQ(answer, first);

    // And the requests have not fallen behind the answers.
    const HidReport second = Pattern(2);
    ASSERT_TRUE(device->SetOutputReport(second));
    ASSERT_TRUE(device->GetInputReport(answer));
    EXPECT_EQ(answer, second);
    // Two requests over three GetInputReport calls: the call after the timeout takes the pending
    // late answer without asking again, which is why the third call gets the second pattern and
    // not a leftover.
    EXPECT_EQ(endpoint->Requests(), 2);
}

TEST_F(VirtualHidBusTest, ASilentUnitFailsEachRequestAndIsHeardAgainWhenItAnswers) {
    std::unique_ptr<HidDevice> device = ListenAndOpen();
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->SetOutputReport(Pattern(4)));
    endpoint->SetSilent(true);
    HidReport answer{};
    EXPECT_FALSE(device->GetInputReport(answer));
    EXPECT_FALSE(device->GetInputReport(answer));
    endpoint->SetSilent(false);

    // The request lost in the silence costs at most one more failed request.
    bool heard = false;
    // Two attempts: the request sent into the silence may still be outstanding, and its loss can
    // fail one call before a fresh request is answered.
    for (int attempt = 0; attempt < 2 && !heard; ++attempt) {
        heard = device->GetInputReport(answer);
    }
    ASSERT_TRUE(heard);
    EXPECT_EQ(answer, Pattern(4));
}

TEST_F(VirtualHidBusTest, RemovalAndArrivalOfAnOpenUnitAreReported) {
    std::unique_ptr<HidDevice> device = ListenAndOpen();
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(bus.Watch(notifications.Arrival(), notifications.Removal()));

    server->Remove();
    // An event pairs an arrival flag with a path; false here is a removal.
    EXPECT_EQ(notifications.WaitFor(1), (std::vector<Notifications::Event>{{false, path}}));
    HidReport answer{};
    EXPECT_FALSE(device->SetOutputReport(Pattern(5)));
    EXPECT_FALSE(device->GetInputReport(answer));
    EXPECT_TRUE(bus.Enumerate().empty());
    EXPECT_EQ(bus.Open(path), nullptr);

    // Back while the program still holds its dead device: checked for and reported all the same.
    server->Arrive();
    EXPECT_EQ(notifications.WaitFor(2), (std::vector<Notifications::Event>{{false, path}, {true, path}}));
    // The dead device is dropped before reopening; the arrival was reported while it was still
    // held.
    device.reset();
    device = bus.Open(path);
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->SetOutputReport(Pattern(6)));
    ASSERT_TRUE(device->GetInputReport(answer));
    EXPECT_EQ(answer, Pattern(6));

    // After Unwatch nothing more is heard.
    bus.Unwatch();
    server->Remove();
    // Three arrival-check periods give a watcher that had not stopped time to report the removal.
    std::this_thread::sleep_for(kFastTiming.arrivalCheck * 3);
    EXPECT_EQ(notifications.Events().size(), 2u);
}

// A server that moves its unit to a new socket on every return, the path a link to the current one:
// the device's path is the socket, so the unit comes back under a new device path.
TEST_F(VirtualHidBusTest, AUnitBackUnderANewSocketIsANewDevice) {
    server->SetNewPathOnReturn(true);
    ASSERT_TRUE(server->Listen(path));
    // The server makes the sockets path.0, then path.1, and points path at the current one.
    const std::string first = path + ".0";
    const std::string second = path + ".1";
    ASSERT_EQ(bus.Enumerate().size(), 1u);
    // Enumerate lists the socket the link points at, not the link itself.
    EXPECT_EQ(bus.Enumerate()[0].path, first);
    std::unique_ptr<HidDevice> device = bus.Open(first);
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(bus.Watch(notifications.Arrival(), notifications.Removal()));

    server->Remove();
    EXPECT_EQ(notifications.WaitFor(1), (std::vector<Notifications::Event>{{false, first}}));
    device.reset();
    server->Arrive();
    EXPECT_EQ(notifications.WaitFor(2), (std::vector<Notifications::Event>{{false, first}, {true, second}}));
    EXPECT_EQ(server->SocketPath(), second);
    ASSERT_EQ(bus.Enumerate().size(), 1u);
    EXPECT_EQ(bus.Enumerate()[0].path, second);
    // The old socket is gone, so its path no longer opens.
    EXPECT_EQ(bus.Open(first), nullptr);
    device = bus.Open(second);
    ASSERT_NE(device, nullptr);
    HidReport answer{};
    ASSERT_TRUE(device->SetOutputReport(Pattern(8)));
    ASSERT_TRUE(device->GetInputReport(answer));
    EXPECT_EQ(answer, Pattern(8));
    device.reset();
    bus.Unwatch();
    server->Stop();
    // symlink_status, so a dangling link left behind would still count as existing.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path)));
    EXPECT_FALSE(std::filesystem::exists(second));
}

TEST_F(VirtualHidBusTest, AUnitThatComesAndGoesWhileNothingIsOpenIsReported) {
    ASSERT_TRUE(bus.Watch(notifications.Arrival(), notifications.Removal()));
    // Two check periods with nothing listening must report nothing.
    std::this_thread::sleep_for(kFastTiming.arrivalCheck * 2);
    EXPECT_TRUE(notifications.Events().empty());

    ASSERT_TRUE(server->Listen(path));
    EXPECT_EQ(notifications.WaitFor(1), (std::vector<Notifications::Event>{{true, path}}));
    server->Stop();
    EXPECT_EQ(notifications.WaitFor(2), (std::vector<Notifications::Event>{{true, path}, {false, path}}));
}

// A unit present when Watch starts is not reported as an arrival, and closing a device is not a
// removal; two rounds show a closed unit opens again.
TEST_F(VirtualHidBusTest, AUnitAlreadyThereIsNotNewsAndAClosedDeviceIsNoRemoval) {
    ASSERT_TRUE(server->Listen(path));
    ASSERT_TRUE(bus.Watch(notifications.Arrival(), notifications.Removal()));
    for (int round = 0; round < 2; ++round) {
        std::unique_ptr<HidDevice> device = bus.Open(path);
        ASSERT_NE(device, nullptr);
        // Looking for units meanwhile does not disturb the open one.
        EXPECT_EQ(bus.Enumerate().size(), 1u);
        ASSERT_TRUE(device->SetOutputReport(Pattern(7)));
        HidReport answer{};
        ASSERT_TRUE(device->GetInputReport(answer));
        EXPECT_EQ(answer, Pattern(7));
        device.reset();
        std::this_thread::sleep_for(kFastTiming.arrivalCheck * 2);
    }
    EXPECT_TRUE(notifications.Events().empty());
}

TEST_F(VirtualHidBusTest, TheUnitProcessEndingIsARemoval) {
    std::unique_ptr<HidDevice> device = ListenAndOpen();
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(bus.Watch(notifications.Arrival(), notifications.Removal()));
    // Destroying the server stands in for the unit's process ending.
    server.reset();
    EXPECT_EQ(notifications.WaitFor(1), (std::vector<Notifications::Event>{{false, path}}));
    HidReport answer{};
    EXPECT_FALSE(device->GetInputReport(answer));
}

TEST(VirtualHidPath, CommandLineBeatsEnvironment) {
    const char* saved = std::getenv(VirtualHidBus::kPathVariable);
    // Copied at once, since setenv below may invalidate the pointer getenv returned.
    const std::string restore = saved != nullptr ? saved : "";
    const struct {
        const char* option;
        const char* environment;  // nullptr: unset
        std::optional<std::string> expected;
    } cases[] = {
        {"/tmp/a", "/tmp/b", "/tmp/a"},
        {"", "/tmp/b", "/tmp/b"},
        {"", "", std::nullopt},
        {"", nullptr, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        if (c.environment != nullptr) {
            ::setenv(VirtualHidBus::kPathVariable, c.environment, 1);
        } else {
            ::unsetenv(VirtualHidBus::kPathVariable);
        }
        // A non-empty option wins; an empty one falls back to the variable, and an empty or unset
        // variable gives nullopt.
        EXPECT_EQ(VirtualHidBus::ResolvePath(c.option), c.expected);
    }
    // Restores the variable as it was, so later tests see the same environment.
    if (saved != nullptr) {
        ::setenv(VirtualHidBus::kPathVariable, restore.c_str(), 1);
    } else {
        ::unsetenv(VirtualHidBus::kPathVariable);
    }
}

}  // namespace
