#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "link/HidDevice.h"
#include "link/HidIdentity.h"

struct HidDeviceInfo {
    std::string path;
    HidIdentity identity;
};

// A device that may be a unit (the wanted vendor and product, any release), with what a user needs
// to tell why it is used or not.
struct HidCandidate {
    std::string path;
    HidIdentity identity;
    std::string usbPath;   // where it is plugged in ("1-2.3"); empty when unknown
    bool openable = true;  // this user may open it
    std::string problem;   // why it may not be opened; empty when it may
};

// Receives a device path; called on a thread of the bus, so it must only hand the news on.
using HidNotify = std::function<void(const std::string& path)>;

// Where units are found, opened and announced. Each bus looks for one identity, given when it is
// created, and lists only devices that carry it.
class HidBus {
public:
    virtual ~HidBus() = default;

    // The present devices with the wanted identity, in the bus's enumeration order.
    virtual std::vector<HidDeviceInfo> Enumerate() = 0;

    // Opens the device at path; nullptr when it cannot be opened (OpenError tells why).
    virtual std::unique_ptr<HidDevice> Open(const std::string& path) = 0;

    // Starts reporting arrivals of devices with the wanted identity and removals of devices (by
    // path); replaces earlier callbacks. Only changes are reported, not the devices already
    // present. False when the bus cannot watch.
    // The callbacks must not call Watch or Unwatch.
    virtual bool Watch(HidNotify arrival, HidNotify removal) = 0;

    // Stops reporting; once it returns no callback runs any more.
    virtual void Unwatch() = 0;

    // Why the last Open failed, in words a user can act on; empty after a successful Open or when
    // the bus cannot tell.
    virtual std::string OpenError() const { return {}; }

    // Every present device with the wanted vendor and product, whatever its release, in the
    // bus's order. A bus that cannot tell more lists what Enumerate finds.
    virtual std::vector<HidCandidate> Candidates() {
        std::vector<HidCandidate> candidates;
        for (HidDeviceInfo& info : Enumerate()) {
            candidates.push_back({std::move(info.path), info.identity, {}, true, {}});
        }
        return candidates;
    }
};
