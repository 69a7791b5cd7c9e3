/*
 * A HidBus over a socket path where a simulated unit listens. Every probe, enumeration and open
 * connects afresh and requires the identity greeting within answerTimeout. A configured path that
 * is a symlink is resolved again each time, so the unit may move. Opened devices get openSet_,
 * whose live streams and wake signal the watcher thread polls: while streams are open it reports
 * hang-ups as removals, and while none are open it probes the path every arrivalCheck to report
 * arrivals and removals.
 */
#include "link/VirtualHidBus.h"

#include <poll.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "link/VirtualHidDevice.h"
#include "link/VirtualHidOpenSet.h"
#include "link/VirtualHidStream.h"
#include "model/FileReplacer.h"

namespace {
// Any of these flags on a live stream counts as the unit going away.
constexpr short kHangUp = POLLHUP | POLLRDHUP | POLLERR | POLLNVAL;

// The unit greets every connection with its identity; a connection that stays silent is not a unit.
std::optional<HidIdentity> ReadGreeting(VirtualHidStream& stream, std::chrono::milliseconds timeout) {
    // A timeout, an error, a first message of another type or an identity that will not decode all
    // give nothing.
    virtual_hid::Message message;
    HidIdentity identity;
    if (stream.Receive(message, std::chrono::steady_clock::now() + timeout) !=
            VirtualHidStream::Received::kMessage ||
        message.type != virtual_hid::kIdentity || !virtual_hid::DecodeIdentity(message.body, identity)) {
        return std::nullopt;
    }
    return identity;
}
}  // namespace

// openSet_ is shared with each opened device and read by the watcher thread.
VirtualHidBus::VirtualHidBus(std::string path, HidIdentity wanted, VirtualHidTiming timing)
    : path_(std::move(path)),
      wanted_(wanted),
      timing_(timing),
      openSet_(std::make_shared<VirtualHidOpenSet>()) {}

// Stops the watcher thread before the members it reads are destroyed.
VirtualHidBus::~VirtualHidBus() {
    Unwatch();
}

// A non-empty command-line value wins over the environment variable, and an empty variable counts
// as unset.
std::optional<std::string> VirtualHidBus::ResolvePath(std::string_view commandLineValue) {
    if (!commandLineValue.empty()) {
        return std::string(commandLineValue);
    }
    const char* fromEnvironment = std::getenv(kPathVariable);
    if (fromEnvironment != nullptr && *fromEnvironment != '\0') {
        return std::string(fromEnvironment);
    }
    return std::nullopt;
}

// When the link cannot be resolved, the configured path itself is used.
std::string VirtualHidBus::DevicePathNow() const {
    std::error_code error;
    if (!std::filesystem::is_symlink(path_, error)) {
        return path_;
    }
    FileReplacer::Outcome outcome;
    const std::filesystem::path target = FileReplacer::ResolveLinks(path_, outcome);
    return outcome.Ok() ? target.string() : path_;
}

std::optional<HidIdentity> VirtualHidBus::Probe(const std::string& devicePath) const {
    std::unique_ptr<VirtualHidStream> stream = VirtualHidStream::Connect(devicePath);
    if (!stream) {
        return std::nullopt;
    }
    return ReadGreeting(*stream, timing_.answerTimeout);
}

bool VirtualHidBus::ProbeWanted(const std::string& devicePath) const {
    // A failed probe gives nullopt, which never equals wanted_.
    return Probe(devicePath) == wanted_;
}

std::vector<HidDeviceInfo> VirtualHidBus::Enumerate() {
    std::vector<HidDeviceInfo> devices;
    const std::string devicePath = DevicePathNow();
    // The list holds at most one device: the current path, if it greets with the wanted identity.
    if (const std::optional<HidIdentity> identity = Probe(devicePath); identity == wanted_) {
        devices.push_back({devicePath, *identity});
    }
    return devices;
}

