/*
 * Runs one serving thread that polls a wake signal, a listening Unix-domain socket and every
 * accepted connection. It greets each new connection with the endpoint's identity and passes each
 * connection's messages to the endpoint. Presence changes from any thread are only recorded, as a
 * wish plus a request counter. The serving thread applies them at the start of each round by
 * closing or binding the socket, then records the counter it applied so WaitApplied can return.
 * Listening and Connections read a snapshot that PublishState copies under the mutex, because the
 * socket and client list belong to the serving thread.
 */
#include "sim/VirtualHidServer.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>

#include "link/LinkTiming.h"
#include "link/LocalSocket.h"

namespace {
// A client that does not read its answers is given this long before it is dropped.
constexpr std::chrono::milliseconds kSendTimeout = link_timing::kVirtualAnswerTimeout;
// How long Remove/Arrive wait for the serving thread; it is never busy for longer than a send.
constexpr std::chrono::milliseconds kApplyTimeout{3000};
constexpr std::size_t kMaxClients = 16;
constexpr int kBacklog = 8;
constexpr int kPollLimitMs = 1000;

// A socket file left behind by a server that is gone: nobody accepts on it any more.
bool IsStaleSocket(const std::string& path, const sockaddr_un& address) {
    struct stat info {};
    // Only an existing socket file counts as stale; a missing path or any other kind of file gives
    // false and is never unlinked.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) {
        return false;
    }
    // ECONNREFUSED means the file exists but nobody accepts on it; a successful connect, a failed
    // Open or any other error keeps the file.
    UniqueFd probe = LocalSocket::Open();
    return probe.Valid() &&
           ::connect(probe.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
           errno == ECONNREFUSED;
}

std::chrono::steady_clock::time_point SendDeadline() {
    return std::chrono::steady_clock::now() + kSendTimeout;
}
}  // namespace

VirtualHidServer::VirtualHidServer(std::shared_ptr<HidEndpoint> endpoint)
    : endpoint_(std::move(endpoint)), wantPresent_(endpoint_->Present()) {
    endpoint_->AttachHost(this);
}

VirtualHidServer::~VirtualHidServer() {
    // Detached before Stop so the endpoint cannot call back into a server that is being torn down.
    endpoint_->AttachHost(nullptr);
    Stop();
}

bool VirtualHidServer::Listen(const std::string& path) {
    // A second Listen while the thread runs is refused, and so is any Listen when the wake signal
    // is not valid, since the loop relies on it.
    if (thread_.joinable() || !wake_.Valid()) {
        return false;
    }
    path_ = path;
    stop_ = false;
    // Binding here, not on the thread, is what makes the socket exist once Listen returns true; an
    // absent endpoint starts without one and binds when it arrives.
    if (wantPresent_ && !BindSocket()) {
        return false;
    }
    PublishState();
    thread_ = std::thread([this] { Run(); });
    return true;
}

void VirtualHidServer::Stop() {
    if (thread_.joinable()) {
        stop_ = true;
        // The wake signal makes the blocked poll return at once instead of after up to
        // kPollLimitMs.
        wake_.Signal();
        thread_.join();
    }
    clients_.clear();
    CloseSocket();
    // With new paths on return, path_ is the symbolic link; CloseSocket only removes the bound
    // PATH.N file, so the link is removed here.
    if (newPathOnReturn_ && !path_.empty()) {
        ::unlink(path_.c_str());  // the link to the sockets
    }
    PublishState();
}

std::string VirtualHidServer::SocketPath() const {
    std::lock_guard lock(mutex_);
    return socketPath_;
}

void VirtualHidServer::Remove() {
    endpoint_->SignalRemoval();
    WaitApplied();
}

void VirtualHidServer::Arrive() {
    endpoint_->SignalArrival();
    WaitApplied();
}

bool VirtualHidServer::Listening() const {
    std::lock_guard lock(mutex_);
    return listening_;
}

std::size_t VirtualHidServer::Connections() const {
    std::lock_guard lock(mutex_);
    return connections_;
}

