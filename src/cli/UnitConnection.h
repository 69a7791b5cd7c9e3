#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "cli/CliCommand.h"
#include "cli/CliFrontEnd.h"
#include "cli/StopRequests.h"
#include "firmware/MemoryUpdateSettings.h"
#include "link/EventQueue.h"
#include "link/SteadyClock.h"
#include "model/ZT350Doc.h"

class ClaimStore;
class ConnectionSession;
class StopRequests;
class FirmwareUpdate;
class HidBus;
class LinkTrace;
class SimulatedUnit;

// What a dsptool command that talks to the unit stands on: the bus the options chose (USB, a
// socket, or the built-in simulated unit), the connection session with this terminal as its front
// end, and the loop that delivers the link's messages to it, as the GUI's event loop does.
class UnitConnection {
public:
    static constexpr std::chrono::seconds kConnectLimit{60};
    static constexpr std::chrono::seconds kTransferLimit{600};
    static constexpr std::chrono::seconds kUpdateLimit{3600};
    // How long the restore after a stop may take before the link is given up.
    static constexpr std::chrono::seconds kRestoreLimit{30};

    // stops: the requests to end the program (none: not watched). uninterruptible: what such a
    // request must not cut short, named in the note that it waits ("the firmware update"); empty
    // when the command stops at a safe point.
    explicit UnitConnection(const CliIo& io, const StopRequests* stops = nullptr,
                            std::string_view uninterruptible = {});
    UnitConnection(const UnitConnection&) = delete;
    UnitConnection& operator=(const UnitConnection&) = delete;
    // Disconnects (releasing the claim on the unit) if still connected.
    ~UnitConnection();

    // kExitOk once what the options asked for is in place (the trace file can be written), or
    // the failure reported.
    int Ready();
    // Connects as the program does at start-up and waits for the unit's identity and, unless
    // identityOnly, for the whole read-back. kExitOk, or the failure reported.
    int Connect(bool identityOnly = false);
    // Delivers messages until done() holds; false when the time limit passed first, or a stop
    // request came that this command obeys.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::seconds limit);
    // Waits for the running transfer, then for every packet queued behind it. kExitOk, or the
    // failure reported.
    int WaitForTransfer();
    // Waits until every packet queued so far has been answered.
    int Drain();
    // Ends the connection the way the Connect button does.
    void Disconnect();
    // The end of every unit command, whatever its status: when it failed or was stopped with the
    // link still up, the running transfer stops at its safe point and the unit gets back what it
    // muted; then the connection ends. Returns the status to exit with (a stop request's own).
    int Finish(int status);

    // Reports a failure: the message, followed by the text the session showed if there was one.
    // After a stop request, the stop is what is reported (by Finish) and its status returned.
    int Fail(ExitCode code, const std::string& message);
    // Reports why the connection is gone.
    int ConnectionLost();
    // Ends a progress bar that is still drawn, before the command prints its results.
    void EndProgress();

    ConnectionSession& Session() { return *session_; }
    HidBus& Bus() { return *bus_; }
    ClaimStore& Claims() { return *claims_; }
    CliFrontEnd& FrontEnd() { return frontEnd_; }
    CZT350Doc& Doc() { return doc_; }
    FirmwareUpdate& Firmware();
    const CliIo& Io() const { return io_; }

private:
    // A stop request this command obeys now: not while requests are held (noted once instead),
    // nor while Finish restores the unit.
    bool StopNow();
    StopRequest Requested() const;

    const CliIo& io_;
    const StopRequests* stops_;
    std::string uninterruptible_;
    bool heldNoted_ = false;
    bool finishing_ = false;
    SteadyClock clock_;
    std::shared_ptr<SimulatedUnit> simulated_;
    std::unique_ptr<HidBus> bus_;
    std::unique_ptr<ClaimStore> claims_;
    std::unique_ptr<LinkTrace> trace_;  // outlives the session's link
    std::string traceError_;
    CZT350Doc doc_;
    EventQueue events_;
    CliFrontEnd frontEnd_;
    MemoryUpdateSettings updateSettings_;
    std::unique_ptr<ConnectionSession> session_;
    std::unique_ptr<FirmwareUpdate> firmware_;
    std::size_t reported_ = 0;  // session texts already part of a reported failure
};
