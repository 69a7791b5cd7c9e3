#pragma once

#include <string>

#include "link/HidDevice.h"

struct hid_device_;

// A unit open through hidapi's hidraw backend: output reports with hid_write, input reports with
// hid_get_input_report (a get-report request). Failures keep hidapi's words for them.
class HidapiDevice final : public HidDevice {
public:
    HidapiDevice(hid_device_* handle, std::string path) : handle_(handle), path_(std::move(path)) {}
    HidapiDevice(const HidapiDevice&) = delete;
    HidapiDevice& operator=(const HidapiDevice&) = delete;
    ~HidapiDevice() override;

    bool SetOutputReport(HidReportView report) override;
    bool GetInputReport(HidReportBuffer report) override;
    void Purge() override;
    std::string LastError() const override { return lastError_; }
    std::string OutputPath() const override { return "hid_write"; }
    bool MayBlock() const override { return true; }

private:
    // hid_error's text for the call that just failed, or the system's words for error.
    std::string FailureText(int error) const;

    hid_device_* handle_;
    std::string path_;
    std::string lastError_;
};
