#include "link/HidEndpoint.h"

#include "link/HidEndpointHost.h"

// The host mutex is held while the host is told, so a host that detaches never hears from the
// endpoint afterwards.
void HidEndpoint::SignalRemoval() {
    std::lock_guard lock(hostMutex_);
    if (!present_.exchange(false)) {
        return;
    }
    if (host_ != nullptr) {
        host_->EndpointRemoved(*this);
    }
}

void HidEndpoint::SignalArrival() {
    std::lock_guard lock(hostMutex_);
    if (present_.exchange(true)) {
        return;
    }
    if (host_ != nullptr) {
        host_->EndpointArrived(*this);
    }
}

void HidEndpoint::AttachHost(HidEndpointHost* host) {
    std::lock_guard lock(hostMutex_);
    host_ = host;
}
