#pragma once

#include <memory>
#include <string>

#include "link/HidDevice.h"
#include "link/Win32HidSystem.h"

// One unit opened through the Windows HID class driver: each output report is one
// HidD_SetOutputReport and each input report one HidD_GetInputReport of the whole 313 bytes.
class Win32HidDevice final : public HidDevice {
public:
    explicit Win32HidDevice(std::unique_ptr<win32hid::Handle> handle);

    bool SetOutputReport(HidReportView report) override;
    bool GetInputReport(HidReportBuffer report) override;
    void Purge() override;
    std::string LastError() const override { return lastError_; }
    std::string OutputPath() const override { return "HidD_SetOutputReport"; }
    // The class driver's requests wait for the unit; a stalled unit holds them for seconds.
    bool MayBlock() const override { return true; }

private:
    void Note(unsigned long error);

    std::unique_ptr<win32hid::Handle> handle_;
    std::string lastError_;
};
