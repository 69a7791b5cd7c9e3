#include "cli/UnitConnection.h"

#include <fmt/format.h>
#include <unistd.h>

#include <iostream>

#include "firmware/FirmwareUpdate.h"
#include "link/ConnectionSession.h"
#include "link/HidapiBus.h"
#include "link/ProcessClaimStore.h"
#include "link/SharedClaimStore.h"
#include "link/SimulatedBus.h"
#include "link/VirtualHidBus.h"
#include "model/CommandFrame.h"
#include "model/DataDefine.h"
#include "sim/SimulatedUnit.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kPumpWait = 10ms;

bool StderrIsTerminal(const CliIo& io) {
    return &io.err == &std::cerr && ::isatty(STDERR_FILENO) == 1;
}

std::string Describe(ConnectionSession::EndReason reason) {
    switch (reason) {
        case ConnectionSession::EndReason::kIdentityMismatch:
            return "the unit did not identify itself as a DSP-K720T-EQ";
        case ConnectionSession::EndReason::kLinkFailed:
            return "the unit stopped answering";
        case ConnectionSession::EndReason::kFirmwareOld:
            return "the unit cannot serve the request";
        case ConnectionSession::EndReason::kRemoved:
            return "the unit was unplugged";
        case ConnectionSession::EndReason::kUpdateFailed:
            return "the unit refused the firmware update";
        case ConnectionSession::EndReason::kUserDisconnect:
        case ConnectionSession::EndReason::kUpdateDone:
        case ConnectionSession::EndReason::kNone:
            break;
    }
    return "the connection ended";
}

}  // namespace

UnitConnection::UnitConnection(const CliIo& io)
    : m_io(io), m_frontEnd(io.err, StderrIsTerminal(io), io.options.quiet) {
    if (io.options.simulate) {
        auto bus = std::make_unique<SimulatedBus>();
        m_simulated = std::make_shared<SimulatedUnit>(&m_clock);
        bus->Plug(m_simulated);
        m_bus = std::move(bus);
        // Its path means nothing outside this process.
        m_claims = std::make_unique<ProcessClaimStore>();
    } else {
        if (!io.options.virtualHid.empty()) {
            m_bus = std::make_unique<VirtualHidBus>(io.options.virtualHid);
        } else {
            m_bus = std::make_unique<HidapiBus>();
        }
        m_claims = std::make_unique<SharedClaimStore>();
    }
    m_session =
        std::make_unique<ConnectionSession>(*m_bus, m_clock, m_doc, *m_claims, m_frontEnd, m_messages);
    m_frontEnd.SetConnectedProbe([this] { return m_session->Connected(); });
}

UnitConnection::~UnitConnection() {
    Disconnect();
    m_firmware.reset();
    m_session.reset();
}

FirmwareUpdate& UnitConnection::Firmware() {
    if (!m_firmware) {
        m_firmware = std::make_unique<FirmwareUpdate>(*m_session, m_updateSettings);
    }
    return *m_firmware;
}

bool UnitConnection::PumpUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        if (const auto message = m_messages.Take(kPumpWait)) {
            m_session->OnMessage(message->id, message->wParam, message->lParam);
        }
    }
    return true;
}

int UnitConnection::Connect(bool identityOnly) {
    ConnectionSession& session = *m_session;
    // Identifying does not wait for the read-back that follows, so it shows no bar for it.
    m_frontEnd.SetActivity(identityOnly ? "" : "reading the unit");
    session.Start();
    // The start-up connection is the first message; it opens the unit if there is one.
    PumpUntil([this] { return m_messages.Empty(); }, kConnectLimit);
    if (!session.Connected() && session.LastEnd() == ConnectionSession::EndReason::kNone) {
        return Fail(kExitUnit, m_io.options.virtualHid.empty()
                                   ? "no unit found"
                                   : "no unit answers at " + m_io.options.virtualHid);
    }
    const bool arrived = PumpUntil(
        [&] {
            if (!session.Connected()) {
                return true;
            }
            if (session.DeviceName().empty()) {
                return false;
            }
            return identityOnly || (g_nOnline.load() == 1 && !session.Busy());
        },
        kConnectLimit);
    if (!session.Connected()) {
        return ConnectionLost();
    }
    if (!arrived) {
        return Fail(kExitUnit, "the unit did not finish its read-back in time");
    }
    m_frontEnd.SetActivity("transfer");
    EndProgress();
    return kExitOk;
}

void UnitConnection::EndProgress() {
    // What the command prints next must not land on the bar's line.
    m_frontEnd.Progress().Finish();
}

int UnitConnection::WaitForTransfer() {
    if (!PumpUntil([this] { return !m_session->Busy() || !m_session->Connected(); }, kTransferLimit)) {
        return Fail(kExitUnit, "the transfer did not finish in time");
    }
    if (!m_session->Connected()) {
        return ConnectionLost();
    }
    const int status = Drain();
    if (status == kExitOk) {
        EndProgress();
    }
    return status;
}

int UnitConnection::Drain() {
    ConnectionSession& session = *m_session;
    if (!session.Connected()) {
        return ConnectionLost();
    }
    // A poll whose reply ends a sequence: once it is answered, so is everything queued before it.
    const int hides = m_frontEnd.Hides();
    SendData marker = BuildStatusPoll();
    marker.m_bEndsOnAnyReply = 1;
    {
        std::lock_guard lock(session.LinkLock());
        session.Command().Push(std::move(marker));
    }
    if (!PumpUntil([&] { return m_frontEnd.Hides() > hides || !session.Connected(); }, kTransferLimit)) {
        return Fail(kExitUnit, "the unit did not answer in time");
    }
    return session.Connected() ? kExitOk : ConnectionLost();
}

void UnitConnection::Disconnect() {
    if (m_session && m_session->Connected()) {
        m_session->OnConnectButton();
    }
}

int UnitConnection::Fail(ExitCode code, const std::string& message) {
    m_frontEnd.Progress().Stop();
    std::string line = message;
    const auto& shown = m_frontEnd.Shown();
    if (shown.size() > m_reported) {
        const std::string_view text = SessionTextOf(shown.back()).Current();
        if (!text.empty()) {
            line += " (" + std::string(text) + ")";
        }
        m_reported = shown.size();
    }
    return m_io.Fail(code, line);
}

int UnitConnection::ConnectionLost() {
    const ConnectionSession::EndReason reason = m_session->LastEnd();
    if (reason == ConnectionSession::EndReason::kUpdateFailed) {
        return Fail(kExitUnit,
                    fmt::format("{} at step 0x{:02X}", Describe(reason), m_session->RefusedStep()));
    }
    return Fail(kExitUnit, Describe(reason));
}
