#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "link/HidEndpoint.h"
#include "link/HidEndpointHost.h"
#include "link/UniqueFd.h"
#include "link/VirtualHidStream.h"
#include "link/WakeSignal.h"

// Serves one endpoint on a Unix-domain socket in the virtual HID format, the unit's side of
// VirtualHidBus: greets every connection with the endpoint's identity, hands output reports to
// it and answers input-report requests with its reports (or not at all when it gives none).
// Several connections may be open at once; they are served one message at a time on the
// server's own thread.
//
// When the endpoint signals its removal (or Remove is called) every connection is closed and the
// socket file goes away, so nothing accepts at the path until it arrives again.
class VirtualHidServer final : private HidEndpointHost {
public:
    explicit VirtualHidServer(std::shared_ptr<HidEndpoint> endpoint);
    VirtualHidServer(const VirtualHidServer&) = delete;
    VirtualHidServer& operator=(const VirtualHidServer&) = delete;
    ~VirtualHidServer();

    // Starts serving at path. When the endpoint is present the socket exists once this returns.
    // False when the path cannot be bound (too long, taken by a live server or another file).
    bool Listen(const std::string& path);

    // Before Listen: the unit comes back under a new path after every removal, as a unit on Linux
    // does after its restart while the program still holds its old node. The socket is then
    // "PATH.N" (N counting the arrivals from 0) and PATH a symbolic link to the current one.
    void SetNewPathOnReturn(bool on) { newPathOnReturn_ = on; }
    // The socket file served now (PATH, or PATH.N with a new path on every return).
    std::string SocketPath() const;

    // Stops serving: closes everything and removes the socket file.
    void Stop();

    // The endpoint's removal and arrival, for a test or a command. Called from outside the
    // server's thread they return once the change is in effect.
    void Remove();
    void Arrive();

    bool Listening() const;
    std::size_t Connections() const;

private:
    void EndpointRemoved(HidEndpoint& endpoint) override;
    void EndpointArrived(HidEndpoint& endpoint) override;
    void RequestPresence(bool present);
    void WaitApplied();

    void Run();
    void ApplyPresence();
    bool BindSocket();
    void CloseSocket();
    void AcceptClients();
    // False when the client is to be dropped.
    bool ServeClient(VirtualHidStream& client);
    void PublishState();

    std::shared_ptr<HidEndpoint> endpoint_;
    std::string path_;
    bool newPathOnReturn_ = false;
    int returns_ = 0;         // sockets bound so far under PATH.N
    std::string socketPath_;  // the socket file bound now; under mutex_ for SocketPath

    // Owned by the serving thread once it runs.
    UniqueFd listener_;
    bool bound_ = false;
    std::vector<std::unique_ptr<VirtualHidStream>> clients_;

    WakeSignal wake_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> wantPresent_;
    std::thread thread_;

    mutable std::mutex mutex_;
    std::condition_variable applied_;
    std::uint64_t requestedChanges_ = 0;
    std::uint64_t appliedChanges_ = 0;
    bool listening_ = false;
    std::size_t connections_ = 0;
};
