#pragma once

#include "link/HidDevice.h"

struct hid_device_;

// A unit open through hidapi's hidraw backend.
class HidapiDevice final : public HidDevice {
public:
    explicit HidapiDevice(hid_device_* handle) : handle_(handle) {}
    HidapiDevice(const HidapiDevice&) = delete;
    HidapiDevice& operator=(const HidapiDevice&) = delete;
    ~HidapiDevice() override;

    bool SetOutputReport(HidReportView report) override;
    bool GetInputReport(HidReportBuffer report) override;
    void Purge() override;

private:
    hid_device_* handle_;
};
