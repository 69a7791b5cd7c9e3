#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "link/HidBus.h"
#include "link/HidIdentity.h"

// What the Windows USB bus (Win32HidBus) asks of Windows: SetupAPI's list of HID interfaces, the
// HID class calls on one interface, and a message-only window told of interfaces coming and
// going. The program links Win32HidSystemWin32.cpp; the tests link a fake behind the same calls,
// so the bus code above them runs on every platform. Errors are the system's error numbers
// (GetLastError), 0 for success.
namespace win32hid {

struct Interface {
    std::string path;         // the interface's device path, as CreateFile takes it
    HidIdentity identity;     // from HidD_GetAttributes; all zero when unread
    unsigned long error = 0;  // why the attributes could not be read (the interface would not open)
};

// Every present HID interface, in SetupAPI's order.
std::vector<Interface> ListInterfaces();

// One open HID interface; closed when destroyed.
class Handle {
public:
    virtual ~Handle() = default;
    // HidD_SetOutputReport with the whole report (report id in byte 0).
    virtual unsigned long SetOutputReport(std::span<const std::uint8_t> report) = 0;
    // HidD_GetInputReport into the whole buffer (report id in byte 0 on the way in).
    virtual unsigned long GetInputReport(std::span<std::uint8_t> report) = 0;
    // HidD_FlushQueue: drops the input reports the driver keeps.
    virtual unsigned long FlushQueue() = 0;
};

// Opens the interface at path for reading and writing; nullptr with error set when it cannot.
std::unique_ptr<Handle> Open(const std::string& path, unsigned long& error);

// The system's words for an error number.
std::string ErrorText(unsigned long error);

// Announces HID interfaces arriving and leaving by path, until destroyed.
class InterfaceWatch {
public:
    virtual ~InterfaceWatch() = default;
};

// nullptr when the system cannot announce them; the caller then looks for itself.
std::unique_ptr<InterfaceWatch> WatchInterfaces(HidNotify arrival, HidNotify removal);

// Error numbers the bus itself tells apart.
inline constexpr unsigned long kErrorFileNotFound = 2;           // ERROR_FILE_NOT_FOUND
inline constexpr unsigned long kErrorAccessDenied = 5;           // ERROR_ACCESS_DENIED
inline constexpr unsigned long kErrorSharingViolation = 32;      // ERROR_SHARING_VIOLATION
inline constexpr unsigned long kErrorDeviceNotConnected = 1167;  // ERROR_DEVICE_NOT_CONNECTED

}  // namespace win32hid
