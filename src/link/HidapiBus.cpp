/*
 * Finds, opens and watches the unit through hidapi. List enumerates by vendor and product and also
 * requires the release unless any release is accepted; Enumerate takes exact matches, and
 * Candidates adds each node's USB path and whether it can be opened. Open turns a path into a
 * device, wrapping the hidapi handle in a hidraw device when set-report output is wanted and the
 * node opens, and leaves the reason for any failure in OpenError. Watch prefers udev notifications
 * and otherwise falls back to a presence poller.
 */
#include "link/HidapiBus.h"

#include <hidapi/hidapi.h>

#include <cerrno>

#include "link/ErrnoText.h"
#include "link/HidPresencePoller.h"
#include "link/HidapiDevice.h"
#include "link/HidrawDevice.h"
#include "link/HidrawSystem.h"
#include "link/WideText.h"
#include "model/Log.h"

namespace {
// hidapi keeps its initialisation and last error in process-wide state: calls that touch it are
// taken one at a time. Report I/O on an open device uses only that device's state.
std::mutex& HidapiLock() {
    // It is a function-local static, so the lock exists before the first bus is built.
    static std::mutex lock;
    return lock;
}
}  // namespace

std::string DescribeOpenFailure(const std::string& path, int error) {
    // Permission errors point to the udev rule; any other error is given in the system's words.
    if (error == EACCES || error == EPERM) {
        return "found the unit at " + path + " but may not open it: install the udev rule (see README)";
    }
    return "found the unit at " + path + " but cannot open it: " + ErrnoText(error);
}

HidapiBus::HidapiBus(HidIdentity wanted, HidOutputMode mode, std::chrono::milliseconds pollInterval)
    : wanted_(wanted), mode_(mode), pollInterval_(pollInterval) {
    std::lock_guard lock(HidapiLock());
    hid_init();
}

HidapiBus::~HidapiBus() {
    Unwatch();
}

std::vector<HidDeviceInfo> HidapiBus::List(bool anyRelease) {
    std::vector<HidDeviceInfo> devices;
    std::lock_guard lock(HidapiLock());
    // hid_enumerate matches vendor and product only; the release is compared below.
    hid_device_info* list = hid_enumerate(wanted_.vendor, wanted_.product);
    for (const hid_device_info* info = list; info != nullptr; info = info->next) {
        const HidIdentity identity{info->vendor_id, info->product_id, info->release_number};
        const bool wanted = anyRelease
                                ? identity.vendor == wanted_.vendor && identity.product == wanted_.product
                                : identity == wanted_;
        // Entries without a path could not be opened later, so they are skipped.
        if (info->path != nullptr && wanted) {
            devices.push_back({info->path, identity});
        }
    }
    hid_free_enumeration(list);
    return devices;
}

std::vector<HidDeviceInfo> HidapiBus::Enumerate() {
    return List(false);
}

std::vector<HidCandidate> HidapiBus::Candidates() {
    std::vector<HidCandidate> candidates;
    for (HidDeviceInfo& info : List(true)) {
        // Every candidate starts out openable; a failed probe clears that and keeps the error
        // text.
        HidCandidate candidate{info.path, info.identity, hidraw::UsbPath(info.path), true, {}};
        if (const int error = hidraw::ProbeOpen(info.path); error != 0) {
            candidate.openable = false;
            candidate.problem = ErrnoText(error);
        }
        candidates.push_back(std::move(candidate));
    }
    return candidates;
}

void HidapiBus::SetOpenError(std::string text) {
    std::lock_guard lock(errorMutex_);
    openError_ = std::move(text);
}

std::string HidapiBus::OpenError() const {
    std::lock_guard lock(errorMutex_);
    return openError_;
}

std::unique_ptr<HidDevice> HidapiBus::Open(const std::string& path) {
    // Cleared first, so OpenError describes only this attempt; an empty path fails without a
    // message.
    SetOpenError({});
    if (path.empty()) {
        return nullptr;
    }
    hid_device* handle = nullptr;
    std::string hidapiText;
    {
        std::lock_guard lock(HidapiLock());
        handle = hid_open_path(path.c_str());
        if (handle == nullptr) {
            hidapiText = Utf8FromWide(hid_error(nullptr));
        }
    }
    if (handle == nullptr) {
        // hidapi's errno does not survive its own clean-up reliably: the node is asked again.
        const int error = hidraw::ProbeOpen(path);
        SetOpenError(error != 0 ? DescribeOpenFailure(path, error)
                                : "cannot open the unit at " + path + ": " + hidapiText);
        LogWarning(kLogHid, OpenError());
        return nullptr;
    }
    auto hidapi = std::make_unique<HidapiDevice>(handle, path);
    std::unique_ptr<HidDevice> device;
    if (mode_ == HidOutputMode::kSetReport) {
        const int node = hidraw::OpenNode(path);
        if (node >= 0) {
            device = std::make_unique<HidrawDevice>(node, path, std::move(hidapi));
        } else {
            // errno is saved before the log text is built, since building it may change errno.
            const int error = errno;
            LogWarning(kLogHid, "cannot open " + path + " for set-report requests (" + ErrnoText(error) +
                                    "): output reports go with hid_write");
            device = std::move(hidapi);
        }
    } else {
        device = std::move(hidapi);
    }
    LogInfo(kLogHid, "opened " + path + ": output reports with " + device->OutputPath());
    device->Purge();
    return device;
}

bool HidapiBus::Watch(HidNotify arrival, HidNotify removal) {
    // Unwatch first, so that at most one watcher, udev or poller, is in place at a time.
    Unwatch();
    nodeWatch_ = hidraw::WatchNodes(wanted_, arrival, removal);
    if (nodeWatch_) {
        LogInfo(kLogHid, "watching for units through udev");
        return true;
    }
    // Nothing announces units here: look for them every few seconds.
    poller_ = std::make_unique<HidPresencePoller>(
        [this] {
            std::vector<std::string> paths;
            for (const HidDeviceInfo& info : Enumerate()) {
                paths.push_back(info.path);
            }
            return paths;
        },
        pollInterval_, std::move(arrival), std::move(removal));
    poller_->Start();
    LogInfo(kLogHid,
            "udevd is not running: looking for units every " + std::to_string(pollInterval_.count()) + " ms");
    // Watching by polling always succeeds, so Watch returns true either way.
    return true;
}

void HidapiBus::Unwatch() {
    // Resetting the poller runs its Stop, after which none of its callbacks run.
    nodeWatch_.reset();
    poller_.reset();
}
