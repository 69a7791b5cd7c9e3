#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "cli/CliCommand.h"
#include "cli/CliFrontEnd.h"
#include "firmware/MemoryUpdateSettings.h"
#include "link/PostedMessages.h"
#include "link/SteadyClock.h"
#include "model/ZT350Doc.h"

class ClaimStore;
class ConnectionSession;
class FirmwareUpdate;
class HidBus;
class SimulatedUnit;

// What a dsptool command that talks to the unit stands on: the bus the options chose (USB, a
// socket, or the built-in simulated unit), the connection session with this terminal as its front
// end, and the loop that delivers the link's messages to it, as the GUI's event loop does.
class UnitConnection {
public:
    static constexpr std::chrono::seconds kConnectLimit{60};
    static constexpr std::chrono::seconds kTransferLimit{600};
    static constexpr std::chrono::seconds kUpdateLimit{3600};

    explicit UnitConnection(const CliIo& io);
    UnitConnection(const UnitConnection&) = delete;
    UnitConnection& operator=(const UnitConnection&) = delete;
    // Disconnects (releasing the claim on the unit) if still connected.
    ~UnitConnection();

    // Connects as the program does at start-up and waits for the unit's identity and, unless
    // identityOnly, for the whole read-back. kExitOk, or the failure reported.
    int Connect(bool identityOnly = false);
    // Delivers messages until done() holds; false when the time limit passed first.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::seconds limit);
    // Waits for the running transfer, then for every packet queued behind it. kExitOk, or the
    // failure reported.
    int WaitForTransfer();
    // Waits until every packet queued so far has been answered.
    int Drain();
    // Ends the connection the way the Connect button does.
    void Disconnect();

    // Reports a failure: the message, followed by the text the session showed if there was one.
    int Fail(ExitCode code, const std::string& message);
    // Reports why the connection is gone.
    int ConnectionLost();
    // Ends a progress bar that is still drawn, before the command prints its results.
    void EndProgress();

    ConnectionSession& Session() { return *m_session; }
    CliFrontEnd& FrontEnd() { return m_frontEnd; }
    CZT350Doc& Doc() { return m_doc; }
    FirmwareUpdate& Firmware();
    const CliIo& Io() const { return m_io; }

private:
    const CliIo& m_io;
    SteadyClock m_clock;
    std::shared_ptr<SimulatedUnit> m_simulated;
    std::unique_ptr<HidBus> m_bus;
    std::unique_ptr<ClaimStore> m_claims;
    CZT350Doc m_doc;
    PostedMessages m_messages;
    CliFrontEnd m_frontEnd;
    MemoryUpdateSettings m_updateSettings;
    std::unique_ptr<ConnectionSession> m_session;
    std::unique_ptr<FirmwareUpdate> m_firmware;
    std::size_t m_reported = 0;  // session texts already part of a reported failure
};
