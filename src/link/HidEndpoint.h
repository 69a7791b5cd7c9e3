#pragma once

#include <atomic>
#include <mutex>

#include "link/HidIdentity.h"
#include "link/HidReport.h"

class HidEndpointHost;

// The device side of the reports: what answers in the unit's place. A SimulatedBus plugs endpoints
// into the program in-process, a VirtualHidServer serves one over a socket.
//
// The report calls come from one thread of the host at a time. An endpoint may call SignalRemoval
// and SignalArrival from any thread, also from inside its own report calls; hosts must not call
// AttachHost while holding a lock that their EndpointRemoved/EndpointArrived take.
class HidEndpoint {
public:
    HidEndpoint() = default;
    HidEndpoint(const HidEndpoint&) = delete;
    HidEndpoint& operator=(const HidEndpoint&) = delete;
    virtual ~HidEndpoint() = default;

    virtual HidIdentity Identity() const = 0;

    // One output report from the program.
    virtual void OnOutputReport(HidReportView report) = 0;

    // The program asks for an input report. False means no answer: the request fails (over a
    // socket the program hears nothing and times out).
    virtual bool OnInputReportRequest(HidReportBuffer report) = 0;

    // The endpoint leaves as if unplugged: devices opened on it fail from now on and its host
    // reports the removal.
    void SignalRemoval();

    // The endpoint is present again: its host reports the arrival; it must be opened anew.
    void SignalArrival();

    bool Present() const { return present_.load(); }

    // Called by a host when the endpoint is plugged in (host) or taken out (nullptr). Returns once
    // no presence signal is being delivered to the previous host.
    void AttachHost(HidEndpointHost* host);

private:
    std::atomic<bool> present_{true};
    std::mutex hostMutex_;
    HidEndpointHost* host_ = nullptr;
};
