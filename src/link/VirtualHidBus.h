#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "link/HidBus.h"
#include "link/LinkTiming.h"

class VirtualHidOpenSet;

struct VirtualHidTiming {
    std::chrono::milliseconds answerTimeout = link_timing::kVirtualAnswerTimeout;
    std::chrono::milliseconds arrivalCheck = link_timing::kVirtualArrivalCheck;
};

// A unit served by another process on a Unix-domain socket (the format of virtual_hid). The one
// device of this bus has the socket's path as its path; when that path is a symbolic link, the
// device's path is the socket it points to, so a unit that comes back under a new socket (a server
// that moves the link) comes back under a new device path, as a unit on Linux does after its
// restart. Enumerating connects and reads the unit's identity; opening keeps a connection.
// Removal is the unit closing an open connection; while no device is open, the path is checked
// every arrivalCheck and a unit that accepts again arrives.
class VirtualHidBus final : public HidBus {
public:
    static constexpr const char* kPathVariable = "DSP_VIRTUAL_HID";

    explicit VirtualHidBus(std::string path, HidIdentity wanted = kUnitIdentity,
                           VirtualHidTiming timing = {});
    ~VirtualHidBus() override;

    // The socket path: the command line's value if one was given, otherwise DSP_VIRTUAL_HID if set
    // and not empty, otherwise none (no virtual unit is used).
    static std::optional<std::string> ResolvePath(std::string_view commandLineValue);

    const std::string& Path() const { return path_; }

    std::vector<HidDeviceInfo> Enumerate() override;
    std::unique_ptr<HidDevice> Open(const std::string& path) override;
    bool Watch(HidNotify arrival, HidNotify removal) override;
    void Unwatch() override;

private:
    // The device path of the unit at the socket path now: the socket the path names.
    std::string DevicePathNow() const;
    // The identity of a unit that accepts at the device path, if one does.
    std::optional<HidIdentity> Probe(const std::string& devicePath) const;
    bool ProbeWanted(const std::string& devicePath) const;
    void WatchLoop(const HidNotify& arrival, const HidNotify& removal);

    std::string path_;
    HidIdentity wanted_;
    VirtualHidTiming timing_;
    std::shared_ptr<VirtualHidOpenSet> openSet_;
    std::thread watcher_;
    std::atomic<bool> stopWatching_{false};
};
