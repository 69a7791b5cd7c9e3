#pragma once

#include <atomic>
#include <thread>

#include "link/HidBus.h"
#include "link/HidrawSystem.h"
#include "link/WakeSignal.h"

struct udev;
struct udev_monitor;

// Watches hidraw nodes come and go through libudev, on a thread of its own that sleeps in poll()
// until udev or Stop wakes it. Arrivals are reported for nodes whose USB device carries the wanted
// identity; removals for every hidraw node, since a node that is gone can no longer be asked.
class UdevMonitor final : public hidraw::NodeWatch {
public:
    UdevMonitor(HidIdentity wanted, HidNotify arrival, HidNotify removal);
    UdevMonitor(const UdevMonitor&) = delete;
    UdevMonitor& operator=(const UdevMonitor&) = delete;
    ~UdevMonitor() override;

    // False when udev cannot be watched here.
    bool Start();
    void Stop();

private:
    void Run();
    void HandleEvent();

    HidIdentity wanted_;
    HidNotify arrival_;
    HidNotify removal_;
    udev* udev_ = nullptr;
    udev_monitor* monitor_ = nullptr;
    WakeSignal wake_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
