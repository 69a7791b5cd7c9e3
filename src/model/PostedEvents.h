#pragma once

#include <cstdint>
#include <variant>

// What the device image, the link worker and the connection session tell the user interface: small
// typed events, posted to a MessageSink and delivered later, in order, on the user-interface thread.

// Status lines of a firmware update, as the replies to its steps bring them.
enum class UpgradeStatus : std::uint8_t {
    kReady,               // reply to 0xB0
    kProgramming,         // first data block of the main unit (0xB2)
    kUpdated,             // reply to 0xB3
    kControllerTransfer,  // reply to 0xE1, Chinese interface only
    kControllerData,      // reply to 0xE2
    kControllerDone,      // reply to 0xE3
};

namespace posted {

// ---- The device image -----------------------------------------------------------------------
// The last output block of a read arrived (slot 0: the live settings).
struct ReadBackDone {
    int slot = 0;
    bool operator==(const ReadBackDone&) const = default;
};
// The last output block of the stored-slot read of slot 6 arrived.
struct SlotsReadDone {
    bool operator==(const SlotsReadDone&) const = default;
};
// The panel settings (system item 64) arrived.
struct PanelSettings {
    bool operator==(const PanelSettings&) const = default;
};
// An unmarked effect block of a record number above 20 arrived.
struct EffectRecord {
    int record = 0;
    bool operator==(const EffectRecord&) const = default;
};
// The last marked effect record (40) arrived.
struct EffectPresetsDone {
    int record = 0;
    bool operator==(const EffectPresetsDone&) const = default;
};
// The unit's identity (system item 136) arrived.
struct DeviceIdentity {
    bool operator==(const DeviceIdentity&) const = default;
};
// A slot name (system item 134) arrived.
struct SlotName {
    bool operator==(const SlotName&) const = default;
};
// The status poll found the unit's input source, master volume or master switch changed.
struct UnitSource {
    int code = 0;
    bool operator==(const UnitSource&) const = default;
};
struct UnitVolume {
    int volume = 0;
    bool operator==(const UnitVolume&) const = default;
};
struct UnitMasterOn {
    int on = 0;
    bool operator==(const UnitMasterOn&) const = default;
};

// ---- The link worker ------------------------------------------------------------------------
// The last packet of a command sequence was answered; which of the packet's two end marks ended it.
struct TransferDone {
    enum class End : std::uint8_t { kA, kB };
    End end = End::kA;
    bool operator==(const TransferDone&) const = default;
};
// The transfer window's progress: the answered packet's progress index.
struct TransferPosition {
    int index = 0;
    bool operator==(const TransferPosition&) const = default;
};
// No reply in time, or a packet written too often.
struct LinkFailed {
    bool operator==(const LinkFailed&) const = default;
};
// A data reply without payload: the unit cannot serve the request.
struct FirmwareOld {
    bool operator==(const FirmwareOld&) const = default;
};
// A firmware update: its status line (chosen for the interface language of the moment), its
// progress, its end, and its failure (the unit refused step `step` with reply kind `replyKind`, or
// asked for it again once too often).
struct UpgradeStatusLine {
    UpgradeStatus status = UpgradeStatus::kReady;
    int language = 0;
    bool operator==(const UpgradeStatusLine&) const = default;
};
struct UpgradeProgress {
    int position = 0;
    bool operator==(const UpgradeProgress&) const = default;
};
struct UpgradeDone {
    bool operator==(const UpgradeDone&) const = default;
};
struct UpgradeFailed {
    int step = 0;
    int replyKind = 0;
    bool operator==(const UpgradeFailed&) const = default;
};

// ---- The connection session -----------------------------------------------------------------
// The end of the view's start-up: connect to a unit that is present.
struct AutoConnect {
    bool operator==(const AutoConnect&) const = default;
};
// A unit arrived or left; the session has queued the notice and takes it when this is delivered.
struct DeviceNotice {
    bool operator==(const DeviceNotice&) const = default;
};

}  // namespace posted

using PostedEvent =
    std::variant<posted::ReadBackDone, posted::SlotsReadDone, posted::PanelSettings, posted::EffectRecord,
                 posted::EffectPresetsDone, posted::DeviceIdentity, posted::SlotName, posted::UnitSource,
                 posted::UnitVolume, posted::UnitMasterOn, posted::TransferDone, posted::TransferPosition,
                 posted::LinkFailed, posted::FirmwareOld, posted::UpgradeStatusLine, posted::UpgradeProgress,
                 posted::UpgradeDone, posted::UpgradeFailed, posted::AutoConnect, posted::DeviceNotice>;

// A visitor of lambdas, one per event type: std::visit(Overloaded{[](const posted::X&) {...}, ...}, e).
template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;
