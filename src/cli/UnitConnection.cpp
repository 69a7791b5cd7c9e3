/*
 * Owns one connection to the unit for a command run: the bus (USB, a virtual HID socket or a
 * simulated unit), the claim store, the session, its event queue and the front end that prints
 * progress. Commands call Ready, then Connect, then their transfer steps and WaitForTransfer.
 * Every wait goes through PumpUntil, which feeds queued events to the session on the calling
 * thread and gives up on a stop request or a time limit. Finish settles a run: after a failure or
 * a stop it lets a transfer end at a safe point and restore, disconnects, and maps a stop request
 * to its exit status.
 */
#include "cli/UnitConnection.h"

#include <fmt/format.h>

#include <iostream>

#include "cli/Terminal.h"
#include "firmware/FirmwareUpdate.h"
#include "link/ConnectionSession.h"
#include "link/LinkTrace.h"
#include "link/ProcessClaimStore.h"
#include "link/SharedClaimStore.h"
#include "link/SimulatedBus.h"
#include "link/SystemBuses.h"
#include "model/CommandFrame.h"
#include "model/DataDefine.h"
#include "sim/SimulatedUnit.h"

namespace {

using namespace std::chrono_literals;

// Each pump step waits at most this long for an event, so stop requests and time limits are
// checked about every 10 ms even when nothing arrives.
constexpr auto kPumpWait = 10ms;

bool StderrIsTerminal(const CliIo& io) {
    // Only the real std::cerr counts as a terminal; any other stream given through CliIo never
    // gets a redrawn bar.
    return &io.err == &std::cerr && terminal::StderrIsTerminal();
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
    // A user disconnect, a finished update and no reason all share this generic text.
    return "the connection ended";
}

}  // namespace

UnitConnection::UnitConnection(const CliIo& io, const StopRequests* stops, std::string_view uninterruptible)
    : io_(io),
      stops_(stops),
      uninterruptible_(uninterruptible),
      frontEnd_(io.err, StderrIsTerminal(io), io.options.quiet) {
    if (io.options.simulate) {
        auto bus = std::make_unique<SimulatedBus>();
        simulated_ = std::make_shared<SimulatedUnit>(&clock_);
        bus->Plug(simulated_);
        bus_ = std::move(bus);
        // Its path means nothing outside this process.
        claims_ = std::make_unique<ProcessClaimStore>();
    } else {
        if (!io.options.virtualHid.empty()) {
            bus_ = MakeVirtualHidBus(io.options.virtualHid);
            if (bus_ == nullptr) {
                // No socket bus on this platform: a bus without units, so the usual message says
                // that none was found.
                bus_ = std::make_unique<SimulatedBus>();
            }
        } else {
            bus_ = MakeUsbBus();
        }
        claims_ = std::make_unique<SharedClaimStore>();
    }
    // The session keeps the bus, clock, document, claims, front end and events it is given, and
    // the destructor resets session_ explicitly.
    session_ = std::make_unique<ConnectionSession>(*bus_, clock_, doc_, *claims_, frontEnd_, events_);
    // The probe calls back through this, so it is valid only while this connection lives.
    frontEnd_.SetConnectedProbe([this] { return session_->Connected(); });
    if (!io.options.trace.empty()) {
        // A trace file that cannot be opened leaves its message in traceError_ for Ready to
        // report; the constructor itself never fails on it.
        trace_ = LinkTrace::ToFile(io.options.trace, clock_, &traceError_);
        session_->Link().SetTrace(trace_.get());
    }
}

int UnitConnection::Ready() {
    return traceError_.empty() ? kExitOk : io_.Fail(kExitUsage, traceError_);
}

UnitConnection::~UnitConnection() {
    // Disconnect comes first, then the firmware update, which was built on the session, is
    // released before the session itself.
    Disconnect();
    firmware_.reset();
    session_.reset();
}

