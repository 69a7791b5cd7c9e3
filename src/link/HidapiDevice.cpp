#include "link/HidapiDevice.h"

#include <hidapi/hidapi.h>

#include <algorithm>
#include <cerrno>

#include "link/ErrnoText.h"
#include "link/WideText.h"
#include "model/Log.h"

namespace {
// hidraw keeps at most 64 interrupt reports queued; a few more rounds cover any that arrive
// meanwhile without letting a chatty device keep us here.
constexpr int kPurgeReportLimit = 256;
}  // namespace

HidapiDevice::~HidapiDevice() {
    hid_close(handle_);
}

std::string HidapiDevice::FailureText(int error) const {
    std::string text = Utf8FromWide(hid_error(handle_));
    // hidapi says "Success" when it recorded nothing for the call.
    if (text.empty() || text == "Success") {
        text = ErrnoText(error);
    }
    return text;
}

bool HidapiDevice::SetOutputReport(HidReportView report) {
    // All 313 bytes, report id first; hidraw drops the id 0 byte itself. The count returned is the
    // kernel's affair, only a failure matters.
    if (hid_write(handle_, report.data(), report.size()) < 0) {
        lastError_ = "output report (hid_write) on " + path_ + " failed: " + FailureText(errno);
        LogWarning(kLogHid, lastError_);
        return false;
    }
    lastError_.clear();
    return true;
}

bool HidapiDevice::GetInputReport(HidReportBuffer report) {
    // Zeros first: a short answer leaves the rest of the report as it was, and nothing from an
    // earlier report may be taken for part of this one.
    std::ranges::fill(report, std::uint8_t{0});
    report[0] = kHidReportId;
    const int got = hid_get_input_report(handle_, report.data(), report.size());
    if (got < 0) {
        lastError_ = "input report (get-report) on " + path_ + " failed: " + FailureText(errno);
        LogWarning(kLogHid, lastError_);
        std::ranges::fill(report, std::uint8_t{0});
        return false;
    }
    if (static_cast<std::size_t>(got) < report.size()) {
        LogDebug(kLogHid, "short input report on " + path_ + ": " + std::to_string(got) + " of " +
                              std::to_string(report.size()) + " bytes");
    }
    lastError_.clear();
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
