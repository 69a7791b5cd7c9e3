/*
 * Sends output reports as HIDIOCSOUTPUT requests on the unit's own hidraw descriptor, and hands
 * input reports and purging to the HidapiDevice it owns. The first output failure whose errno
 * means the kernel does not know the request switches every later output report to hid_write. Any
 * other errno fails only that one report. LastError answers for whichever side handled the most
 * recent call.
 */
#include "link/HidrawDevice.h"

#include <cerrno>

#include "link/ErrnoText.h"
#include "link/HidapiDevice.h"
#include "link/HidrawSystem.h"
#include "model/Log.h"

namespace {

// What a kernel that does not know the request answers.
bool RequestUnknown(int error) {
    // These errno values mean the request itself is unsupported, not that this report failed, so
    // they lead to the lasting switch to hid_write.
    return error == ENOTTY || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

}  // namespace

HidrawDevice::HidrawDevice(int node, std::string path, std::unique_ptr<HidapiDevice> hidapi)
    : node_(node), path_(std::move(path)), hidapi_(std::move(hidapi)) {}

HidrawDevice::~HidrawDevice() {
    hidraw::CloseNode(node_);
}

bool HidrawDevice::SetOutputReport(HidReportView report) {
    lastWasOutput_ = true;
    if (!fellBack_) {
        if (hidraw::SendOutputReport(node_, report) >= 0) {
            lastError_.clear();
            return true;
        }
        // errno is saved at once, before ErrnoText or logging can overwrite it.
        const int error = errno;
        if (!RequestUnknown(error)) {
            lastError_ = "output report (HIDIOCSOUTPUT) on " + path_ + " failed: " + ErrnoText(error);
            LogWarning(kLogHid, lastError_);
            return false;
        }
        fellBack_ = true;
        LogInfo(kLogHid, "the kernel does not know HIDIOCSOUTPUT (" + ErrnoText(error) +
                             "): output reports on " + path_ + " go with hid_write");
    }
    // After the switch, every output report goes here and the hidapi device's error text is
    // copied.
    const bool sent = hidapi_->SetOutputReport(report);
    lastError_ = sent ? std::string() : hidapi_->LastError();
    return sent;
}

bool HidrawDevice::GetInputReport(HidReportBuffer report) {
    lastWasOutput_ = false;
    return hidapi_->GetInputReport(report);
}

void HidrawDevice::Purge() {
    hidapi_->Purge();
}

std::string HidrawDevice::LastError() const {
    // Input failures are recorded only inside the hidapi device, so the side of the last call
    // decides which text is current.
    return lastWasOutput_ ? lastError_ : hidapi_->LastError();
}

std::string HidrawDevice::OutputPath() const {
    return fellBack_ ? "hid_write (the kernel does not know HIDIOCSOUTPUT)" : "hidraw HIDIOCSOUTPUT";
}
