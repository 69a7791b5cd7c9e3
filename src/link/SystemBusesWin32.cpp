/*
 * Windows builds use the native HID bus for units and never offer a virtual socket bus.
 */
#include "link/SystemBuses.h"
#include "link/Win32HidBus.h"

std::unique_ptr<HidBus> MakeUsbBus() {
    return std::make_unique<Win32HidBus>();
}

std::unique_ptr<HidBus> MakeVirtualHidBus(std::string_view) {
    return nullptr;
}

bool HasVirtualHidBus() {
    return false;
}
