/*
 * Wraps one non-blocking Unix-domain socket in the virtual HID framing. Send encodes a message and
 * writes it in pieces, waiting in poll for room until the deadline. ReadAvailable drains what the
 * socket holds into buffer_, Next cuts one complete frame off its front, and Receive loops over
 * the two, waiting in poll for input. closed_ is set on end of stream or a hard error and is never
 * cleared, while bytes already buffered can still be taken.
 */
#include "link/VirtualHidStream.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "link/LocalSocket.h"

namespace {
using Clock = std::chrono::steady_clock;

// Milliseconds for poll(), rounded up so a wait never turns into a spin; -1 never occurs.
int PollTimeout(VirtualHidStream::Deadline deadline) {
    // Rounds up: with 1.2 ms left it gives 2, so poll is not asked for 0 while time remains; a
    // past deadline gives 0, a single check that does not wait.
    const auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) {
        return 0;
    }
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

bool WaitFor(int fd, short events, VirtualHidStream::Deadline deadline) {
    for (;;) {
        pollfd entry{fd, events, 0};
        const int timeout = PollTimeout(deadline);
        const int ready = ::poll(&entry, 1, timeout);
        if (ready > 0) {
            return true;
        }
        // EINTR restarts the poll with the time left recomputed; a timeout or any other failure
        // ends the wait as false.
        if (ready == 0 || errno != EINTR) {
            return false;
        }
    }
}
}  // namespace

VirtualHidStream::VirtualHidStream(UniqueFd socket) : socket_(std::move(socket)) {
    // An invalid descriptor makes the stream closed from the start, so Send and ReadAvailable do
    // nothing and Receive returns kClosed.
    if (socket_.Valid()) {
        const int flags = ::fcntl(socket_.Get(), F_GETFL);
        ::fcntl(socket_.Get(), F_SETFL, flags | O_NONBLOCK);
    } else {
        closed_ = true;
    }
}

bool VirtualHidStream::MakeAddress(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    // The path must leave room for the terminating zero that address = {} supplies, so a path of
    // exactly sizeof sun_path bytes is refused, as is an empty one.
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

std::unique_ptr<VirtualHidStream> VirtualHidStream::Connect(const std::string& path) {
    sockaddr_un address;
    if (!MakeAddress(path, address)) {
        return nullptr;
    }
    UniqueFd socket = LocalSocket::Open();
    if (!socket.Valid()) {
        return nullptr;
    }
    // A local stream socket connects at once or not at all (a full backlog says EAGAIN).
    if (::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        return nullptr;
    }
    return std::make_unique<VirtualHidStream>(std::move(socket));
}

bool VirtualHidStream::Send(std::uint8_t type, std::span<const std::uint8_t> body, Deadline deadline) {
    // An oversized body is refused before encoding, since its length would not fit the 16-bit
    // length field.
    if (closed_ || body.size() > virtual_hid::kMaxBodySize) {
        return false;
    }
    const std::vector<std::uint8_t> bytes = virtual_hid::Encode(type, body);
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = LocalSocket::Send(socket_.Get(), bytes.data() + sent, bytes.size() - sent);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitFor(socket_.Get(), POLLOUT, deadline)) {
                return false;
            }
        } else {
            // A send of zero bytes or a failure other than EINTR or EAGAIN marks the stream
            // closed.
            closed_ = true;
            return false;
        }
    }
    return true;
}

bool VirtualHidStream::ReadAvailable() {
    std::array<std::uint8_t, 4096> chunk;
    // Reading pauses once the buffer reaches kMaxBuffered, leaving the rest in the socket until
    // Next has consumed some; one chunk can still carry it up to 4095 bytes past that.
    while (!closed_ && buffer_.size() < kMaxBuffered) {
        const ssize_t n = ::recv(socket_.Get(), chunk.data(), chunk.size(), 0);
        if (n > 0) {
            buffer_.insert(buffer_.end(), chunk.begin(), chunk.begin() + n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        } else {
            // recv returning 0 is the peer's orderly shutdown; it and any hard error set closed_,
            // which ends the loop.
            closed_ = true;
        }
    }
    return !closed_;
}

std::optional<virtual_hid::Message> VirtualHidStream::Next() {
    if (buffer_.size() < virtual_hid::kHeaderSize) {
        return std::nullopt;
    }
    // The length is bytes 1 and 2, low first: a header 0x49 0x39 0x01 starts an input report whose
    // body is 0x139 = 313 bytes. Until all of those are buffered nothing is taken and the buffer
    // is left as it is.
    const std::size_t length = buffer_[1] | (static_cast<std::size_t>(buffer_[2]) << 8);
    if (buffer_.size() < virtual_hid::kHeaderSize + length) {
        return std::nullopt;
    }
    virtual_hid::Message message;
    message.type = buffer_[0];
    const auto bodyBegin = buffer_.begin() + virtual_hid::kHeaderSize;
    const auto bodyEnd = bodyBegin + static_cast<std::ptrdiff_t>(length);
    message.body.assign(bodyBegin, bodyEnd);
    buffer_.erase(buffer_.begin(), bodyEnd);
    return message;
}

VirtualHidStream::Received VirtualHidStream::Receive(virtual_hid::Message& message, Deadline deadline) {
    for (;;) {
        if (std::optional<virtual_hid::Message> next = Next()) {
            message = std::move(*next);
            return Received::kMessage;
        }
        // Buffered messages are handed out before the closed state is reported, so answers that
        // arrived before a hang-up are still delivered.
        if (closed_) {
            return Received::kClosed;
        }
        // A timeout returns at once; otherwise ReadAvailable takes what arrived and the loop tries
        // Next again.
        if (!WaitFor(socket_.Get(), POLLIN, deadline)) {
            return Received::kTimedOut;
        }
        ReadAvailable();
    }
}
