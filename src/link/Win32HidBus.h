#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "link/HidBus.h"
#include "link/Win32HidSystem.h"

class HidPresencePoller;

// Units on the machine's USB through Windows' own HID calls: SetupAPI lists the HID interfaces,
// HidD_GetAttributes tells vendor, product and version, and a message-only window registered for
// device notifications hears of arrivals and removals (or, where that fails, a listing every few
// seconds). Paths are the interfaces' device paths.
class Win32HidBus final : public HidBus {
public:
    static constexpr std::chrono::milliseconds kPollInterval{2000};

    explicit Win32HidBus(HidIdentity wanted = kUnitIdentity,
                         std::chrono::milliseconds pollInterval = kPollInterval);
    ~Win32HidBus() override;

    std::vector<HidDeviceInfo> Enumerate() override;
    std::unique_ptr<HidDevice> Open(const std::string& path) override;
    bool Watch(HidNotify arrival, HidNotify removal) override;
    void Unwatch() override;
    std::string OpenError() const override;
    std::vector<HidCandidate> Candidates() override;

    // How arrivals are learnt while watching: true from the system's notifications.
    bool WatchingNotifications() const { return watch_ != nullptr; }

private:
    void SetOpenError(std::string text);

    HidIdentity wanted_;
    std::chrono::milliseconds pollInterval_;
    std::unique_ptr<win32hid::InterfaceWatch> watch_;
    std::unique_ptr<HidPresencePoller> poller_;
    mutable std::mutex errorMutex_;
    std::string openError_;
};
