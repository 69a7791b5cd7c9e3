/*
 * Runs one connection to a unit for the user interface: it finds or is told of a unit, claims its
 * path in the shared ClaimStore before opening it, and starts the link worker. It then asks the
 * unit's identity and either reads the unit's tuning back or sends the program's. Bus threads only
 * queue device notices and post a message, which the user-interface thread handles through
 * OnEvent. claimMutex_ guards the claim state, which the link's path gate, its restart notice and
 * the user-interface thread all touch; LinkLock guards pushes to the command queue. Ending a
 * connection goes through CloseUsbLink, which also releases the claim.
 */
#include "link/ConnectionSession.h"

#include <algorithm>
#include <cctype>
#include <variant>

#include "link/ClaimStore.h"
#include "link/LinkTiming.h"
#include "link/SessionFrontEnd.h"
#include "link/SessionIds.h"
#include "link/UpgradeStatusTexts.h"
#include "model/BlockLayout.h"
#include "model/CommandFrame.h"
#include "model/DataDefine.h"
#include "model/DeviceImage.h"
#include "model/KTV_Data.h"
#include "model/Log.h"
#include "model/MessageSink.h"
#include "model/ModelMutex.h"
#include "model/ProgramRestore.h"
#include "model/ZT350Doc.h"

namespace {

// After its reply the unit restarts into its updater: its removal is expected.
constexpr int kRestartStep = 0xB0;

// The system reads that open the read-back, before the slot names.
constexpr int kReadBackSystemItems[] = {kSysMaster, kSysAuxLevels, kSysSpeakerTypes, kSysSourceVolume};

// Compares byte by byte after tolower, with each char cast to unsigned char as tolower requires;
// strings of different length never match, while "/dev/HIDRAW3" matches "/dev/hidraw3".
bool SamePathIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// The link gets two callbacks: one that gives the document's next change, and a block provider
// that SetBlockProvider may replace from another thread while the link runs.
ConnectionSession::ConnectionSession(HidBus& bus, Clock& clock, CZT350Doc& doc, ClaimStore& claims,
                                     SessionFrontEnd& frontEnd, MessageSink& sink)
    : bus_(bus),
      clock_(clock),
      doc_(doc),
      claims_(claims),
      frontEnd_(frontEnd),
      sink_(sink),
      command_(&sink),
      link_(
          bus, clock, command_, sink, [this] { return doc_.GetData().NextChange(); },
          [this] {
              // The provider is copied under providerMutex_ and called after the lock is released,
              // so the call does not run while the lock is held.
              std::function<void()> provider;
              {
                  std::lock_guard lock(providerMutex_);
                  provider = blockProvider_;
              }
              if (provider) {
                  provider();
              }
          }),
      transfers_(*this) {
    // The link passes a path through ClaimForOpening before opening it; a false answer leaves that
    // unit unopened.
    link_.SetPathGate([this](const std::string& path) { return ClaimForOpening(path); });
    // On a restart notice the claim is not released but kept waiting for the unit's return.
    link_.SetRestartNotice([this] { AwaitUnitReturn(); });
}

// Watching stops first so no new notices arrive. The link is shut down before the claim is
// released, so the path is not handed to others while this session still has it open. The image's
// message sink is reset only if this session set it.
ConnectionSession::~ConnectionSession() {
    if (watching_) {
        bus_.Unwatch();
    }
    link_.ShutdownLink();
    ReleaseClaim();
    if (imageMessagesTaken_) {
        TheDeviceImage().SetMessageSink(nullptr);
    }
}

void ConnectionSession::SetBlockProvider(std::function<void()> provider) {
    std::lock_guard lock(providerMutex_);
    blockProvider_ = std::move(provider);
}

bool ConnectionSession::Connected() const {
    // Flags() is not const, hence the cast; only the atomic connected flag is read.
    return const_cast<ConnectionSession*>(this)->Flags().connected.load();
}

// ---------------------------------------------------------------------------------------------
// Queueing for the front ends
// ---------------------------------------------------------------------------------------------

void ConnectionSession::QueueSystemWrite(int code, int index) {
    // While offline nothing is queued; the change is not sent later.
    if (!Connected()) {
        return;
    }
    std::lock_guard lock(LinkLock());
    command_.Push(BuildSystemWrite(code, index));
}

void ConnectionSession::QueueOutputItem(int channel, int item) {
    if (!Connected()) {
        return;
    }
    SendData packet = doc_.GetData().WriteOutputItem(channel, item);
    // An empty packet means the item has nothing to send.
    if (packet.Empty()) {
        return;
    }
    std::lock_guard lock(LinkLock());
    command_.Push(std::move(packet));
}

void ConnectionSession::QueueOutputBlock(int channel, bool endsSequence, bool showBusy) {
    if (!Connected()) {
        return;
    }
    {
        // The channel's values are written into its OutBlock::kSize bytes of the live image under
        // the model lock, before the block write is built.
        ModelLock lock(ModelMutex());
        doc_.GetData().GetOutput(channel).WriteAll(
            TheDeviceImage().Live().subspan(OutputBlockOffset(channel)).first<OutBlock::kSize>());
    }
    SendData block = BuildBlockWrite(0, kBlockOutput, channel, true);
    // The busy range of 1 lets the single reply finish the transfer. busy_ is set even when the
    // busy display is not shown.
    if (endsSequence) {
        // A sequence position other than 0 makes the reply report progress and end the sequence.
        block.m_nProgressIndex = 1;
        block.m_bEndsSequenceA = true;
        busy_ = true;
        if (showBusy) {
            frontEnd_.SetTransferRange(1);
            ShowBusy(BusyMode::kView);
        }
    }
    std::lock_guard lock(LinkLock());
    command_.Push(std::move(block));
}

void ConnectionSession::RestoreProgramState(const ProgramState& state) {
    // LinkLock is held across the restore and all its pushes, so the packets enter the queue
    // together. The program is restored even offline, but packets are queued only while connected.
    std::lock_guard lock(LinkLock());
    CKTV_Data& program = doc_.GetData();
    const RestoreResult result = RestoreProgram(program, state);
    if (Connected()) {
        for (SendData& packet : RestorePackets(program, result)) {
            command_.Push(std::move(packet));
        }
    }
}

// False, with nothing queued, while offline. Otherwise the status poll goes in behind everything
// pushed so far and ends on whatever reply comes.
bool ConnectionSession::QueueFence() {
    if (!Connected()) {
        return false;
    }
    SendData fence = BuildStatusPoll();
    fence.m_bEndsOnAnyReply = true;
    std::lock_guard lock(LinkLock());
    command_.Push(std::move(fence));
    return true;
}

// Holds LinkLock while commands runs, so the pushes it makes are not interleaved with pushes from
// other threads.
void ConnectionSession::QueueTogether(const std::function<void()>& commands) {
    std::lock_guard lock(LinkLock());
    commands();
}

int ConnectionSession::QueuedCount() const {
    return command_.Count();
}

// ---------------------------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------------------------

void ConnectionSession::Start() {
    // Watching begins before auto-connect is posted, so a unit that arrives in between is still
    // noticed.
    WatchDevices();
    sink_.Post(posted::AutoConnect{});
}

void ConnectionSession::WatchDevices() {
    if (watching_) {
        return;
    }
    // watching_ keeps Watch's result: after a failed Watch it stays false, and a later call tries
    // again.
    watching_ =
        bus_.Watch([this](const std::string& path) { QueueDeviceNotice(kDeviceArrival, path); },
                   [this](const std::string& path) { QueueDeviceNotice(kDeviceRemoveComplete, path); });
}

// On a thread of the bus: the notice waits here, with the firmware step of this moment, until the
// user-interface thread takes it.
void ConnectionSession::QueueDeviceNotice(int event, const std::string& path) {
    {
        std::lock_guard lock(noticeMutex_);
        notices_.push_back({event, path, Flags().lastStep.load()});
    }
    // One message is posted per notice, but HandleDeviceNotices drains the whole queue, so a later
    // message may find it empty.
    sink_.Post(posted::DeviceNotice{});
}

// Each notice is taken out under noticeMutex_ and handled outside it, so bus threads can queue
// more notices meanwhile.
void ConnectionSession::HandleDeviceNotices() {
    for (;;) {
        DeviceNotice notice;
        {
            std::lock_guard lock(noticeMutex_);
            if (notices_.empty()) {
                return;
            }
            notice = std::move(notices_.front());
            notices_.pop_front();
        }
        OnDeviceChange(notice.event, notice.path, notice.lastStep);
    }
}

void ConnectionSession::OnEvent(const PostedEvent& event) {
    std::visit(Overloaded{
                   [this](const posted::ReadBackDone& e) { OnReadBackDone(e.slot); },
                   [this](const posted::SlotsReadDone&) {
                       // Reading all slots ends by writing the slots file, and the session stops
                       // being busy.
                       transfers_.WriteAllSlotsFile();
                       busy_ = false;
                   },
                   [this](const posted::TransferDone&) { OnTransferDone(); },
                   [this](const posted::UpgradeDone&) { OnUpgradeDone(); },
                   [this](const posted::UpgradeFailed& e) { OnUpgradeFailed(e.step); },
                   [this](const posted::LinkFailed&) { OnLinkFailed(); },
                   [this](const posted::AutoConnect&) { OnAutoConnect(); },
                   [this](const posted::FirmwareOld&) { OnFirmwareOld(); },
                   [this](const posted::DeviceIdentity&) { OnDeviceIdentity(); },
                   [this](const posted::SlotName&) { frontEnd_.RefreshSlotNames(); },
                   [this](const posted::TransferPosition& e) { frontEnd_.SetTransferPosition(e.index); },
                   [this](const posted::UpgradeStatusLine& e) {
                       frontEnd_.ShowUpgradeStatus(UpgradeStatusText(e.status).Get(e.language));
                   },
                   [this](const posted::UpgradeProgress& e) { frontEnd_.SetUpgradeProgress(e.position); },
                   [this](const posted::DeviceNotice&) { HandleDeviceNotices(); },
                   [this](const posted::PanelSettings&) { frontEnd_.OnPanelSettings(); },
                   [this](const posted::EffectRecord& e) { frontEnd_.OnEffectRecord(e.record); },
                   [](const posted::EffectPresetsDone&) {},
                   [this](const posted::UnitSource& e) { frontEnd_.ShowUnitSource(e.code); },
                   [this](const posted::UnitVolume& e) { frontEnd_.ShowUnitVolume(e.volume); },
                   [this](const posted::UnitMasterOn& e) { frontEnd_.ShowUnitMasterOn(e.on); },
               },
               event);
}

// ---------------------------------------------------------------------------------------------
// Connecting
// ---------------------------------------------------------------------------------------------

void ConnectionSession::TakeImageMessages() {
    TheDeviceImage().SetMessageSink(&sink_);
    // Recorded so the destructor resets the sink only when this session set it.
    imageMessagesTaken_ = true;
}

bool ConnectionSession::FindHidDevice() {
    {
        std::lock_guard lock(claimMutex_);
        // Cleared first so that any refusal seen afterwards belongs to this search.
        refusedBy_.clear();
    }
    const bool found = link_.FindHidDevice();
    // Called after the search, since the gate may have claimed a path it could not record.
    NoteUnrecordedClaim();
    if (found) {
        waitingPath_.clear();
        return true;
    }
    // Not connected here: a claim the gate took is on a unit that could not be opened.
    ReleaseClaim();
    endDetail_ = link_.FailureDetail();
    std::string refusedBy;
    {
        std::lock_guard lock(claimMutex_);
        refusedBy = refusedBy_;
    }
    // The link's own detail wins; only when it is empty does the refusal name the holder, giving
    // "the unit is in use by " followed by the holder's description.
    if (!refusedBy.empty() && endDetail_.empty()) {
        endDetail_ = "the unit is in use by " + refusedBy;
    }
    return false;
}

bool ConnectionSession::ClaimForOpening(const std::string& path) {
    // Claims are keyed by the canonical path, so two spellings of one unit meet the same claim.
    const std::string key = ClaimStore::CanonicalPath(path);
    std::lock_guard lock(claimMutex_);
    ClaimResult result = ClaimResult::kClaimed;
    if (awaitingReturn_) {
        // The unit is back from its restart, under this path or a new one.
        result = claims_.ClaimReturnedPath(claimedPath_, key);
    } else if (key != claimedPath_) {
        result = claims_.TryClaimPath(key);
    }
    if (result == ClaimResult::kTaken) {
        const std::optional<ClaimOwner> holder = claims_.Holder(key);
        // If the holder is gone by the time it is asked, a default ClaimOwner describes it.
        refusedBy_ = holder ? holder->Describe() : ClaimOwner{}.Describe();
        refusedPath_ = path;
        LogInfo(kLogLink, "the unit at " + path + " is in use by " + refusedBy_);
        return false;
    }
    // An unrecorded claim still lets the unit open; the failure is kept for NoteUnrecordedClaim to
    // show.
    if (result == ClaimResult::kNotStored) {
        storeFailure_ = claims_.Failure();
        LogWarning(kLogLink, "the claim on " + path + " cannot be recorded: " + storeFailure_);
    }
    // After ClaimReturnedPath the old path is already released, so release happens here only when
    // an ordinary claim moves to another path.
    if (!awaitingReturn_ && !claimedPath_.empty() && claimedPath_ != key) {
        claims_.ReleasePath(claimedPath_);
    }
    claimedPath_ = key;
    awaitingReturn_ = false;
    return true;
}

void ConnectionSession::AwaitUnitReturn() {
    std::lock_guard lock(claimMutex_);
    // Without a claim there is nothing to keep for the restart.
    if (claimedPath_.empty()) {
        return;
    }
    claims_.AwaitReturn(claimedPath_);
    awaitingReturn_ = true;
}

void ConnectionSession::NoteUnrecordedClaim() {
    std::string failure;
    {
        std::lock_guard lock(claimMutex_);
        // storeFailureSaid_ is not reset anywhere in this file, so only the first failure is
        // shown; later ones are only logged by ClaimForOpening.
        if (storeFailure_.empty() || storeFailureSaid_) {
            return;
        }
        failure = std::move(storeFailure_);
        storeFailure_.clear();
        storeFailureSaid_ = true;
    }
    // The front end is called outside claimMutex_.
    frontEnd_.ShowFailure(SessionText::kClaimNotRecorded, failure);
}

void ConnectionSession::RefusedByClaim() {
    std::string holder;
    std::string path;
    {
        std::lock_guard lock(claimMutex_);
        holder = refusedBy_;
        path = refusedPath_;
    }
    // Nothing when the last attempt was not refused by a claim, so waitingPath_ keeps its value.
    if (holder.empty()) {
        return;
    }
    // Remembered so ConnectReleasedUnit can connect once the holder lets go.
    waitingPath_ = path;
    endDetail_ = "the unit is in use by " + holder;
}

bool ConnectionSession::ConnectReleasedUnit() {
    // Ignored while connected, when no unit is waited for, or while the waited-for path is still
    // held.
    if (Connected() || waitingPath_.empty() || !IsPathFree(waitingPath_)) {
        return false;
    }
    // Let go: it may be back under another path since (a restart), so it is looked for anew.
    const std::string waited = waitingPath_;
    // Cleared before OnAutoConnect, so a new refusal can set it again.
    waitingPath_.clear();
    OnAutoConnect();
    // Neither connected nor refused again means the search found no unit at all.
    if (!Connected() && waitingPath_.empty()) {
        LogInfo(kLogLink, "the unit at " + waited + " was let go, but it is not there any more");
    }
    return Connected();
}

void ConnectionSession::BeginConnection() {
    // Resets the state of the previous connection; the connected flag is set only after that.
    TakeImageMessages();
    command_.Clear();
    doc_.GetData().ClearPending(0);
    sequence_ = 0;
    deviceName_.clear();
    lastEnd_ = EndReason::kNone;
    endDetail_.clear();
    sendingTuning_ = false;
    Flags().connected.store(true);
    LogInfo(kLogLink, "connecting to the unit at " + link_.DevicePath());
}

void ConnectionSession::OnAutoConnect() {
    if (!FindHidDevice()) {
        // No unit, or one another copy holds: nothing is shown, as at every start-up without a
        // unit; a held unit is taken once that copy lets it go.
        RefusedByClaim();
        return;
    }
    BeginConnection();
    {
        std::lock_guard lock(LinkLock());
        PushIdentityRequest();
    }
    frontEnd_.ShowConnectState(true);
    link_.StartLink();
}

void ConnectionSession::OnConnectButton() {
    if (Connected()) {
        // A connected session disconnects: the link stops, then the session waits
        // kDisconnectSettle before closing the device.
        link_.StopLink();
        clock_.Sleep(link_timing::kDisconnectSettle);
        CloseUsbLink();
        lastEnd_ = EndReason::kUserDisconnect;
        return;
    }
    // transportMode_ is reset before a user-started search.
    transportMode_ = 0;
    if (!FindHidDevice()) {
        RefusedByClaim();
        ShowConnectFailure();  // names the holder of a unit another copy holds
        return;
    }
    BeginConnection();
    PushIdentityRequest();  // the worker is not running yet
    frontEnd_.ShowConnectState(true);
    link_.StartLink();
}

void ConnectionSession::OnDeviceChange(int event, const std::string& path) {
    // Without a recorded step, the firmware step of the moment is used.
    OnDeviceChange(event, path, Flags().lastStep.load());
}

void ConnectionSession::OnDeviceChange(int event, const std::string& path, int lastStep) {
    if (event == kDeviceArrival) {
        // An arrival is ignored while connected.
        if (!Connected()) {
            ConnectArrivedDevice(path);
        }
        return;
    }
    if (event != kDeviceRemoveComplete) {
        return;
    }
    LinkFlags& flags = Flags();
    // A removal is ignored unless it names the open device (ignoring case), the device is open,
    // and the step recorded with the notice is not kRestartStep.
    if (!SamePathIgnoringCase(path, link_.DevicePath()) || !flags.deviceOpen.load() ||
        lastStep == kRestartStep) {
        return;
    }
    // The flags are cleared even when the session is no longer connected.
    flags.deviceOpen.store(false);
    flags.upgrade.store(false);
    if (Connected()) {
        link_.StopLink();
        CloseUsbLink();
    }
    lastEnd_ = EndReason::kRemoved;
    endDetail_.clear();
    LogInfo(kLogLink, "the unit at " + path + " was removed");
    ShowConnectFailure();
}

bool ConnectionSession::ConnectArrivedDevice(const std::string& path) {
    // Claimed before it is opened, so that of two copies told of the same unit only one opens it.
    {
        std::lock_guard lock(claimMutex_);
        refusedBy_.clear();
    }
    // Claimed through the same gate the link uses, with refusedBy_ cleared first so a refusal here
    // is this one.
    const bool claimed = ClaimForOpening(path);
    NoteUnrecordedClaim();
    if (!claimed) {
        // Another copy of the program owns the unit: unasked news, so nothing is shown, but the unit
        // is taken once that copy lets it go.
        RefusedByClaim();
        return false;
    }
    link_.SetDevicePath(path);
    if (!link_.OpenHidPath()) {
        // The unit could not be opened, so its claim is let go.
        ReleaseClaim();
        return false;
    }
    waitingPath_.clear();
    BeginConnection();
    // Set after BeginConnection, as in a user-started connect.
    transportMode_ = 0;
    {
        std::lock_guard lock(LinkLock());
        PushIdentityRequest();
    }
    g_nOnline.store(1);
    frontEnd_.ShowConnectState(true);
    link_.StartLink();
    return true;
}

void ConnectionSession::PushIdentityRequest() {
    command_.Push(BuildSystemRead(kSysIdentity, 0));
}

void ConnectionSession::OnDeviceIdentity() {
    std::string identity;
    {
        ModelLock lock(ModelMutex());
        // Copied under the model lock, since the worker writes the image.
        const auto& area = TheDeviceImage().System().identity;
        identity.assign(area.begin(), area.end());
    }
    if (!Connected()) {
        return;  // the answer of a connection that has ended meanwhile
    }
    // The identity must begin with kIdentityMarker; any other unit is disconnected.
    if (identity.compare(0, kIdentityMarker.size(), kIdentityMarker) != 0) {
        LogInfo(kLogLink, "the unit identified itself as \"" + identity + "\", not as a " +
                              std::string(kIdentityMarker) + ": disconnecting");
        OnConnectButton();  // connected, so this disconnects
        command_.Clear();
        {
            ModelLock lock(ModelMutex());
            auto& area = TheDeviceImage().System().identity;
            // The identity area is blanked, so a later check does not see this unit's answer.
            std::fill(area.begin(), area.end(), static_cast<std::uint8_t>(' '));
        }
        // Set after OnConnectButton, which records kUserDisconnect, so the mismatch is the reason
        // kept.
        lastEnd_ = EndReason::kIdentityMismatch;
        return;
    }
    deviceName_ = identity.substr(0, kDeviceNameChars);
    // Cut at the first NUL: "ABC" followed by zeros gives "ABC". Without a NUL, find returns npos
    // and min keeps the whole size.
    deviceName_.resize(std::min(deviceName_.find('\0'), deviceName_.size()));
    // Asked before LinkLock is taken: the worker keeps polling while the question is open.
    const SessionFrontEnd::ConnectChoice choice = frontEnd_.ChooseAtConnect();
    if (!Connected()) {
        return;  // the unit went away while the question was open
    }
    if (choice == SessionFrontEnd::ConnectChoice::kDisconnect) {
        OnConnectButton();  // connected, so this disconnects; the program keeps its tuning
        return;
    }
    std::lock_guard lock(LinkLock());
    if (choice == SessionFrontEnd::ConnectChoice::kSendProgram) {
        LogInfo(kLogLink, "the unit is a " + deviceName_ + ": sending the program's tuning");
        PushTuningSend();
    } else {
        LogInfo(kLogLink, "the unit is a " + deviceName_ + ": reading it back");
        PushReadBack();
    }
}

void ConnectionSession::PushSystemReads(bool speakerTypes) {
    // Each read takes the next sequence position: from 0 with speaker types, the four system reads
    // take 0 to 3, and the slot names follow from 4.
    for (const int code : kReadBackSystemItems) {
        if (code == kSysSpeakerTypes && !speakerTypes) {
            continue;
        }
        SendData packet = BuildSystemRead(code, 0);
        packet.m_nProgressIndex = sequence_++;
        command_.Push(std::move(packet));
    }
    for (int slot = SlotTransfers::kFirstSlot; slot <= SlotTransfers::kLastSlot; ++slot) {
        SendData packet = BuildSystemRead(kSysSlotName, slot);
        packet.m_nProgressIndex = sequence_++;
        command_.Push(std::move(packet));
    }
}

void ConnectionSession::PushReadBack() {
    PushSystemReads(true);
    // Edits are not sent while the unit's values are being read; OnReadBackDone turns sending back
    // on.
    g_nOnline.store(0);
    for (int channel = 0; channel < kImageOutputs; ++channel) {
        SendData packet = BuildBlockRead(0, kBlockOutput, channel, false);
        // All output blocks but the last advance sequence_; the last keeps its index and ends the
        // sequence, so sequence_ ends equal to the last position and becomes the range.
        packet.m_nProgressIndex = sequence_;
        if (channel == kImageOutputs - 1) {
            packet.m_bEndsSequenceA = true;
        } else {
            ++sequence_;
        }
        command_.Push(std::move(packet));
    }
    frontEnd_.SetTransferRange(sequence_);
    busy_ = true;
    ShowBusy(BusyMode::kView);
}

void ConnectionSession::PushTuningSend() {
    PushSystemReads(false);  // the speaker types are part of the tuning: written below
    // The program's values are written into the image before the writes are built from it.
    doc_.GetData().WriteAll();
    // The speaker types and slot name are written right after the reads and take the next
    // positions.
    for (SendData packet : {BuildSystemWrite(kSysSpeakerTypes, 0), BuildSystemWrite(kSysSlotName, 0)}) {
        packet.m_nProgressIndex = sequence_++;
        command_.Push(std::move(packet));
    }
    for (int channel = 0; channel < kImageOutputs; ++channel) {
        SendData packet = BuildBlockWrite(0, kBlockOutput, channel, true);
        packet.m_nProgressIndex = sequence_;
        if (channel == kImageOutputs - 1) {
            packet.m_bEndsSequenceA = true;
        } else {
            ++sequence_;
        }
        command_.Push(std::move(packet));
    }
    // The unit has (or is about to have) the program's values: edits from here on are sent.
    g_nOnline.store(1);
    frontEnd_.SetTransferRange(sequence_);
    busy_ = true;
    sendingTuning_ = true;
    ShowBusy(BusyMode::kView);
}

void ConnectionSession::OnReadBackDone(int slot) {
    // Applies the read image to the program before the front end refreshes.
    doc_.GetData().ApplyImage(TheDeviceImage().Live(), slot);
    frontEnd_.ProgramReadFromUnit(slot);
    frontEnd_.RefreshAll();
    // The answer of a connection that has ended meanwhile must not make offline edits pending.
    if (Connected()) {
        g_nOnline.store(1);
    }
    busy_ = false;
}

// ---------------------------------------------------------------------------------------------
// Ending
// ---------------------------------------------------------------------------------------------

void ConnectionSession::OnLinkFailed() {
    if (!Connected()) {
        return;
    }
    // Taken before StopLink, so the detail of the failure is kept.
    endDetail_ = link_.FailureDetail();
    link_.StopLink();
    clock_.Sleep(link_timing::kDisconnectSettle);
    Flags().upgrade.store(false);
    CloseUsbLink();
    command_.Clear();
    lastEnd_ = EndReason::kLinkFailed;
    ShowConnectFailure();
}

void ConnectionSession::OnFirmwareOld() {
    // The firmware message is shown even when the connection has ended already.
    if (Connected()) {
        link_.StopLink();
        CloseUsbLink();
        lastEnd_ = EndReason::kFirmwareOld;
    }
    frontEnd_.ShowMessage(SessionText::kFirmwareOld);
}

void ConnectionSession::OnTransferDone() {
    HideBusy();
    busy_ = false;
    // Only a tuning send refreshes everything at its end.
    if (sendingTuning_) {
        sendingTuning_ = false;
        frontEnd_.RefreshAll();  // the unit's master settings have arrived
    }
}

void ConnectionSession::OnUpgradeDone() {
    // There is no Connected check here, unlike in OnUpgradeFailed.
    link_.StopLink();
    Flags().upgrade.store(false);
    CloseUsbLink();
    lastEnd_ = EndReason::kUpdateDone;
    frontEnd_.ShowMessage(SessionText::kUpdateDone);
}

void ConnectionSession::OnUpgradeFailed(int step) {
    if (!Connected()) {
        return;  // the link has ended already, and said so
    }
    link_.StopLink();
    Flags().upgrade.store(false);
    CloseUsbLink();
    command_.Clear();
    lastEnd_ = EndReason::kUpdateFailed;
    // The failing step is kept for later reference.
    refusedStep_ = step;
    frontEnd_.ShowMessage(SessionText::kUpdateFailed);
}

void ConnectionSession::CloseUsbLink() {
    link_.CloseHidDevice();
    Flags().connected.store(false);
    busy_ = false;
    // Offline from here: later edits are not sent, and pending changes are dropped.
    g_nOnline.store(0);
    doc_.GetData().ClearPending(0);
    HideBusy();
    frontEnd_.ShowConnectState(false);
    // Released last, after the device is closed, so no other copy claims a unit still open here.
    ReleaseClaim();
}

void ConnectionSession::ShowConnectFailure() {
    // The failure is logged in every language, with the detail when there is one.
    LogWarning(kLogLink, "unable to connect" + (endDetail_.empty() ? std::string() : ": " + endDetail_));
    // The Chinese interface stays silent.
    if (g_nLanguage.load() != kLangChinese) {
        frontEnd_.ShowFailure(SessionText::kUnableToConnect, endDetail_);
    }
}

void ConnectionSession::ShowBusy(BusyMode mode) {
    frontEnd_.ShowBusy(mode);
}

void ConnectionSession::HideBusy() {
    frontEnd_.HideBusy();
}

// ---------------------------------------------------------------------------------------------
// The claim store
// ---------------------------------------------------------------------------------------------

bool ConnectionSession::IsPathFree(const std::string& path) {
    // Asks the store, so a holder in another copy also counts.
    return claims_.IsPathFree(path);
}

bool ConnectionSession::ClaimPath(const std::string& path) {
    return claims_.ClaimPath(path);
}

void ConnectionSession::ReleasePath(const std::string& path) {
    claims_.ReleasePath(path);
}

// Can be called repeatedly. It also clears awaitingReturn_, so a wait for a restarting unit ends
// along with the claim.
void ConnectionSession::ReleaseClaim() {
    std::lock_guard lock(claimMutex_);
    if (!claimedPath_.empty()) {
        claims_.ReleasePath(claimedPath_);
        claimedPath_.clear();
    }
    awaitingReturn_ = false;
}

// The canonical form of the path, not the spelling the unit was found under.
std::string ConnectionSession::ClaimedPath() const {
    std::lock_guard lock(claimMutex_);
    return claimedPath_;
}
