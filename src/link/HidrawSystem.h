#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "link/HidBus.h"
#include "link/HidIdentity.h"

// What the USB bus asks of Linux beside hidapi: a descriptor of its own on a unit's hidraw node for
// output reports sent as set-report requests, questions about a node, and news of nodes coming and
// going. The program links HidrawSystemLinux.cpp; the tests link a fake unit behind the same
// calls, so the bus code above them runs unchanged against it.
namespace hidraw {

// Opens the node for reading and writing: the descriptor, or -1 with errno set.
int OpenNode(const std::string& path);
void CloseNode(int fd);

// One output report as a set-report request (HIDIOCSOUTPUT): the bytes sent, or -1 with errno
// set. ENOTTY (or EINVAL, ENOSYS, EOPNOTSUPP) where the kernel does not know the request.
int SendOutputReport(int fd, std::span<const std::uint8_t> report);

// 0 when the node may be opened for reading and writing, otherwise the errno an open gets.
int ProbeOpen(const std::string& path);

// The USB port path of the device behind the node ("1-2.3"); empty when it cannot be told.
std::string UsbPath(const std::string& path);

// Reports nodes of units with the wanted identity arriving and any node leaving, until destroyed.
class NodeWatch {
public:
    virtual ~NodeWatch() = default;
};

// nullptr when no device manager announces nodes on this machine (udevd is not running, as in
// many containers): the caller then looks for itself.
std::unique_ptr<NodeWatch> WatchNodes(HidIdentity wanted, HidNotify arrival, HidNotify removal);

}  // namespace hidraw
