#pragma once

#include <memory>

#include "link/HidBus.h"

class UdevMonitor;

// Units on the machine's USB, through hidapi's hidraw backend; paths are hidraw device nodes.
// Arrivals and removals come from a libudev monitor thread.
class HidapiBus final : public HidBus {
public:
    explicit HidapiBus(HidIdentity wanted = kUnitIdentity);
    ~HidapiBus() override;

    std::vector<HidDeviceInfo> Enumerate() override;
    std::unique_ptr<HidDevice> Open(const std::string& path) override;
    bool Watch(HidNotify arrival, HidNotify removal) override;
    void Unwatch() override;

private:
    HidIdentity wanted_;
    std::unique_ptr<UdevMonitor> monitor_;
};
