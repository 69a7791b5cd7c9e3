/*
 * Linux uses hidapi for real units, and offers a virtual unit only when ResolvePath yields a
 * socket path.
 */
#include "link/HidapiBus.h"
#include "link/SystemBuses.h"
#include "link/VirtualHidBus.h"

std::unique_ptr<HidBus> MakeUsbBus() {
    return std::make_unique<HidapiBus>();
}

std::unique_ptr<HidBus> MakeVirtualHidBus(std::string_view commandLineValue) {
    if (const auto path = VirtualHidBus::ResolvePath(commandLineValue)) {
        return std::make_unique<VirtualHidBus>(*path);
    }
    return nullptr;
}

bool HasVirtualHidBus() {
    return true;
}
