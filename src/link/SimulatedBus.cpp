/*
 * Simulates a HID bus inside the program. Plugged endpoints sit in a shared Slots table, and each
 * opened SimulatedDevice records its slot's index and generation, so it stops working once the
 * slot is unplugged or its endpoint reports a removal. The table is held by shared_ptr because
 * devices may outlive the bus. Endpoints report leaving and returning through the HidEndpointHost
 * callbacks, which bump the generation or give the slot a new path, and Notify passes these events
 * to the watched callbacks. Plug, Unplug, Enumerate, the destructor and the host callbacks release
 * the slots' lock before they call an endpoint or Notify.
 */
#include "link/SimulatedBus.h"

#include <algorithm>

namespace {

// A device on an endpoint. Its checks take the slots' lock only briefly and never while calling
// the endpoint, which may signal its own removal from inside a report call.
class SimulatedDevice final : public HidDevice {
public:
    // Slots are only ever appended, never erased, so index_ stays a valid position in the table.
    SimulatedDevice(std::shared_ptr<SimulatedBus::Slots> slots, std::size_t index, std::uint64_t generation,
                    std::shared_ptr<HidEndpoint> endpoint)
        : slots_(std::move(slots)), index_(index), generation_(generation), endpoint_(std::move(endpoint)) {}

    bool SetOutputReport(HidReportView report) override {
        // A dead device returns false without reaching the endpoint.
        if (!Alive()) {
            return false;
        }
        endpoint_->OnOutputReport(report);
        return true;
    }

    bool GetInputReport(HidReportBuffer report) override {
        // The buffer is zeroed before the request and again when it fails, so the caller never
        // sees a partly filled report.
        std::ranges::fill(report, std::uint8_t{0});
        if (!Alive() || !endpoint_->OnInputReportRequest(report)) {
            std::ranges::fill(report, std::uint8_t{0});
            return false;
        }
        return true;
    }

    void Purge() override {}

private:
    bool Alive() const {
        std::lock_guard lock(slots_->mutex);
        const SimulatedBus::Slot& slot = slots_->slots[index_];
        // All three must hold: the slot is still plugged, no removal happened since Open (the
        // generation matches), and the endpoint still reports itself present.
        return slot.plugged && slot.generation == generation_ && endpoint_->Present();
    }

    std::shared_ptr<SimulatedBus::Slots> slots_;
    std::size_t index_;
    std::uint64_t generation_;
    std::shared_ptr<HidEndpoint> endpoint_;
};

}  // namespace

SimulatedBus::SimulatedBus(HidIdentity wanted) : wanted_(wanted), slots_(std::make_shared<Slots>()) {}

// Callbacks are cleared first, so teardown reports no removals. Bumping each generation makes
// every open device fail from then on.
SimulatedBus::~SimulatedBus() {
    Unwatch();
    std::vector<std::shared_ptr<HidEndpoint>> endpoints;
    {
        std::lock_guard lock(slots_->mutex);
        for (Slot& slot : slots_->slots) {
            if (slot.plugged) {
                slot.plugged = false;
                ++slot.generation;
                endpoints.push_back(slot.endpoint);
            }
        }
    }
    for (const std::shared_ptr<HidEndpoint>& endpoint : endpoints) {
        endpoint->AttachHost(nullptr);
    }
}

std::string SimulatedBus::Plug(std::shared_ptr<HidEndpoint> endpoint) {
    // The reference is taken before the shared_ptr is moved into the slot.
    HidEndpoint& attached = *endpoint;
    std::string path;
    {
        std::lock_guard lock(slots_->mutex);
        // Numbers come from a count of paths handed out and are never reused. For example, the
        // third plug gets "sim:2", and renumbered returns advance the same count.
        path = kPathPrefix + std::to_string(slots_->pathsGiven++);
        slots_->slots.push_back({path, std::move(endpoint)});
    }
    // The host is attached after the lock is released, so an endpoint that reports back from
    // AttachHost can take the lock again.
    attached.AttachHost(this);
    return path;
}