FirmwareUpdate& UnitConnection::Firmware() {
    // Built on first use, from the session and updateSettings_ as they are at that moment.
    if (!firmware_) {
        firmware_ = std::make_unique<FirmwareUpdate>(*session_, updateSettings_);
    }
    return *firmware_;
}

bool UnitConnection::PumpUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        // done is tested first, so a condition already met returns true even after the limit has
        // passed or a stop was requested.
        if (StopNow() || std::chrono::steady_clock::now() > end) {
            return false;
        }
        // Events are handled one per step on the calling thread; Take returns nothing when none
        // arrives within kPumpWait.
        if (const auto event = events_.Take(kPumpWait)) {
            session_->OnEvent(*event);
        }
    }
    return true;
}

int UnitConnection::Connect(bool identityOnly) {
    ConnectionSession& session = *session_;
    // Identifying does not wait for the read-back that follows, so it shows no bar for it.
    frontEnd_.SetActivity(identityOnly ? "" : "reading the unit");
    session.Start();
    // The start-up connection is the first message; it opens the unit if there is one.
    PumpUntil([this] { return events_.Empty(); }, kConnectLimit);
    // A session that is unconnected with no end reason is reported as no unit, while one that
    // connected and ended falls through to ConnectionLost below.
    if (!session.Connected() && session.LastEnd() == ConnectionSession::EndReason::kNone) {
        // A unit that was found but could not be opened is named with the reason.
        if (!session.EndDetail().empty()) {
            return Fail(kExitUnit, session.EndDetail());
        }
        return Fail(kExitUnit, io_.options.virtualHid.empty()
                                   ? "no unit found"
                                   : "no unit answers at " + io_.options.virtualHid);
    }
    const bool arrived = PumpUntil(
        [&] {
            if (!session.Connected()) {
                return true;
            }
            if (session.DeviceName().empty()) {
                return false;
            }
            // The wait ends once the device name is known and, unless only the identity is asked
            // for, g_nOnline is 1 and the session is not busy; a dropped connection also ends it
            // and is reported below.
            return identityOnly || (g_nOnline.load() == 1 && !session.Busy());
        },
        kConnectLimit);
    if (!session.Connected()) {
        return ConnectionLost();
    }
    if (!arrived) {
        return Fail(kExitUnit, "the unit did not finish its read-back in time");
    }
    frontEnd_.SetActivity("transfer");
    EndProgress();
    return kExitOk;
}

void UnitConnection::EndProgress() {
    // What the command prints next must not land on the bar's line.
    frontEnd_.Progress().Finish();
}

int UnitConnection::WaitForTransfer() {
    // The wait ends when the session is idle or the connection drops; a timeout is reported before
    // checking which of the two happened.
    if (!PumpUntil([this] { return !session_->Busy() || !session_->Connected(); }, kTransferLimit)) {
        return Fail(kExitUnit, "the transfer did not finish in time");
    }
    if (!session_->Connected()) {
        return ConnectionLost();
    }
    // An idle session is not enough: Drain also waits for the replies to everything queued so far.
    const int status = Drain();
    if (status == kExitOk) {
        EndProgress();
    }
    return status;
}

int UnitConnection::Drain() {
    ConnectionSession& session = *session_;
    if (!session.Connected()) {
        return ConnectionLost();
    }
    // A poll whose reply ends a sequence: once it is answered, so is everything queued before it.
    const int hides = frontEnd_.Hides();
    // Hides is sampled before the fence, so the wait ends on the first hide counted after it.
    session.QueueFence();
    if (!PumpUntil([&] { return frontEnd_.Hides() > hides || !session.Connected(); }, kTransferLimit)) {
        return Fail(kExitUnit, "the unit did not answer in time");
    }
    return session.Connected() ? kExitOk : ConnectionLost();
}

void UnitConnection::Disconnect() {
    // Only a connected session is disconnected, so a second call, as from the destructor after
    // Finish, does nothing.
    if (session_ && session_->Connected()) {
        session_->OnConnectButton();
    }
}

