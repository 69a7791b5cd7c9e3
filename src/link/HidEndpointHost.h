#pragma once

class HidEndpoint;

// What an endpoint is plugged into (a simulated bus, a socket server): told when the endpoint
// leaves or comes back.
class HidEndpointHost {
public:
    virtual void EndpointRemoved(HidEndpoint& endpoint) = 0;
    virtual void EndpointArrived(HidEndpoint& endpoint) = 0;

protected:
    ~HidEndpointHost() = default;
};
