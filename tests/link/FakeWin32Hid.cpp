/*
 * Stands in for the Windows HID calls with one process-wide State that holds each plugged
 * interface under a made-up device path, the listing order and the running watch. ListInterfaces,
 * Open and WatchInterfaces read that State. Each FakeHandle looks its interface up by path on
 * every request, checks it under the mutex, counts the request and hands the report to the
 * endpoint once the lock is released. Plug makes the State the endpoint's host, so the endpoint's
 * own removal and arrival come back through Presence; Unplug and Reset detach it again.
 */
#include "link/FakeWin32Hid.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "link/HidEndpointHost.h"
#include "link/HidReport.h"
#include "link/Win32HidSystem.h"

namespace fake_win32hid {

namespace {

// One plugged interface; a gone one stays in the map with present false, so open handles and
// TrafficOf still find it.
struct Interface {
    std::shared_ptr<HidEndpoint> endpoint;
    InterfaceSetup setup;
    bool present = true;
    // Each holds at most one error, spent by the next request of its kind that reaches the check.
    std::optional<unsigned long> failOutput;
    std::optional<unsigned long> failInput;
    FakeWin32Hid::Traffic traffic;
};

// The callbacks of the one running watch; State points at the copy a FakeWatch owns.
struct Watch {
    HidNotify arrival;
    HidNotify removal;
};

// Also the host of the plugged endpoints: a unit that leaves (a restart) goes from the listing and
// is announced as a removal, and comes back under the same path as an arrival.
struct State final : HidEndpointHost {
    std::recursive_mutex mutex;  // an announcement may list the interfaces again
    std::map<std::string, Interface> interfaces;
    // Paths as ListInterfaces returns them: a plug or a return appends, a removal erases, so a
    // unit back from a restart is listed last.
    std::vector<std::string> order;
    // Only grows and Reset leaves it, so paths stay unique across tests; the third Plug yields
    // "...#3#{...}".
    int plugged = 0;
    bool announcing = true;
    Watch* watch = nullptr;

    void EndpointRemoved(HidEndpoint& endpoint) override { Presence(endpoint, false); }
    void EndpointArrived(HidEndpoint& endpoint) override { Presence(endpoint, true); }

    // Entries already in the asked state are skipped, so a repeated removal or arrival is
    // announced once; erasing before appending keeps each path in the order at most once.
    void Presence(HidEndpoint& endpoint, bool present) {
        std::lock_guard lock(mutex);
        for (auto& [path, entry] : interfaces) {
            if (entry.endpoint.get() != &endpoint || entry.present == present) {
                continue;
            }
            entry.present = present;
            std::erase(order, path);
            if (present) {
                order.push_back(path);
            }
            if (watch != nullptr) {
                (present ? watch->arrival : watch->removal)(path);
            }
        }
    }
};

State& Shared() {
    static State state;
    return state;
}

class FakeHandle final : public win32hid::Handle {
public:
    explicit FakeHandle(std::string path) : path_(std::move(path)) {}

    // The endpoint is copied out under the lock and called after it, so its shared_ptr keeps it
    // alive even if Reset swaps the entries away meanwhile.
    unsigned long SetOutputReport(std::span<const std::uint8_t> report) override {
        std::shared_ptr<HidEndpoint> endpoint;
        {
            std::lock_guard lock(Shared().mutex);
            Interface& entry = Shared().interfaces.at(path_);
            if (const unsigned long error = Check(entry, entry.failOutput, report.size())) {
                return error;
            }
            ++entry.traffic.outputs;
            endpoint = entry.endpoint;
        }
        // Check has already made sure the size is kHidReportSize, so the fixed-size view is in
        // range.
        endpoint->OnOutputReport(report.first<kHidReportSize>());
        return 0;
    }

    unsigned long GetInputReport(std::span<std::uint8_t> report) override {
        std::shared_ptr<HidEndpoint> endpoint;
        {
            std::lock_guard lock(Shared().mutex);
            Interface& entry = Shared().interfaces.at(path_);
            if (const unsigned long error = Check(entry, entry.failInput, report.size())) {
                return error;
            }
            ++entry.traffic.inputs;
            endpoint = entry.endpoint;
        }
        constexpr unsigned long kErrorSemTimeout = 121;  // ERROR_SEM_TIMEOUT: the unit did not answer
        // An endpoint that gives no answer turns into the time-out error rather than a short
        // report.
        return endpoint->OnInputReportRequest(report.first<kHidReportSize>()) ? 0 : kErrorSemTimeout;
    }

    // Counted even when the interface is gone, and never subject to the size check or a queued
    // failure.
    unsigned long FlushQueue() override {
        std::lock_guard lock(Shared().mutex);
        Interface& entry = Shared().interfaces.at(path_);
        ++entry.traffic.flushes;
        return entry.present ? 0 : win32hid::kErrorDeviceNotConnected;
    }

private:
    // Order matters: a gone interface (marked gone, or an endpoint not Present during its restart)
    // wins over a wrong size, which wins over a queued failure, so a queued error waits for a
    // well-formed request on a present unit.
    static unsigned long Check(Interface& entry, std::optional<unsigned long>& fail, std::size_t size) {
        constexpr unsigned long kErrorInvalidParameter = 87;
        if (!entry.present || !entry.endpoint->Present()) {
            return win32hid::kErrorDeviceNotConnected;
        }
        if (size != kHidReportSize) {
            entry.traffic.wrongSize = true;
            return kErrorInvalidParameter;  // the class driver refuses a report of the wrong length
        }
        if (fail) {
            return *std::exchange(fail, std::nullopt);
        }
        return 0;
    }

