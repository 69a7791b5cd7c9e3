#pragma once

#include <memory>
#include <string_view>

#include "link/HidBus.h"

// The buses a program chooses from, made where the platform's implementations are known (one file
// per platform in the USB library).

// The machine's USB units: hidapi on Linux, Windows' own HID calls on Windows.
std::unique_ptr<HidBus> MakeUsbBus();

// The virtual unit on a socket: at the command line's path if one was given, otherwise at
// DSP_VIRTUAL_HID if set. nullptr when neither names one, and on platforms without the socket bus.
std::unique_ptr<HidBus> MakeVirtualHidBus(std::string_view commandLineValue);

// Whether this platform has the virtual unit's socket bus (Windows builds leave it out), and what
// the programs say when they are asked for it where it is not.
bool HasVirtualHidBus();
inline constexpr std::string_view kNoVirtualHidBus =
    "not supported on this system: it has no socket bus for the simulated unit; use --simulate";
