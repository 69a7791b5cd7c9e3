#pragma once

#include <chrono>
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
#include "link/SessionIds.h"
#include "link/SlotTransfers.h"
#include "model/PostedEvents.h"

class ClaimStore;
class CZT350Doc;
class MessageSink;
class ProgramState;
class SessionFrontEnd;

// The main view's side of the link, below the widgets: how a connection begins (at start-up, with
// the Connect button, or when a unit arrives), how the unit is identified and read back, how the
// messages of the link are answered, and how a connection ends. The GUI view and dsptool each own
// one and run the very same sequences; what the user sees goes through the SessionFrontEnd.
//
// Everything here runs on the user-interface thread. The link worker reports by posting typed
// events to the sink given at construction; the front end delivers them back to OnEvent, in order,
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

    // Start-up of the view: watches the devices and posts posted::AutoConnect.
    void Start();
    // Reports the bus's arrivals and removals to OnDeviceChange (through the sink) from now on.
    void WatchDevices();
    // One event posted to the sink, delivered on the user-interface thread. What the session does
    // not act on itself goes to the front end's matching call.
    void OnEvent(const PostedEvent& event);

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
    // The system items the read-back reads (the speaker types only when asked) and the slot names.
    void PushSystemReads(bool speakerTypes);
    // In place of the read-back, when the user chose to keep the program's tuning: the unit's own
    // settings and slot names are read, the tuning (outputs, speaker types, name) is written.
    void PushTuningSend();
    void OnReadBackDone(int slot);  // posted::ReadBackDone
    void OnLinkFailed();
    void OnFirmwareOld();
    void OnTransferDone();
    void OnUpgradeDone();
    // The unit refused firmware step `step` (posted::UpgradeFailed): the update ends unfinished.
    void OnUpgradeFailed(int step);
    void CloseUsbLink();
    void ShowConnectFailure();
    void ShowBusy(BusyMode mode);
    void HideBusy();

    // The claim store.
    bool IsPathFree(const std::string& path);
    bool ClaimPath(const std::string& path);
    void ReleasePath(const std::string& path);
    // Releases this connection's claim, if it holds one (the connection ends, the window closes).
    void ReleaseClaim();
    // The path this connection has claimed, as the store names it; empty when none.
    std::string ClaimedPath() const;

    // Looks for a unit and opens it, claiming its path; a unit another connection has claimed is
    // not taken (on systems whose HID opens are not exclusive the claim stands in for that).
    bool FindHidDevice();

    // A unit this session could not have because another copy held it: connects to it once that
    // copy has let it go. For a window, called every kClaimRetryInterval while not connected;
    // true when a connection began.
    bool ConnectReleasedUnit();
    // The unit this session waits for (ConnectReleasedUnit); empty when none.
    std::string WaitingForPath() const { return waitingPath_; }
    static constexpr std::chrono::milliseconds kClaimRetryInterval{1000};
    void StartLink() { link_.StartLink(); }
    void StopLink() { link_.StopLink(); }

    // The firmware sender, called on the worker when the queue runs empty during an update.
    void SetBlockProvider(std::function<void()> provider);

    // ---- Queueing for the front ends ---------------------------------------------------------------
    // A front end neither builds frames nor holds the link lock: it asks for these. Each queues
    // only while connected (the records change regardless).
    // System item `code` for slot `index`, from the device image's global settings.
    void QueueSystemWrite(int code, int index);
    // Output item `item` of `channel` (the basic item, a band, ...), from the program record.
    void QueueOutputItem(int channel, int item);
    // The channel's record into the live image and its whole block queued. With endsSequence the
    // block ends a sequence: the session is busy until the unit has taken it, and with showBusy
    // the transfer window shows meanwhile.
    void QueueOutputBlock(int channel, bool endsSequence, bool showBusy);
    // The program brought to `state` as edits would (undo, redo, A/B); what differs is queued.
    void RestoreProgramState(const ProgramState& state);
    // A status poll whose reply ends a sequence: once it is answered, so is everything queued
    // before it. False when not connected.
    bool QueueFence();
    // Runs `commands` with the worker held off: everything they queue goes to the unit unbroken.
    void QueueTogether(const std::function<void()>& commands);
    // Packets waiting for the worker.
    int QueuedCount() const;

    SlotTransfers& Transfers() { return transfers_; }
    HidLink& Link() { return link_; }
    LinkFlags& Flags() { return command_.Flags(); }
    Clock& GetClock() { return clock_; }
    CZT350Doc& Doc() { return doc_; }
    SessionFrontEnd& FrontEnd() { return frontEnd_; }

    bool Connected() const;
    bool Busy() const { return busy_; }
    void SetBusy(bool busy) { busy_ = busy; }
    int TransportMode() const { return transportMode_; }
    void SetTransportMode(int mode) { transportMode_ = mode; }
    // The unit's identity text once it has been accepted; empty before.
    const std::string& DeviceName() const { return deviceName_; }
    EndReason LastEnd() const { return lastEnd_; }
    // The firmware step the unit refused, when the last connection ended with kUpdateFailed.
    int RefusedStep() const { return refusedStep_; }
    void SetLastEnd(EndReason reason) { lastEnd_ = reason; }
    // The system's reason behind the last failure to connect or the last link failure (hidapi's
    // or the kernel's words, or what keeps the unit from being opened); empty when none is known.
    const std::string& EndDetail() const { return endDetail_; }