    std::string path_;
};

class FakeWatch final : public win32hid::InterfaceWatch {
public:
    // Registers its callbacks as the ones State announces to and removes them on destruction, both
    // under the mutex, so no announcement reaches a destroyed watch.
    FakeWatch(HidNotify arrival, HidNotify removal) : watch_{std::move(arrival), std::move(removal)} {
        std::lock_guard lock(Shared().mutex);
        Shared().watch = &watch_;
    }
    ~FakeWatch() override {
        std::lock_guard lock(Shared().mutex);
        Shared().watch = nullptr;
    }

private:
    Watch watch_;
};

}  // namespace

FakeWin32Hid& FakeWin32Hid::Get() {
    static FakeWin32Hid fake;
    return fake;
}

// The old entries are detached from their endpoints after the lock is released; the watch and the
// path counter are left as they are.
void FakeWin32Hid::Reset() {
    std::map<std::string, Interface> old;
    {
        std::lock_guard lock(Shared().mutex);
        old.swap(Shared().interfaces);
        Shared().order.clear();
        Shared().announcing = true;
    }
    for (auto& [path, entry] : old) {
        entry.endpoint->AttachHost(nullptr);
    }
}

// Announcements are made under the lock, so a watch cannot go while one is delivered.
std::string FakeWin32Hid::Plug(std::shared_ptr<HidEndpoint> endpoint, InterfaceSetup setup) {
    std::string path;
    {
        std::lock_guard lock(Shared().mutex);
        path = "\\\\?\\hid#vid_0483&pid_5750#" + std::to_string(++Shared().plugged) +
               "#{4d1e55b2-f16f-11cf-88cb-001111000030}";
        // Fresh entry: present, nothing queued to fail, no traffic.
        Shared().interfaces[path] = {endpoint, setup, true, {}, {}, {}};
        Shared().order.push_back(path);
        if (Shared().watch != nullptr) {
            Shared().watch->arrival(path);
        }
    }
    // From here the endpoint's own removal and arrival reach Presence.
    endpoint->AttachHost(&Shared());
    return path;
}

void FakeWin32Hid::Unplug(const std::string& path) {
    std::shared_ptr<HidEndpoint> endpoint;
    {
        std::lock_guard lock(Shared().mutex);
        // Throws for a path never plugged; the entry is kept so existing handles see
        // ERROR_DEVICE_NOT_CONNECTED.
        Interface& entry = Shared().interfaces.at(path);
        endpoint = entry.endpoint;
        entry.present = false;
        std::erase(Shared().order, path);
        if (Shared().watch != nullptr) {
            Shared().watch->removal(path);
        }
    }
    endpoint->AttachHost(nullptr);  // gone for good: a restart of it is no arrival
}

void FakeWin32Hid::SetAnnouncing(bool announcing) {
    std::lock_guard lock(Shared().mutex);
    Shared().announcing = announcing;
}

void FakeWin32Hid::FailNext(const std::string& path, Request kind, unsigned long error) {
    std::lock_guard lock(Shared().mutex);
    Interface& entry = Shared().interfaces.at(path);
    (kind == Request::kOutput ? entry.failOutput : entry.failInput) = error;
}

FakeWin32Hid::Traffic FakeWin32Hid::TrafficOf(const std::string& path) const {
    std::lock_guard lock(Shared().mutex);
    return Shared().interfaces.at(path).traffic;
}

}  // namespace fake_win32hid

namespace win32hid {

std::vector<Interface> ListInterfaces() {
    using fake_win32hid::Shared;
    std::lock_guard lock(Shared().mutex);
    std::vector<Interface> found;
    for (const std::string& path : Shared().order) {
        const auto& entry = Shared().interfaces.at(path);
        // A failed attribute read is still listed, with its error and no identity.
        Interface listed{path, {}, entry.setup.attributesError};
        if (listed.error == 0) {
            listed.identity = entry.endpoint->Identity();
        }
        found.push_back(std::move(listed));
    }
    return found;
}

std::unique_ptr<Handle> Open(const std::string& path, unsigned long& error) {
    using fake_win32hid::Shared;
    std::lock_guard lock(Shared().mutex);
    const auto found = Shared().interfaces.find(path);
    // A missing or gone interface reports kErrorFileNotFound before any openError from its setup
    // is looked at.
    if (found == Shared().interfaces.end() || !found->second.present) {
        error = kErrorFileNotFound;
        return nullptr;
    }
    error = found->second.setup.openError;
    if (error != 0) {
        return nullptr;
    }
    // The handle holds only the path, so later requests see whatever state the interface is in by
    // then.
    return std::make_unique<fake_win32hid::FakeHandle>(path);
}

std::string ErrorText(unsigned long error) {
    return "system error " + std::to_string(error);
}

std::unique_ptr<InterfaceWatch> WatchInterfaces(HidNotify arrival, HidNotify removal) {
    {
        std::lock_guard lock(fake_win32hid::Shared().mutex);
        // With announcing off, callers get no watch at all, as when registering for notifications
        // fails.
        if (!fake_win32hid::Shared().announcing) {
            return nullptr;
        }
    }
    return std::make_unique<fake_win32hid::FakeWatch>(std::move(arrival), std::move(removal));
}

}  // namespace win32hid
