#pragma once

#include <sys/socket.h>
#include <sys/un.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "link/UniqueFd.h"
#include "link/VirtualHidWire.h"

// One connected socket of the virtual HID format: sends messages and cuts the bytes received into
// messages. Non-blocking underneath; every wait ends at a deadline. Used by one thread at a time,
// except Fd(), which never changes.
class VirtualHidStream {
public:
    using Deadline = std::chrono::steady_clock::time_point;
    enum class Received { kMessage, kTimedOut, kClosed };

    explicit VirtualHidStream(UniqueFd socket);

    // Connects without waiting; nullptr when the path does not exist or nobody accepts.
    static std::unique_ptr<VirtualHidStream> Connect(const std::string& path);

    // False when the path does not fit a socket address.
    static bool MakeAddress(const std::string& path, sockaddr_un& address);

    int Fd() const { return socket_.Get(); }

    // The peer has hung up or the socket failed; what was read before can still be taken.
    bool Closed() const { return closed_; }

    bool Send(std::uint8_t type, std::span<const std::uint8_t> body, Deadline deadline);

    // Takes whatever the socket holds now, without waiting. False once the peer has closed.
    bool ReadAvailable();

    // The next complete message among the bytes read so far.
    std::optional<virtual_hid::Message> Next();

    // The next message, waiting for it until the deadline.
    Received Receive(virtual_hid::Message& message, Deadline deadline);

private:
    // Reading pauses above this much unparsed input, so a flood cannot grow the buffer.
    static constexpr std::size_t kMaxBuffered = 4 * (virtual_hid::kHeaderSize + virtual_hid::kMaxBodySize);

    UniqueFd socket_;
    std::vector<std::uint8_t> buffer_;
    bool closed_ = false;
};
