// Each end of the socket format against hand-written bytes, so that a unit or a program written
// by someone else can rely on exactly this format.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <thread>

#include "link/LinkTestSupport.h"
#include "link/UniqueFd.h"
#include "link/VirtualHidBus.h"
#include "sim/VirtualHidServer.h"

using namespace link_test;
using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

namespace {

sockaddr_un Address(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    return address;
}

// A blocking socket whose reads give up after two seconds.
UniqueFd BoundedSocket() {
    UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const timeval limit{2, 0};
    ::setsockopt(socket.Get(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    return socket;
}

void Write(int fd, const Bytes& bytes) {
    ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
}

// Exactly count bytes, or fewer if the peer stops sending.
Bytes Read(int fd, std::size_t count) {
    Bytes bytes(count);
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = ::recv(fd, bytes.data() + got, count - got, 0);
        if (n <= 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

Bytes AsBytes(const HidReport& report) {
    return Bytes(report.begin(), report.end());
}

const Bytes kGreeting = {0x41, 0x06, 0x00, 0x83, 0x04, 0x50, 0x57, 0x00, 0x02};
const Bytes kReportHeader = {0x39, 0x01};  // 313, little-endian

TEST(VirtualHidWire, TheServerSpeaksTheFormat) {
    TempDir dir;
    const std::string path = dir.File("unit");
    auto endpoint = std::make_shared<EchoEndpoint>();
    VirtualHidServer server(endpoint);
    ASSERT_TRUE(server.Listen(path));

    UniqueFd socket = BoundedSocket();
    const sockaddr_un address = Address(path);
    ASSERT_EQ(::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(Read(socket.Get(), kGreeting.size()), kGreeting);

    // An output report cut in two writes, a message of a type the format does not know, then a
    // request for an input report.
    const Bytes output = Concat({{0x4F}, kReportHeader, AsBytes(Pattern(9))});
    Write(socket.Get(), Bytes(output.begin(), output.begin() + 100));
    std::this_thread::sleep_for(20ms);
    Write(socket.Get(), Bytes(output.begin() + 100, output.end()));
    Write(socket.Get(), {0x5A, 0x02, 0x00, 0xAB, 0xCD});
    Write(socket.Get(), {0x47, 0x00, 0x00});

    EXPECT_EQ(Read(socket.Get(), 3 + kHidReportSize), Concat({{0x49}, kReportHeader, AsBytes(Pattern(9))}));
    EXPECT_EQ(endpoint->Outputs(), std::vector<HidReport>{Pattern(9)});
}

TEST(VirtualHidWire, TheBusSpeaksTheFormat) {
    TempDir dir;
    const std::string path = dir.File("unit");
    UniqueFd listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const sockaddr_un address = Address(path);
    ASSERT_EQ(::bind(listener.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener.Get(), 4), 0);

    // A hand-written unit: greets in two pieces, records what the program sends, answers the
    // request for an input report in three pieces.
    const HidReport answer = Pattern(11);
    Bytes received;
    std::thread unit([&] {
        UniqueFd connection(::accept(listener.Get(), nullptr, nullptr));
        const timeval limit{2, 0};
        ::setsockopt(connection.Get(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        Write(connection.Get(), Bytes(kGreeting.begin(), kGreeting.begin() + 4));
        std::this_thread::sleep_for(20ms);
        Write(connection.Get(), Bytes(kGreeting.begin() + 4, kGreeting.end()));
        received = Read(connection.Get(), 3 + kHidReportSize + 3);
        const Bytes reply = Concat({{0x49}, kReportHeader, AsBytes(answer)});
        Write(connection.Get(), Bytes(reply.begin(), reply.begin() + 2));
        std::this_thread::sleep_for(10ms);
        Write(connection.Get(), Bytes(reply.begin() + 2, reply.begin() + 200));
        std::this_thread::sleep_for(10ms);
        Write(connection.Get(), Bytes(reply.begin() + 200, reply.end()));
        Read(connection.Get(), 1);  // until the program closes
    });

    VirtualHidBus bus(path, kUnitIdentity, {1000ms, 50ms});
    std::unique_ptr<HidDevice> device = bus.Open(path);
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(device->SetOutputReport(Pattern(10)));
    HidReport got{};
    EXPECT_TRUE(device->GetInputReport(got));
    EXPECT_EQ(got, answer);
    device.reset();
    unit.join();
    EXPECT_EQ(received, Concat({{0x4F}, kReportHeader, AsBytes(Pattern(10)), {0x47, 0x00, 0x00}}));
}

// A unit that answers with a body of the wrong size gives a failed request, not a short report.
TEST(VirtualHidWire, AMisshapenAnswerIsAFailedRequest) {
    TempDir dir;
    const std::string path = dir.File("unit");
    UniqueFd listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const sockaddr_un address = Address(path);
    ASSERT_EQ(::bind(listener.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener.Get(), 4), 0);
    std::thread unit([&] {
        UniqueFd connection(::accept(listener.Get(), nullptr, nullptr));
        const timeval limit{2, 0};
        ::setsockopt(connection.Get(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        Write(connection.Get(), kGreeting);
        Read(connection.Get(), 3);
        Write(connection.Get(), {0x49, 0x04, 0x00, 0xA2, 0xA2, 0xA2, 0xA3});
        Read(connection.Get(), 1);
    });
    VirtualHidBus bus(path, kUnitIdentity, {1000ms, 50ms});
    std::unique_ptr<HidDevice> device = bus.Open(path);
    ASSERT_NE(device, nullptr);
    HidReport got{};
    got.fill(0x55);
    EXPECT_FALSE(device->GetInputReport(got));
    EXPECT_EQ(got, HidReport{});
    device.reset();
    unit.join();
}

}  // namespace
