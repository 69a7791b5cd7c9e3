#include <fcntl.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "link/HidrawSystem.h"
#include "link/UdevMonitor.h"

namespace hidraw {

namespace {

// udevd's control socket; where it is missing, no udev event ever comes.
constexpr const char* kUdevControl = "/run/udev/control";

// A USB port path: bus, then ports separated by dots ("1-2.3"), as the kernel names a USB device.
bool IsUsbPortName(std::string_view name) {
    const auto dash = name.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == name.size()) {
        return false;
    }
    for (const char c : name) {
        if (c != '-' && c != '.' && (c < '0' || c > '9')) {
            return false;
        }
    }
    return true;
}

}  // namespace

int OpenNode(const std::string& path) {
    return ::open(path.c_str(), O_RDWR | O_CLOEXEC);
}

void CloseNode(int fd) {
    if (fd >= 0) {
        ::close(fd);
    }
}

int SendOutputReport(int fd, std::span<const std::uint8_t> report) {
#ifdef HIDIOCSOUTPUT
    // The kernel reads the buffer only; the request is declared read/write.
    return ::ioctl(fd, HIDIOCSOUTPUT(report.size()), const_cast<std::uint8_t*>(report.data()));
#else
    (void)fd;
    (void)report;
    errno = ENOTTY;
    return -1;
#endif
}

int ProbeOpen(const std::string& path) {
    const int fd = OpenNode(path);
    if (fd < 0) {
        return errno;
    }
    CloseNode(fd);
    return 0;
}

std::string UsbPath(const std::string& path) {
    // /sys/class/hidraw/hidrawN/device leads to .../usbB/B-P/B-P:C.I/0003:VVVV:PPPP.NNNN; the
    // USB device is the nearest folder named like a port.
    const std::filesystem::path node(path);
    std::error_code error;
    std::filesystem::path device = std::filesystem::canonical(
        std::filesystem::path("/sys/class/hidraw") / node.filename() / "device", error);
    if (error) {
        return {};
    }
    for (; !device.empty() && device != device.root_path(); device = device.parent_path()) {
        const std::string name = device.filename().string();
        if (IsUsbPortName(name)) {
            return name;
        }
    }
    return {};
}

std::unique_ptr<NodeWatch> WatchNodes(HidIdentity wanted, HidNotify arrival, HidNotify removal) {
    if (::access(kUdevControl, F_OK) != 0) {
        return nullptr;
    }
    auto monitor = std::make_unique<UdevMonitor>(wanted, std::move(arrival), std::move(removal));
    if (!monitor->Start()) {
        return nullptr;
    }
    return monitor;
}

}  // namespace hidraw
