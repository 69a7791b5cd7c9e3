#include "link/UdevMonitor.h"

#include <libudev.h>
#include <poll.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <string_view>

namespace {

// A bounded sleep, so the thread would notice a stop even if a wake-up were lost.
constexpr int kPollLimitMs = 1000;

std::optional<std::uint16_t> HexAttribute(udev_device* device, const char* name) {
    const char* text = udev_device_get_sysattr_value(device, name);
    if (text == nullptr || *text == '\0') {
        return std::nullopt;
    }
    std::uint16_t value = 0;
    const char* end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, value, 16);
    if (error != std::errc() || stop == text) {
        return std::nullopt;
    }
    return value;
}

// The identity as hidapi reports it: the USB device's idVendor, idProduct and bcdDevice.
std::optional<HidIdentity> UsbIdentity(udev_device* hidraw) {
    udev_device* usb = udev_device_get_parent_with_subsystem_devtype(hidraw, "usb", "usb_device");
    if (usb == nullptr) {
        return std::nullopt;
    }
    const auto vendor = HexAttribute(usb, "idVendor");
    const auto product = HexAttribute(usb, "idProduct");
    const auto version = HexAttribute(usb, "bcdDevice");
    if (!vendor || !product || !version) {
        return std::nullopt;
    }
    return HidIdentity{*vendor, *product, *version};
}

}  // namespace

UdevMonitor::UdevMonitor(HidIdentity wanted, HidNotify arrival, HidNotify removal)
    : wanted_(wanted), arrival_(std::move(arrival)), removal_(std::move(removal)) {}

UdevMonitor::~UdevMonitor() {
    Stop();
    if (monitor_ != nullptr) {
        udev_monitor_unref(monitor_);
    }
    if (udev_ != nullptr) {
        udev_unref(udev_);
    }
}

bool UdevMonitor::Start() {
    if (thread_.joinable()) {
        return true;
    }
    if (!wake_.Valid()) {
        return false;
    }
    if (udev_ == nullptr) {
        udev_ = udev_new();
    }
    if (udev_ == nullptr) {
        return false;
    }
    if (monitor_ == nullptr) {
        // "udev" events come after the rules have run, so the node's permissions are in place.
        monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
        if (monitor_ == nullptr ||
            udev_monitor_filter_add_match_subsystem_devtype(monitor_, "hidraw", nullptr) < 0 ||
            udev_monitor_enable_receiving(monitor_) < 0) {
            return false;
        }
    }
    stop_ = false;
    // The udev objects are handed over to the thread here and taken back at the join.
    thread_ = std::thread([this] { Run(); });
    return true;
}

void UdevMonitor::Stop() {
    if (!thread_.joinable()) {
        return;
    }
    stop_ = true;
    wake_.Signal();
    if (thread_.get_id() == std::this_thread::get_id()) {
        thread_.detach();  // called from a callback against the rules: do not deadlock on ourselves
        return;
    }
    thread_.join();
    wake_.Clear();
}

void UdevMonitor::Run() {
    const int monitorFd = udev_monitor_get_fd(monitor_);
    while (!stop_) {
        pollfd fds[] = {{wake_.Fd(), POLLIN, 0}, {monitorFd, POLLIN, 0}};
        const int ready = ::poll(fds, 2, kPollLimitMs);
        if (stop_) {
            break;
        }
        if (ready < 0 && errno != EINTR) {
            break;  // the monitor is unusable; arrivals then go unreported as without udev
        }
        if (ready > 0 && (fds[1].revents & POLLIN) != 0) {
            HandleEvent();
        }
    }
}

void UdevMonitor::HandleEvent() {
    udev_device* device = udev_monitor_receive_device(monitor_);
    if (device == nullptr) {
        return;
    }
    const char* action = udev_device_get_action(device);
    const char* node = udev_device_get_devnode(device);
    if (action != nullptr && node != nullptr) {
        const std::string_view what(action);
        if (what == "add" && UsbIdentity(device) == wanted_) {
            if (arrival_) {
                arrival_(node);
            }
        } else if (what == "remove") {
            if (removal_) {
                removal_(node);
            }
        }
    }
    udev_device_unref(device);
}
