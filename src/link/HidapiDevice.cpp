#include "link/HidapiDevice.h"

#include <hidapi/hidapi.h>

#include <algorithm>

namespace {
// hidraw keeps at most 64 interrupt reports queued; a few more rounds cover any that arrive
// meanwhile without letting a chatty device keep us here.
constexpr int kPurgeReportLimit = 256;
}  // namespace

HidapiDevice::~HidapiDevice() {
    hid_close(handle_);
}

bool HidapiDevice::SetOutputReport(HidReportView report) {
    // All 313 bytes, report id first; hidraw drops the id 0 byte itself. The count returned is the
    // kernel's affair, only a failure matters.
    return hid_write(handle_, report.data(), report.size()) >= 0;
}

bool HidapiDevice::GetInputReport(HidReportBuffer report) {
    std::ranges::fill(report, std::uint8_t{0});
    report[0] = kHidReportId;
    if (hid_get_input_report(handle_, report.data(), report.size()) < 0) {
        std::ranges::fill(report, std::uint8_t{0});
        return false;
    }
    return true;
}

void HidapiDevice::Purge() {
    HidReport discard{};
    for (int i = 0; i < kPurgeReportLimit; ++i) {
        if (hid_read_timeout(handle_, discard.data(), discard.size(), 0) <= 0) {
            break;
        }
    }
}
