#include "link/HidapiBus.h"

#include <hidapi/hidapi.h>

#include <mutex>

#include "link/HidapiDevice.h"
#include "link/UdevMonitor.h"

namespace {
// hidapi keeps its initialisation and last error in process-wide state: calls that touch it are
// taken one at a time. Report I/O on an open device uses only that device's state.
std::mutex& HidapiLock() {
    static std::mutex lock;
    return lock;
}
}  // namespace

HidapiBus::HidapiBus(HidIdentity wanted) : wanted_(wanted) {
    std::lock_guard lock(HidapiLock());
    hid_init();
}

HidapiBus::~HidapiBus() {
    Unwatch();
}

std::vector<HidDeviceInfo> HidapiBus::Enumerate() {
    std::vector<HidDeviceInfo> devices;
    std::lock_guard lock(HidapiLock());
    hid_device_info* list = hid_enumerate(wanted_.vendor, wanted_.product);
    for (const hid_device_info* info = list; info != nullptr; info = info->next) {
        const HidIdentity identity{info->vendor_id, info->product_id, info->release_number};
        if (info->path != nullptr && identity == wanted_) {
            devices.push_back({info->path, identity});
        }
    }
    hid_free_enumeration(list);
    return devices;
}

std::unique_ptr<HidDevice> HidapiBus::Open(const std::string& path) {
    hid_device* handle = nullptr;
    {
        std::lock_guard lock(HidapiLock());
        handle = hid_open_path(path.c_str());
    }
    if (handle == nullptr) {
        return nullptr;
    }
    auto device = std::make_unique<HidapiDevice>(handle);
    device->Purge();
    return device;
}

bool HidapiBus::Watch(HidNotify arrival, HidNotify removal) {
    Unwatch();
    monitor_ = std::make_unique<UdevMonitor>(wanted_, std::move(arrival), std::move(removal));
    if (!monitor_->Start()) {
        monitor_.reset();
        return false;
    }
    return true;
}

void HidapiBus::Unwatch() {
    monitor_.reset();
}