private:
    // The transfers and the firmware update build their own sequences on the queue.
    friend class SlotTransfers;
    friend class FirmwareUpdate;
    friend struct SessionQueue;  // tests that stand in for the firmware sender

    KTVCommand& Command() { return command_; }
    std::recursive_mutex& LinkLock() { return link_.LinkLock(); }
    // The progress index the next packet of a command sequence gets.
    int SequenceCounter() const { return sequence_; }
    void SetSequenceCounter(int value) { sequence_ = value; }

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
    // The path gate of the link: claims path for this connection, on the user-interface thread or,
    // when the unit returns after its restart, on the worker.
    bool ClaimForOpening(const std::string& path);
    // The link's restart notice, on the worker: the claimed unit is away and comes back elsewhere.
    void AwaitUnitReturn();
    // A unit was found but another copy holds it: names the holder (EndDetail) and waits for the
    // unit to be let go.
    void RefusedByClaim();
    // Says once that claims cannot be recorded, if the store failed since.
    void NoteUnrecordedClaim();

    HidBus& bus_;
    Clock& clock_;
    CZT350Doc& doc_;
    ClaimStore& claims_;
    SessionFrontEnd& frontEnd_;
    MessageSink& sink_;

    std::mutex providerMutex_;
    std::function<void()> blockProvider_;

    KTVCommand command_;
    HidLink link_;
    SlotTransfers transfers_;

    bool busy_ = false;
    bool sendingTuning_ = false;  // PushTuningSend's transfer is running
    int sequence_ = 0;
    int transportMode_ = 0;
    std::string deviceName_;

    // The claim is taken on the user-interface thread, and moved to the unit's new path by the
    // worker when the unit returns from its restart.
    mutable std::mutex claimMutex_;
    std::string claimedPath_;      // as the store names it (ClaimStore::CanonicalPath)
    bool awaitingReturn_ = false;  // the claimed unit is away restarting
    std::string refusedBy_;        // who held the last path the gate refused
    std::string refusedPath_;      // and that path
    std::string storeFailure_;     // why the last claim could not be recorded, until said
    bool storeFailureSaid_ = false;
    std::string waitingPath_;  // user-interface thread only
    std::string toldHolder_;   // the holder the user was last told of
    bool imageMessagesTaken_ = false;
    bool watching_ = false;
    EndReason lastEnd_ = EndReason::kNone;
    int refusedStep_ = 0;
    std::string endDetail_;

    std::mutex noticeMutex_;
    std::deque<DeviceNotice> notices_;
};
