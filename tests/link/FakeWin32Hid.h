#pragma once

#include <memory>
#include <string>

#include "link/HidEndpoint.h"
#include "link/HidIdentity.h"

// A fake of the Windows HID calls below Win32HidBus (Win32HidSystem.h), linked into the link tests
// in place of SetupAPI and the HID class driver: endpoints appear as HID interfaces with device
// paths, attributes are read or fail, reports reach the endpoint whole, an interface that goes
// fails its open handles with ERROR_DEVICE_NOT_CONNECTED, and arrivals and removals are announced
// while a watch runs (unless the system is made unable to announce).
namespace fake_win32hid {

enum class Request { kOutput, kInput };

struct InterfaceSetup {
    unsigned long attributesError = 0;  // reading the attributes fails with this
    unsigned long openError = 0;        // opening for reading and writing fails with this
};

class FakeWin32Hid {
public:
    struct Traffic {
        int outputs = 0;
        int inputs = 0;
        int flushes = 0;
        bool wrongSize = false;  // a request of another size than the unit's 313 bytes
    };

    static FakeWin32Hid& Get();

    // No interfaces, announcing possible, nothing failing; for the start of a test.
    void Reset();
    // Shows the endpoint as a new HID interface; returns its path.
    std::string Plug(std::shared_ptr<HidEndpoint> endpoint, InterfaceSetup setup = {});
    void Unplug(const std::string& path);
    // Whether a message-only window can be registered for notifications.
    void SetAnnouncing(bool announcing);
    // The next request of the kind on path fails with the error.
    void FailNext(const std::string& path, Request kind, unsigned long error);
    Traffic TrafficOf(const std::string& path) const;

private:
    FakeWin32Hid() = default;
};

}  // namespace fake_win32hid
