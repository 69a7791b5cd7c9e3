/*
 * Forwards reports to a win32hid::Handle and keeps the system's words for the last error, empty
 * after a success.
 */
#include "link/Win32HidDevice.h"

#include <algorithm>

Win32HidDevice::Win32HidDevice(std::unique_ptr<win32hid::Handle> handle) : handle_(std::move(handle)) {}

void Win32HidDevice::Note(unsigned long error) {
    lastError_ = error == 0 ? std::string() : win32hid::ErrorText(error);
}

bool Win32HidDevice::SetOutputReport(HidReportView report) {
    const unsigned long error = handle_->SetOutputReport(report);
    Note(error);
    return error == 0;
}

bool Win32HidDevice::GetInputReport(HidReportBuffer report) {
    std::fill(report.begin(), report.end(), std::uint8_t{0});
    // Byte 0 carries the report id on the way in to GetInputReport.
    report[0] = kHidReportId;
    const unsigned long error = handle_->GetInputReport(report);
    Note(error);
    if (error != 0) {
        std::fill(report.begin(), report.end(), std::uint8_t{0});  // nothing stale is taken for an answer
    }
    return error == 0;
}

void Win32HidDevice::Purge() {
    handle_->FlushQueue();
}