std::unique_ptr<HidDevice> VirtualHidBus::Open(const std::string& path) {
    // Only the configured path or its current target can be opened, and a connection that does not
    // greet is refused.
    if (path != path_ && path != DevicePathNow()) {
        return nullptr;
    }
    std::shared_ptr<VirtualHidStream> stream = VirtualHidStream::Connect(path);
    if (!stream || !ReadGreeting(*stream, timing_.answerTimeout)) {
        return nullptr;
    }
    return std::make_unique<VirtualHidDevice>(std::move(stream), openSet_, timing_.answerTimeout);
}

bool VirtualHidBus::Watch(HidNotify arrival, HidNotify removal) {
    // Any earlier watcher is stopped first; without a valid wake descriptor, watching is refused.
    Unwatch();
    if (!openSet_->Wake().Valid()) {
        return false;
    }
    stopWatching_ = false;
    watcher_ = std::thread(
        [this, arrival = std::move(arrival), removal = std::move(removal)] { WatchLoop(arrival, removal); });
    return true;
}

void VirtualHidBus::Unwatch() {
    if (!watcher_.joinable()) {
        return;
    }
    // The flag is set before the signal, so the woken loop sees it when it checks after poll.
    stopWatching_ = true;
    openSet_->Wake().Signal();
    if (watcher_.get_id() == std::this_thread::get_id()) {
        watcher_.detach();  // called from a callback against the rules: do not deadlock on ourselves
        return;
    }
    watcher_.join();
}

void VirtualHidBus::WatchLoop(const HidNotify& arrival, const HidNotify& removal) {
    // What is there when watching starts is not news.
    std::string presentPath = DevicePathNow();  // where the unit was last seen
    // An open stream already shows the unit is present, so no probe is needed.
    bool present = !openSet_->Live().empty() || ProbeWanted(presentPath);
    while (!stopWatching_) {
        const std::vector<std::shared_ptr<VirtualHidStream>> live = openSet_->Live();
        std::vector<pollfd> fds;
        fds.push_back({openSet_->Wake().Fd(), POLLIN, 0});
        for (const std::shared_ptr<VirtualHidStream>& stream : live) {
            // POLLRDHUP asks for the peer-closed event; POLLHUP, POLLERR and POLLNVAL are reported
            // whether asked for or not.
            fds.push_back({stream->Fd(), POLLRDHUP, 0});
        }
        // While nothing is open, this timeout is the probe interval.
        const int ready = ::poll(fds.data(), fds.size(), static_cast<int>(timing_.arrivalCheck.count()));
        if (stopWatching_) {
            break;
        }
        if (ready < 0) {
            if (errno != EINTR) {
                // A poll error other than an interrupt waits one interval before retrying instead
                // of spinning.
                std::this_thread::sleep_for(timing_.arrivalCheck);
            }
            continue;
        }
        if (fds[0].revents != 0) {
            // Clearing the wake lets the next poll block again; the list of streams is rebuilt
            // from Live() on every pass anyway.
            openSet_->Wake().Clear();
        }
        if (live.empty()) {
            // Probing happens only on a timeout, so a wake-up does not cause an extra connection.
            if (ready == 0) {
                const std::string devicePath = DevicePathNow();
                const bool now = ProbeWanted(devicePath);
                if (!now && present && removal) {
                    removal(presentPath);
                }
                // With the unit seen at A and the link now resolving to B, this reports
                // removal(A), then arrival(B), and presentPath becomes B.
                if (now && (!present || devicePath != presentPath)) {
                    if (present && removal) {
                        removal(presentPath);  // gone from its old path and back under a new one
                    }
                    if (arrival) {
                        arrival(devicePath);
                    }
                }
                if (now) {
                    presentPath = devicePath;
                }
                present = now;
            }
            continue;
        }
        if (!present) {
            presentPath = DevicePathNow();  // opened before this loop saw it arrive
        }
        present = true;
        // Each hung-up stream is marked in the set, and one removal is reported however many hung
        // up.
        bool hungUp = false;
        for (std::size_t i = 0; i < live.size(); ++i) {
            if ((fds[i + 1].revents & kHangUp) != 0) {
                openSet_->MarkHungUp(live[i].get());
                hungUp = true;
            }
        }
        if (hungUp) {
            // Once no stream is live, the timed probes can report the unit's return as an arrival.
            present = false;
            if (removal) {
                removal(presentPath);
            }
        }
    }
}
