#pragma once

#include <memory>
#include <string>

#include "link/HidDevice.h"

class HidapiDevice;

// A unit whose output reports go as set-report requests (HIDIOCSOUTPUT) on a descriptor of the
// device's own hidraw node. Input reports and purging stay with the hidapi device beside it, and
// so do output reports once the kernel turns out not to know the request (before Linux 5.11).
class HidrawDevice final : public HidDevice {
public:
    // Takes over the node's descriptor.
    HidrawDevice(int node, std::string path, std::unique_ptr<HidapiDevice> hidapi);
    HidrawDevice(const HidrawDevice&) = delete;
    HidrawDevice& operator=(const HidrawDevice&) = delete;
    ~HidrawDevice() override;

    bool SetOutputReport(HidReportView report) override;
    bool GetInputReport(HidReportBuffer report) override;
    void Purge() override;
    std::string LastError() const override;
    std::string OutputPath() const override;
    bool MayBlock() const override { return true; }

private:
    int node_;
    std::string path_;
    std::unique_ptr<HidapiDevice> hidapi_;
    bool fellBack_ = false;  // the kernel does not know the request: hid_write from now on
    std::string lastError_;
    bool lastWasOutput_ = false;  // whose error is the last one
};
