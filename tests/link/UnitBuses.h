#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "link/HidBus.h"
#include "link/HidEndpoint.h"
#include "link/HidOutputMode.h"

namespace link_test {

// The buses the bus and worker tests run on alike: the simulated bus, the USB bus over a fake unit
// on hidraw (hidapi and the kernel calls faked at link time, udev announcing nodes), and the
// Windows USB bus over a fake of the Windows HID calls (SetupAPI and the class driver faked at
// link time, device notifications announcing interfaces).
enum class BusKind { kSimulated, kHidraw, kWin32 };

inline constexpr BusKind kAllBusKinds[] = {BusKind::kSimulated, BusKind::kHidraw, BusKind::kWin32};

// How often the USB bus lists units where udevd does not run, in the tests.
inline constexpr std::chrono::milliseconds kTestPollInterval{5};

class UnitBus {
public:
    virtual ~UnitBus() = default;
    virtual HidBus& Bus() = 0;
    // Puts an endpoint on the bus as a unit present from the start; returns its path.
    virtual std::string Plug(std::shared_ptr<HidEndpoint> endpoint) = 0;
    // Takes it out for good (a removal).
    virtual void Unplug(const std::string& path) = 0;

    std::vector<HidDeviceInfo> Enumerate() { return Bus().Enumerate(); }
    std::unique_ptr<HidDevice> Open(const std::string& path) { return Bus().Open(path); }
    bool Watch(HidNotify arrival, HidNotify removal) {
        return Bus().Watch(std::move(arrival), std::move(removal));
    }
    void Unwatch() { Bus().Unwatch(); }
};

// A fresh bus of the kind; the hidraw kind starts the fake afresh.
std::unique_ptr<UnitBus> MakeUnitBus(BusKind kind, HidOutputMode mode = HidOutputMode::kSetReport);

std::string BusKindName(BusKind kind);

inline std::ostream& operator<<(std::ostream& out, BusKind kind) {
    return out << BusKindName(kind);
}

inline std::string BusKindParamName(const ::testing::TestParamInfo<BusKind>& info) {
    return BusKindName(info.param);
}

}  // namespace link_test
