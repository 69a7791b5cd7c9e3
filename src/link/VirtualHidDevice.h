#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "link/HidDevice.h"
#include "link/VirtualHidWire.h"

class VirtualHidOpenSet;
class VirtualHidStream;

// A unit open over the virtual HID socket. The connection stays registered with the bus's open
// set until the device is destroyed.
class VirtualHidDevice final : public HidDevice {
public:
    VirtualHidDevice(std::shared_ptr<VirtualHidStream> stream, std::shared_ptr<VirtualHidOpenSet> openSet,
                     std::chrono::milliseconds answerTimeout);
    ~VirtualHidDevice() override;

    bool SetOutputReport(HidReportView report) override;
    bool GetInputReport(HidReportBuffer report) override;
    std::string LastError() const override { return lastError_; }
    void Purge() override {}

private:
    // The first input report among the messages already received; others are skipped.
    std::optional<virtual_hid::Message> NextInputReport();

    std::shared_ptr<VirtualHidStream> stream_;
    std::shared_ptr<VirtualHidOpenSet> openSet_;
    std::uint64_t id_;
    std::chrono::milliseconds answerTimeout_;
    std::string lastError_;
    bool awaitingAnswer_ = false;  // a request has been sent whose answer has not been taken
};
