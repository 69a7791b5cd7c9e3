#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "link/HidBus.h"
#include "link/HidOutputMode.h"

class HidPresencePoller;
namespace hidraw {
class NodeWatch;
}

// Units on the machine's USB, through hidapi's hidraw backend; paths are hidraw device nodes.
// Output reports go as set-report requests on the node (HidrawDevice) or with hid_write, as the
// output mode says. Arrivals and removals come from udev where udevd runs, and otherwise from
// listing the units every few seconds.
class HidapiBus final : public HidBus {
public:
    static constexpr std::chrono::milliseconds kPollInterval{2000};

    explicit HidapiBus(HidIdentity wanted = kUnitIdentity,
                       HidOutputMode mode = HidOutputModeFromEnvironment(),
                       std::chrono::milliseconds pollInterval = kPollInterval);
    ~HidapiBus() override;

    std::vector<HidDeviceInfo> Enumerate() override;
    std::unique_ptr<HidDevice> Open(const std::string& path) override;
    bool Watch(HidNotify arrival, HidNotify removal) override;
    void Unwatch() override;
    std::string OpenError() const override;
    std::vector<HidCandidate> Candidates() override;

    HidOutputMode OutputMode() const { return mode_; }
    // How arrivals are learnt while watching: true from udev, false by listing.
    bool WatchingUdev() const { return nodeWatch_ != nullptr; }

private:
    // The present devices of the wanted vendor and product; every release when anyRelease.
    std::vector<HidDeviceInfo> List(bool anyRelease);
    void SetOpenError(std::string text);

    HidIdentity wanted_;
    HidOutputMode mode_;
    std::chrono::milliseconds pollInterval_;
    std::unique_ptr<hidraw::NodeWatch> nodeWatch_;
    std::unique_ptr<HidPresencePoller> poller_;
    mutable std::mutex errorMutex_;
    std::string openError_;
};

// The words for a unit at path that cannot be opened with the system's error number error.
std::string DescribeOpenFailure(const std::string& path, int error);