void SimulatedBus::Unplug(const std::string& path) {
    std::shared_ptr<HidEndpoint> endpoint;
    {
        std::lock_guard lock(slots_->mutex);
        for (Slot& slot : slots_->slots) {
            if (slot.path == path && slot.plugged) {
                slot.plugged = false;
                ++slot.generation;
                endpoint = slot.endpoint;
            }
        }
    }
    if (!endpoint) {
        return;
    }
    endpoint->AttachHost(nullptr);
    // An endpoint that is not present is taken out without a removal being reported.
    if (endpoint->Present()) {
        Notify(false, path);
    }
}

std::vector<HidDeviceInfo> SimulatedBus::Enumerate() {
    // The slots are copied under the lock, and the endpoints are queried after it is released.
    std::vector<std::pair<std::string, std::shared_ptr<HidEndpoint>>> plugged;
    {
        std::lock_guard lock(slots_->mutex);
        for (const Slot& slot : slots_->slots) {
            if (slot.plugged) {
                plugged.emplace_back(slot.path, slot.endpoint);
            }
        }
    }
    std::vector<HidDeviceInfo> devices;
    for (const auto& [path, endpoint] : plugged) {
        const HidIdentity identity = endpoint->Identity();
        // Only present endpoints whose identity equals wanted_ are listed.
        if (endpoint->Present() && identity == wanted_) {
            devices.push_back({path, identity});
        }
    }
    return devices;
}

std::unique_ptr<HidDevice> SimulatedBus::Open(const std::string& path) {
    // Unknown, unplugged or absent paths give nullptr.
    std::lock_guard lock(slots_->mutex);
    for (std::size_t i = 0; i < slots_->slots.size(); ++i) {
        const Slot& slot = slots_->slots[i];
        if (slot.path == path && slot.plugged && slot.endpoint->Present()) {
            // The device captures the current generation, so any later removal makes it dead.
            return std::make_unique<SimulatedDevice>(slots_, i, slot.generation, slot.endpoint);
        }
    }
    return nullptr;
}

bool SimulatedBus::Watch(HidNotify arrival, HidNotify removal) {
    // Watching always succeeds and replaces any callbacks set earlier.
    std::lock_guard lock(watchMutex_);
    arrival_ = std::move(arrival);
    removal_ = std::move(removal);
    return true;
}

void SimulatedBus::Unwatch() {
    std::lock_guard lock(watchMutex_);
    arrival_ = nullptr;
    removal_ = nullptr;
}

void SimulatedBus::EndpointRemoved(HidEndpoint& endpoint) {
    std::string path;
    {
        std::lock_guard lock(slots_->mutex);
        for (Slot& slot : slots_->slots) {
            if (slot.endpoint.get() == &endpoint && slot.plugged) {
                // The slot stays plugged, so a returning endpoint can be opened again, while
                // devices opened before the removal stay dead.
                ++slot.generation;
                path = slot.path;
            }
        }
    }
    if (!path.empty()) {
        Notify(false, path);
    }
}

void SimulatedBus::SetNewPathOnReturn(bool on) {
    std::lock_guard lock(slots_->mutex);
    slots_->newPathOnReturn = on;
}

void SimulatedBus::EndpointArrived(HidEndpoint& endpoint) {
    std::string path;
    {
        std::lock_guard lock(slots_->mutex);
        for (Slot& slot : slots_->slots) {
            if (slot.endpoint.get() == &endpoint && slot.plugged) {
                // With renumbering on, a return moves the slot to the next number; for example,
                // after one plug, "sim:0" comes back as "sim:1".
                if (slots_->newPathOnReturn) {
                    slot.path = kPathPrefix + std::to_string(slots_->pathsGiven++);
                }
                path = slot.path;
            }
        }
    }
    // Arrivals are filtered by identity, but removals are reported for any endpoint.
    if (!path.empty() && endpoint.Identity() == wanted_) {
        Notify(true, path);
    }
}

void SimulatedBus::Notify(bool arrival, const std::string& path) {
    // The callback runs under watchMutex_, so a callback that calls Watch or Unwatch on this bus
    // would block on the same non-recursive mutex.
    std::lock_guard lock(watchMutex_);
    const HidNotify& callback = arrival ? arrival_ : removal_;
    if (callback) {
        callback(path);
    }
}