StopRequest UnitConnection::Requested() const {
    // Without a StopRequests object, no stop is ever seen.
    return stops_ != nullptr ? stops_->First() : StopRequest::kNone;
}

bool UnitConnection::StopNow() {
    const StopRequest request = Requested();
    // Once Finish has begun, requests no longer cut waits short, so the restore pumping can run to
    // its end.
    if (request == StopRequest::kNone || finishing_) {
        return false;
    }
    // An interruptible command stops at once; an uninterruptible one keeps going and prints its
    // note only once per connection.
    if (uninterruptible_.empty()) {
        return true;
    }
    if (!heldNoted_) {
        heldNoted_ = true;
        // Said even with --quiet: the user asked for something and is owed the reason it waits.
        const std::string line = fmt::format("dsptool: {}: {} cannot be interrupted safely; it ends first",
                                             Describe(request), uninterruptible_);
        // With an active bar, the note goes through the bar so it does not land on the bar's line.
        if (frontEnd_.Progress().Active() && !io_.options.quiet) {
            frontEnd_.Progress().Note(line);
        } else {
            io_.err << line << '\n' << std::flush;
        }
    }
    return false;
}

int UnitConnection::Finish(int status) {
    // StopNow is read before finishing_ is set, because after that it always answers false.
    const bool stopped = StopNow();
    finishing_ = true;
    bool restored = false;
    // An update or reset that failed is not a transfer: its packets are not the kind to stop.
    if ((status != kExitOk || stopped) && uninterruptible_.empty() && session_->Connected() &&
        session_->Transfers().StopAtSafePoint()) {
        frontEnd_.CutTransferShort();
        // Everything queued from here on is the end of a part and the restore.
        restored = PumpUntil([this] { return session_->QueuedCount() == 0 || !session_->Connected(); },
                             kRestoreLimit) &&
                   session_->Connected();
    }
    Disconnect();
    // The request is read again after the restore, so one that arrived during it still sets the
    // status.
    const StopRequest request = Requested();
    if (request == StopRequest::kNone) {
        return status;
    }
    if (stopped) {
        frontEnd_.Progress().Stop();
        std::string how = "stopped";
        if (restored) {
            how = session_->Transfers().MutedSomething()
                      ? "stopped at a safe point; the switches the transfer turned off are as they were"
                      : "stopped at a safe point";
        }
        io_.err << fmt::format("dsptool: {}: {}\n", Describe(request), how) << std::flush;
    }
    // When a stop was requested, its status replaces the command's own.
    return ExitStatusFor(request);
}

int UnitConnection::Fail(ExitCode code, const std::string& message) {
    // A pending stop overrides the failure: its status is returned and the message is dropped.
    if (StopNow()) {
        return ExitStatusFor(Requested());
    }
    frontEnd_.Progress().Stop();
    std::string line = message;
    const auto& shown = frontEnd_.Shown();
    // The latest session text is appended only if it is newer than the last one reported: with
    // three texts shown and reported_ at 0, the third is appended and reported_ becomes 3, so a
    // later failure does not repeat it.
    if (shown.size() > reported_) {
        const std::string_view text = SessionTextOf(shown.back()).Current();
        if (!text.empty()) {
            line += " (" + std::string(text) + ")";
        }
        reported_ = shown.size();
    }
    return io_.Fail(code, line);
}

int UnitConnection::ConnectionLost() {
    const ConnectionSession::EndReason reason = session_->LastEnd();
    if (reason == ConnectionSession::EndReason::kUpdateFailed) {
        // Update failures name the refused step in hexadecimal: step 10 shows as 0x0A.
        return Fail(kExitUnit, fmt::format("{} at step 0x{:02X}", Describe(reason), session_->RefusedStep()));
    }
    const std::string& detail = session_->EndDetail();
    return Fail(kExitUnit, Describe(reason) + (detail.empty() ? "" : ": " + detail));
}
