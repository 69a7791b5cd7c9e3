#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "link/HidEndpoint.h"
#include "link/HidIdentity.h"

// A fake of what the USB bus calls below itself: the hidapi functions it uses and the hidraw calls
// of HidrawSystem.h. Linked into the link tests in place of hidapi and the Linux side, it shows
// endpoints (a simulated unit, an echo) as units on hidraw nodes "/dev/hidrawN", behaving as the
// kernel does: report id 0 in byte 0 of 313-byte reports, errors as -1 with errno and hidapi's
// words, a node that goes away fails every open handle, and the node list changes as units come
// and go. Requests can be cut short, failed, or made to hang.
namespace fake_hid {

enum class Request { kOutput, kInput };

struct NodeSetup {
    std::string usbPath = "1-1";
    bool openable = true;
};

class FakeHidraw {
public:
    // What reached one node.
    struct Traffic {
        int setReports = 0;                  // output reports as set-report requests (HIDIOCSOUTPUT)
        int hidWrites = 0;                   // output reports with hid_write
        int inputRequests = 0;               // get-report requests
        std::vector<std::string> malformed;  // requests a unit on hidraw would misread
    };

    // The one fake every call reaches.
    static FakeHidraw& Get();

    // Forgets every node and switch and gives back every hanging request; for the start of a test.
    void Reset();

    // Shows an endpoint as a new node; the endpoint's own removal and arrival make the node go
    // and come back (with udev announcing it while it runs).
    std::string Plug(std::shared_ptr<HidEndpoint> endpoint, NodeSetup setup = {});
    // The node goes for good.
    void Unplug(const std::string& path);
    void SetOpenable(const std::string& path, bool openable);

    // The kernel knows HIDIOCSOUTPUT (Linux 5.11 and later); on by default.
    void SetSetReportKnown(bool known);
    // udevd runs and announces nodes at once; on by default. Off, the bus has to look for itself.
    void SetUdevRunning(bool running);

    // The next count input requests on path get only the first bytes bytes of the answer.
    void ShortenInputs(const std::string& path, std::size_t bytes, int count);
    // The next count requests of the kind on path fail with errno error.
    void FailRequests(const std::string& path, Request kind, int error, int count);
    // The next request of the kind on path hangs until Release, or until the node goes.
    void Hang(const std::string& path, Request kind);
    void Release(const std::string& path);
    // A request on path is hanging now.
    bool Hanging(const std::string& path) const;
    // Requests that have entered the fake and not left it, on any node.
    int RequestsInside() const;

    Traffic TrafficOf(const std::string& path) const;
    // Handles open on the node (hidapi's and the node descriptors together).
    int OpenHandles(const std::string& path) const;

private:
    FakeHidraw() = default;
};

}  // namespace fake_hid
