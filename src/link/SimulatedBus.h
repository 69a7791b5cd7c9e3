#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "link/HidBus.h"
#include "link/HidEndpoint.h"
#include "link/HidEndpointHost.h"

// Units inside the program: each plugged endpoint is a device with the path "sim:N", N counting
// the plugs. Devices call the endpoint directly on the caller's thread. An endpoint's removal and
// arrival are reported on the thread that signals them.
class SimulatedBus final : public HidBus, private HidEndpointHost {
public:
    static constexpr const char* kPathPrefix = "sim:";

    explicit SimulatedBus(HidIdentity wanted = kUnitIdentity);
    ~SimulatedBus() override;

    // Plugs an endpoint in (one bus per endpoint) and returns its path. Plugging in is not
    // reported as an arrival: the endpoint is simply there, as a unit attached before start.
    std::string Plug(std::shared_ptr<HidEndpoint> endpoint);

    // Takes an endpoint out for good, as if its cable were pulled: reported as a removal if it was
    // present.
    void Unplug(const std::string& path);

    // An endpoint that leaves and comes back (a unit restarting) comes back under a new path, as a
    // unit on Linux does while the program holds its old node open.
    void SetNewPathOnReturn(bool on);

    std::vector<HidDeviceInfo> Enumerate() override;
    std::unique_ptr<HidDevice> Open(const std::string& path) override;
    bool Watch(HidNotify arrival, HidNotify removal) override;
    void Unwatch() override;

    // Shared with the devices, which may outlive the bus.
    struct Slot {
        std::string path;
        std::shared_ptr<HidEndpoint> endpoint;
        std::uint64_t generation = 0;  // grows on every removal: devices opened before stay dead
        bool plugged = true;
    };
    struct Slots {
        std::mutex mutex;
        std::vector<Slot> slots;
        std::size_t pathsGiven = 0;  // the N of the next "sim:N"
        bool newPathOnReturn = false;
    };

private:
    void EndpointRemoved(HidEndpoint& endpoint) override;
    void EndpointArrived(HidEndpoint& endpoint) override;
    void Notify(bool arrival, const std::string& path);

    HidIdentity wanted_;
    std::shared_ptr<Slots> slots_;
    std::mutex watchMutex_;  // held while a callback runs, so Unwatch waits for it
    HidNotify arrival_;
    HidNotify removal_;
};