void VirtualHidServer::EndpointRemoved(HidEndpoint&) {
    RequestPresence(false);
}

void VirtualHidServer::EndpointArrived(HidEndpoint&) {
    RequestPresence(true);
}

// Runs on whatever thread signals, possibly the serving thread inside a report call: it only
// records the wish and wakes the serving thread, which does the closing and binding.
void VirtualHidServer::RequestPresence(bool present) {
    {
        std::lock_guard lock(mutex_);
        wantPresent_ = present;
        ++requestedChanges_;
    }
    wake_.Signal();
}

void VirtualHidServer::WaitApplied() {
    // Nothing applies the change without a thread, and on the serving thread waiting would block
    // the only thread that applies it, so both cases return at once.
    if (!thread_.joinable() || thread_.get_id() == std::this_thread::get_id()) {
        return;
    }
    std::unique_lock lock(mutex_);
    // Gives up after kApplyTimeout; the change is still applied in a later round.
    applied_.wait_for(lock, kApplyTimeout, [this] { return appliedChanges_ >= requestedChanges_; });
}

void VirtualHidServer::Run() {
    while (!stop_) {
        // Applied before the poll set is built, so a closed listener or cleared clients are never
        // polled.
        ApplyPresence();
        std::vector<pollfd> fds;
        fds.push_back({wake_.Fd(), POLLIN, 0});
        if (listener_.Valid()) {
            fds.push_back({listener_.Get(), POLLIN, 0});
        }
        // Index 1 or 2 depending on whether the listener is in the set; client i sits at
        // fds[firstClient + i].
        const std::size_t firstClient = fds.size();
        for (const std::unique_ptr<VirtualHidStream>& client : clients_) {
            fds.push_back({client->Fd(), POLLIN, 0});
        }
        const int ready = ::poll(fds.data(), fds.size(), kPollLimitMs);
        if (stop_) {
            break;
        }
        if (ready < 0 && errno != EINTR) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollLimitMs));  // never spin
        }
        if (ready <= 0) {
            continue;
        }
        if (fds[0].revents != 0) {
            wake_.Clear();
        }
        // Clients first, in the order they connected; a new one is served from the next round.
        std::vector<bool> drop(clients_.size(), false);
        // A removal signalled while serving, for instance from inside an output report, stops
        // serving the remaining clients this round; the next ApplyPresence closes them.
        for (std::size_t i = 0; i < clients_.size() && wantPresent_; ++i) {
            if (fds[firstClient + i].revents != 0) {
                drop[i] = !ServeClient(*clients_[i]);
            }
        }
        // Erasing from the back keeps the lower indexes of drop aligned with clients_.
        for (std::size_t i = clients_.size(); i-- > 0;) {
            if (drop[i]) {
                clients_.erase(clients_.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        // fds[1] is the listener here because it was added whenever listener_ was valid, and only
        // this thread changes listener_.
        if (listener_.Valid() && wantPresent_ && (fds[1].revents & POLLIN) != 0) {
            AcceptClients();
        }
        PublishState();
    }
}

void VirtualHidServer::ApplyPresence() {
    std::uint64_t requested = 0;
    bool present = false;
    {
        std::lock_guard lock(mutex_);
        requested = requestedChanges_;
        present = wantPresent_;
    }
    if (!present) {
        clients_.clear();
        CloseSocket();
    } else if (!listener_.Valid()) {
        BindSocket();
    }
    {
        std::lock_guard lock(mutex_);
        // Recording the snapshot rather than the current counter leaves a request that arrived
        // meanwhile pending, so WaitApplied keeps waiting and the wake signal brings another
        // round.
        appliedChanges_ = requested;
        listening_ = listener_.Valid();
        connections_ = clients_.size();
    }
    applied_.notify_all();
}

bool VirtualHidServer::BindSocket() {
    // Example: path_ "/tmp/unit" with returns_ 2 binds "/tmp/unit.2".
    const std::string path = newPathOnReturn_ ? path_ + "." + std::to_string(returns_) : path_;
    sockaddr_un address;
    if (!VirtualHidStream::MakeAddress(path, address)) {
        return false;
    }
    UniqueFd listener = LocalSocket::Open();
    if (!listener.Valid()) {
        return false;
    }
    const auto* raw = reinterpret_cast<const sockaddr*>(&address);
    if (::bind(listener.Get(), raw, sizeof address) != 0) {
        // An address in use is taken over only when it is a stale socket file: that file is
        // unlinked and bind is tried once more.
        if (errno != EADDRINUSE || !IsStaleSocket(path, address) || ::unlink(path.c_str()) != 0 ||
            ::bind(listener.Get(), raw, sizeof address) != 0) {
            return false;
        }
    }
    // Set before listen so a failing listen still makes CloseSocket unlink the file just bound.
    bound_ = true;
    {
        std::lock_guard lock(mutex_);
        socketPath_ = path;
    }
    if (::listen(listener.Get(), kBacklog) != 0) {
        CloseSocket();
        return false;
    }
    if (newPathOnReturn_) {
        ++returns_;
        // The public name moves to the new socket in one step: a reader sees the old link or the new.
        const std::string fresh = path_ + ".link";
        ::unlink(fresh.c_str());
        // The link holds only the file name, so it resolves in its own directory: "/tmp/unit"
        // points at "unit.2".
        const std::string target = std::filesystem::path(path).filename().string();
        // rename replaces PATH in one step, so PATH is never missing between the old link and the
        // new.
        if (::symlink(target.c_str(), fresh.c_str()) != 0 || ::rename(fresh.c_str(), path_.c_str()) != 0) {
            ::unlink(fresh.c_str());
            CloseSocket();
            return false;
        }
    }
    listener_ = std::move(listener);
    return true;
}

void VirtualHidServer::CloseSocket() {
    if (bound_) {
        std::lock_guard lock(mutex_);
        ::unlink(socketPath_.c_str());
        socketPath_.clear();
        bound_ = false;
    }
    listener_.Reset();
}

void VirtualHidServer::AcceptClients() {
    for (;;) {
        // Accepts until LocalSocket::Accept gives no valid descriptor, taking every waiting
        // connection in one pass.
        UniqueFd socket = LocalSocket::Accept(listener_.Get());
        if (!socket.Valid()) {
            return;
        }
        if (clients_.size() >= kMaxClients) {
            continue;  // closed at once; the caller sees no greeting
        }
        auto client = std::make_unique<VirtualHidStream>(std::move(socket));
        const std::vector<std::uint8_t> identity = virtual_hid::EncodeIdentity(endpoint_->Identity());
        // A client that cannot take its greeting within kSendTimeout is never added.
        if (client->Send(virtual_hid::kIdentity, identity, SendDeadline())) {
            clients_.push_back(std::move(client));
        }
    }
}

bool VirtualHidServer::ServeClient(VirtualHidStream& client) {
    // Read first, so messages already buffered are still handled when the peer has closed; the
    // closed state only decides the return value.
    const bool open = client.ReadAvailable();
    while (wantPresent_) {
        std::optional<virtual_hid::Message> message = client.Next();
        if (!message) {
            break;
        }
        // An output report of any other length is ignored like an unknown message.
        if (message->type == virtual_hid::kOutputReport && message->body.size() == kHidReportSize) {
            endpoint_->OnOutputReport(HidReportView(message->body.data(), kHidReportSize));
        } else if (message->type == virtual_hid::kGetInput) {
            HidReport report{};
            // No answer is sent when the endpoint gives no report; a failed send drops the client
            // at once.
            if (endpoint_->OnInputReportRequest(report) &&
                !client.Send(virtual_hid::kInputReport, report, SendDeadline())) {
                return false;
            }
        }
        // Anything else is not part of the format and is skipped.
    }
    return open;
}

void VirtualHidServer::PublishState() {
    std::lock_guard lock(mutex_);
    listening_ = listener_.Valid();
    connections_ = clients_.size();
}
