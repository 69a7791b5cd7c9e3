#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "link/Clock.h"
#include "link/HidBus.h"
#include "link/HidLink.h"
#include "link/KTVCommand.h"
#include "link/SlotTransfers.h"

class ClaimStore;
class CZT350Doc;
class MessageSink;
class SessionFrontEnd;

// The main view's side of the link, below the widgets: how a connection begins (at start-up, with
// the Connect button, or when a unit arrives), how the unit is identified and read back, how the
// messages of the link are answered, and how a connection ends. The GUI view and dsptool each own
// one and run the very same sequences; what the user sees goes through the SessionFrontEnd.
//
// Everything here runs on the user-interface thread. The link worker reports by posting to the
// sink given at construction; the front end delivers those messages back to OnMessage, in order,
// on the user-interface thread.
class ConnectionSession {
public:
    // Why the last connection ended, for a front end that reports it in words (dsptool).
    enum class EndReason {
        kNone,              // still connected, or never connected
        kUserDisconnect,    // the Connect button
        kIdentityMismatch,  // the unit is not a DSP-K720T-EQ
        kLinkFailed,        // no reply in time, or an update packet written three times
        kFirmwareOld,       // the unit cannot serve a request
        kRemoved,           // the unit was unplugged
        kUpdateDone,        // a firmware update finished
        kUpdateFailed,      // the unit refused a step of a firmware update
    };

    // The identity's first characters every unit of ours starts with.
    static constexpr std::string_view kIdentityMarker = "DSP-K720T-EQ";
    static constexpr std::size_t kDeviceNameChars = 18;

    ConnectionSession(HidBus& bus, Clock& clock, CZT350Doc& doc, ClaimStore& claims,
                      SessionFrontEnd& frontEnd, MessageSink& sink);
    ConnectionSession(const ConnectionSession&) = delete;
    ConnectionSession& operator=(const ConnectionSession&) = delete;
    // Ends the worker, stops watching the bus and releases the claim.
    ~ConnectionSession();

    // Start-up of the view: watches the devices and posts WM_AUTO_CONNECT.
    void Start();
    // Reports the bus's arrivals and removals to OnDeviceChange (through the sink) from now on.
    void WatchDevices();
    // One message posted to the sink, delivered on the user-interface thread.
    void OnMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

    // The connection's life.
    void OnAutoConnect();
    void OnConnectButton();
    // event kDeviceArrival or kDeviceRemoveComplete; lastStep is the firmware step code that was
    // the last one written when the system reported the event.
    void OnDeviceChange(int event, const std::string& path, int lastStep);
    void OnDeviceChange(int event, const std::string& path);
    bool ConnectArrivedDevice(const std::string& path);
    void PushIdentityRequest();
    void OnDeviceIdentity();
    void PushReadBack();
    void OnReadBackDone(int slot);  // message 1134
    void OnLinkFailed();
    void OnFirmwareOld();
    void OnTransferDone();
    void OnUpgradeDone(std::intptr_t lParam);
    // The unit refused firmware step `step` (WM_UPGRADE_FAILED): the update ends unfinished.
    void OnUpgradeFailed(int step);
    void CloseUsbLink();
    void ShowConnectFailure();
    void ShowBusy(int mode);
    void HideBusy();

    // The claim store.
    bool IsPathFree(const std::string& path);
    bool ClaimPath(const std::string& path);
    void ReleasePath(const std::string& path);

    // Looks for a unit and opens it, claiming its path; a unit another connection has claimed is
    // not taken (on systems whose HID opens are not exclusive the claim stands in for that).
    bool FindHidDevice();
    void StartLink() { m_link.StartLink(); }
    void StopLink() { m_link.StopLink(); }

    // The firmware sender, called on the worker when the queue runs empty during an update.
    void SetBlockProvider(std::function<void()> provider);

    SlotTransfers& Transfers() { return m_transfers; }
    HidLink& Link() { return m_link; }
    KTVCommand& Command() { return m_command; }
    LinkFlags& Flags() { return m_command.Flags(); }
    std::recursive_mutex& LinkLock() { return m_link.LinkLock(); }
    Clock& GetClock() { return m_clock; }
    CZT350Doc& Doc() { return m_doc; }
    SessionFrontEnd& FrontEnd() { return m_frontEnd; }

    bool Connected() const;
    bool Busy() const { return m_busy; }
    void SetBusy(bool busy) { m_busy = busy; }
    // The progress index the next packet of a command sequence gets.
    int SequenceCounter() const { return m_sequence; }
    void SetSequenceCounter(int value) { m_sequence = value; }
    int TransportMode() const { return m_transportMode; }
    void SetTransportMode(int mode) { m_transportMode = mode; }
    // The unit's identity text once it has been accepted; empty before.
    const std::string& DeviceName() const { return m_deviceName; }
    EndReason LastEnd() const { return m_lastEnd; }
    // The firmware step the unit refused, when the last connection ended with kUpdateFailed.
    int RefusedStep() const { return m_refusedStep; }
    void SetLastEnd(EndReason reason) { m_lastEnd = reason; }

private:
    struct DeviceNotice {
        int event;
        std::string path;
        int lastStep;
    };

    // The worker's messages go to the session's sink from here on.
    void TakeImageMessages();
    // Clear, ClearPending, counter and connected flag: the common start of every connect.
    void BeginConnection();
    void QueueDeviceNotice(int event, const std::string& path);
    void HandleDeviceNotices();

    HidBus& m_bus;
    Clock& m_clock;
    CZT350Doc& m_doc;
    ClaimStore& m_claims;
    SessionFrontEnd& m_frontEnd;
    MessageSink& m_sink;

    std::mutex m_providerMutex;
    std::function<void()> m_blockProvider;

    KTVCommand m_command;
    HidLink m_link;
    SlotTransfers m_transfers;

    bool m_busy = false;
    int m_sequence = 0;
    int m_transportMode = 0;
    std::string m_deviceName;
    std::string m_claimedPath;
    bool m_imageMessagesTaken = false;
    bool m_watching = false;
    EndReason m_lastEnd = EndReason::kNone;
    int m_refusedStep = 0;

    std::mutex m_noticeMutex;
    std::deque<DeviceNotice> m_notices;
};
