#include "link/ConnectionSession.h"

#include <algorithm>
#include <cctype>

#include "link/ClaimStore.h"
#include "link/LinkMessages.h"
#include "link/LinkTiming.h"
#include "link/SessionFrontEnd.h"
#include "link/SessionIds.h"
#include "model/CommandFrame.h"
#include "model/DataDefine.h"
#include "model/DeviceImage.h"
#include "model/MessageSink.h"
#include "model/Messages.h"
#include "model/ModelMutex.h"
#include "model/ZT350Doc.h"

namespace {

// After its reply the unit restarts into its updater: its removal is expected.
constexpr int kRestartStep = 0xB0;

// The system reads that open the read-back, before the slot names.
constexpr int kReadBackSystemItems[] = {kSysMaster, kSysAuxLevels, kSysSpeakerTypes, kSysSourceVolume};

bool SamePathIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

ConnectionSession::ConnectionSession(HidBus& bus, Clock& clock, CZT350Doc& doc, ClaimStore& claims,
                                     SessionFrontEnd& frontEnd, MessageSink& sink)
    : m_bus(bus),
      m_clock(clock),
      m_doc(doc),
      m_claims(claims),
      m_frontEnd(frontEnd),
      m_sink(sink),
      m_command(&sink),
      m_link(
          bus, clock, m_command, sink, [this] { return m_doc.GetData().NextChange(); },
          [this] {
              std::function<void()> provider;
              {
                  std::lock_guard lock(m_providerMutex);
                  provider = m_blockProvider;
              }
              if (provider) {
                  provider();
              }
          }),
      m_transfers(*this) {}

ConnectionSession::~ConnectionSession() {
    if (m_watching) {
        m_bus.Unwatch();
    }
    m_link.ShutdownLink();
    if (!m_claimedPath.empty()) {
        m_claims.ReleasePath(m_claimedPath);
    }
    if (m_imageMessagesTaken) {
        TheDeviceImage().SetMessageSink(nullptr);
    }
}

void ConnectionSession::SetBlockProvider(std::function<void()> provider) {
    std::lock_guard lock(m_providerMutex);
    m_blockProvider = std::move(provider);
}

bool ConnectionSession::Connected() const {
    return const_cast<ConnectionSession*>(this)->Flags().connected.load() != 0;
}

// ---------------------------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------------------------

void ConnectionSession::Start() {
    WatchDevices();
    m_sink.Post(WM_AUTO_CONNECT, 0, 0);
}

void ConnectionSession::WatchDevices() {
    if (m_watching) {
        return;
    }
    m_watching =
        m_bus.Watch([this](const std::string& path) { QueueDeviceNotice(kDeviceArrival, path); },
                    [this](const std::string& path) { QueueDeviceNotice(kDeviceRemoveComplete, path); });
}

// On a thread of the bus: the notice waits here, with the firmware step of this moment, until the
// user-interface thread takes it.
void ConnectionSession::QueueDeviceNotice(int event, const std::string& path) {
    {
        std::lock_guard lock(m_noticeMutex);
        m_notices.push_back({event, path, Flags().lastStep.load()});
    }
    m_sink.Post(WM_DEVICE_NOTICE, 0, 0);
}

void ConnectionSession::HandleDeviceNotices() {
    for (;;) {
        DeviceNotice notice;
        {
            std::lock_guard lock(m_noticeMutex);
            if (m_notices.empty()) {
                return;
            }
            notice = std::move(m_notices.front());
            m_notices.pop_front();
        }
        OnDeviceChange(notice.event, notice.path, notice.lastStep);
    }
}

void ConnectionSession::OnMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    switch (message) {
        case WM_READBACK_DONE:
            OnReadBackDone(static_cast<int>(wParam));
            break;
        case WM_SLOTS_READ_DONE:
            m_transfers.WriteAllSlotsFile();
            m_busy = false;
            break;
        case WM_TRANSFER_DONE:
            OnTransferDone();
            break;
        case WM_UPGRADE_DONE:
            OnUpgradeDone(lParam);
            break;
        case WM_UPGRADE_FAILED:
            OnUpgradeFailed(static_cast<int>(wParam));
            break;
        case WM_LINK_FAILED:
            OnLinkFailed();
            break;
        case WM_AUTO_CONNECT:
            OnAutoConnect();
            break;
        case WM_FIRMWARE_OLD:
            OnFirmwareOld();
            break;
        case WM_DEVICE_IDENTITY:
            OnDeviceIdentity();
            break;
        case WM_SLOT_NAME:
            m_frontEnd.RefreshSlotNames();
            break;
        case WM_TRANSFER_POSITION:
            m_frontEnd.SetTransferPosition(static_cast<int>(wParam));
            break;
        case WM_UPGRADE_STATUS:
            m_frontEnd.ShowUpgradeStatus(UpgradeStatusText(wParam).Get(static_cast<int>(lParam)));
            break;
        case WM_UPGRADE_PROGRESS:
            m_frontEnd.SetUpgradeProgress(static_cast<int>(wParam));
            break;
        case WM_DEVICE_NOTICE:
            HandleDeviceNotices();
            break;
        default:
            m_frontEnd.OnViewMessage(message, wParam, lParam);
            break;
    }
}

// ---------------------------------------------------------------------------------------------
// Connecting
// ---------------------------------------------------------------------------------------------

void ConnectionSession::TakeImageMessages() {
    TheDeviceImage().SetMessageSink(&m_sink);
    m_imageMessagesTaken = true;
}

bool ConnectionSession::FindHidDevice() {
    if (!m_link.FindHidDevice()) {
        return false;
    }
    const std::string path = m_link.DevicePath();
    if (path == m_claimedPath) {
        return true;  // ours already (the unit came back after a restart)
    }
    if (m_claims.TryClaimPath(path) == ClaimResult::kTaken) {
        m_link.CloseHidDevice();
        m_link.Flags().deviceOpen.store(0);
        return false;
    }
    if (!m_claimedPath.empty()) {
        m_claims.ReleasePath(m_claimedPath);
    }
    m_claimedPath = path;
    return true;
}

void ConnectionSession::BeginConnection() {
    TakeImageMessages();
    m_command.Clear();
    m_doc.GetData().ClearPending(0);
    m_sequence = 0;
    m_deviceName.clear();
    m_lastEnd = EndReason::kNone;
    Flags().connected.store(1);
}

void ConnectionSession::OnAutoConnect() {
    if (!FindHidDevice()) {
        return;  // no unit: nothing is shown
    }
    BeginConnection();
    {
        std::lock_guard lock(LinkLock());
        PushIdentityRequest();
    }
    m_frontEnd.ShowConnectState(true);
    m_link.StartLink();
}

void ConnectionSession::OnConnectButton() {
    if (Connected()) {
        m_link.StopLink();
        m_clock.Sleep(link_timing::kDisconnectSettle);
        CloseUsbLink();
        m_lastEnd = EndReason::kUserDisconnect;
        return;
    }
    m_transportMode = 0;
    if (!FindHidDevice()) {
        ShowConnectFailure();
        return;
    }
    BeginConnection();
    PushIdentityRequest();  // the worker is not running yet
    m_frontEnd.ShowConnectState(true);
    m_link.StartLink();
}

void ConnectionSession::OnDeviceChange(int event, const std::string& path) {
    OnDeviceChange(event, path, Flags().lastStep.load());
}

void ConnectionSession::OnDeviceChange(int event, const std::string& path, int lastStep) {
    if (event == kDeviceArrival) {
        if (!Connected()) {
            ConnectArrivedDevice(path);
        }
        return;
    }
    if (event != kDeviceRemoveComplete) {
        return;
    }
    LinkFlags& flags = Flags();
    if (!SamePathIgnoringCase(path, m_link.DevicePath()) || flags.deviceOpen.load() == 0 ||
        lastStep == kRestartStep) {
        return;
    }
    flags.deviceOpen.store(0);
    flags.upgrade.store(0);
    if (Connected()) {
        m_link.StopLink();
        CloseUsbLink();
    }
    m_lastEnd = EndReason::kRemoved;
    ShowConnectFailure();
}

bool ConnectionSession::ConnectArrivedDevice(const std::string& path) {
    const bool ours = !m_claimedPath.empty() && path == m_claimedPath;
    if (!ours && !IsPathFree(path)) {
        return false;  // another copy of the program owns the unit
    }
    // Claimed before it is opened, so that of two copies told of the same unit only one opens it.
    const ClaimResult claim = ours ? ClaimResult::kClaimed : m_claims.TryClaimPath(path);
    if (claim == ClaimResult::kTaken) {
        return false;
    }
    m_link.SetDevicePath(path);
    if (!m_link.OpenHidPath()) {
        if (!ours && claim == ClaimResult::kClaimed) {
            m_claims.ReleasePath(path);
        }
        return false;
    }
    if (!ours) {
        if (!m_claimedPath.empty()) {
            m_claims.ReleasePath(m_claimedPath);
        }
        m_claimedPath = path;
    }
    BeginConnection();
    m_transportMode = 0;
    {
        std::lock_guard lock(LinkLock());
        PushIdentityRequest();
    }
    g_nOnline.store(1);
    m_frontEnd.ShowConnectState(true);
    m_link.StartLink();
    return true;
}

void ConnectionSession::PushIdentityRequest() {
    m_command.Push(BuildSystemRead(kSysIdentity, 0));
}

void ConnectionSession::OnDeviceIdentity() {
    std::string identity;
    {
        ModelLock lock(ModelMutex());
        const auto& area = TheDeviceImage().System().identity;
        identity.assign(area.begin(), area.end());
    }
    if (!Connected()) {
        return;  // the answer of a connection that has ended meanwhile
    }
    if (identity.compare(0, kIdentityMarker.size(), kIdentityMarker) != 0) {
        OnConnectButton();  // connected, so this disconnects
        m_command.Clear();
        {
            ModelLock lock(ModelMutex());
            auto& area = TheDeviceImage().System().identity;
            std::fill(area.begin(), area.end(), static_cast<std::uint8_t>(' '));
        }
        m_lastEnd = EndReason::kIdentityMismatch;
        return;
    }
    m_deviceName = identity.substr(0, kDeviceNameChars);
    m_deviceName.resize(std::min(m_deviceName.find('\0'), m_deviceName.size()));
    std::lock_guard lock(LinkLock());
    PushReadBack();
}

void ConnectionSession::PushReadBack() {
    for (const int code : kReadBackSystemItems) {
        SendData packet = BuildSystemRead(code, 0);
        packet.m_nProgressIndex = m_sequence++;
        m_command.Push(std::move(packet));
    }
    for (int slot = SlotTransfers::kFirstSlot; slot <= SlotTransfers::kLastSlot; ++slot) {
        SendData packet = BuildSystemRead(kSysSlotName, slot);
        packet.m_nProgressIndex = m_sequence++;
        m_command.Push(std::move(packet));
    }
    g_nOnline.store(0);
    for (int channel = 0; channel < kImageOutputs; ++channel) {
        SendData packet = BuildBlockRead(0, kBlockOutput, channel, false);
        packet.m_nProgressIndex = m_sequence;
        if (channel == kImageOutputs - 1) {
            packet.m_bEndsSequenceA = 1;
        } else {
            ++m_sequence;
        }
        m_command.Push(std::move(packet));
    }
    m_frontEnd.SetTransferRange(m_sequence);
    m_busy = true;
    ShowBusy(kBusyView);
}

void ConnectionSession::OnReadBackDone(int slot) {
    m_doc.GetData().ApplyImage(TheDeviceImage().Live(), slot);
    m_frontEnd.RefreshAll();
    // The answer of a connection that has ended meanwhile must not make offline edits pending.
    if (Connected()) {
        g_nOnline.store(1);
    }
    m_busy = false;
}

// ---------------------------------------------------------------------------------------------
// Ending
// ---------------------------------------------------------------------------------------------

void ConnectionSession::OnLinkFailed() {
    if (!Connected()) {
        return;
    }
    m_link.StopLink();
    m_clock.Sleep(link_timing::kDisconnectSettle);
    Flags().upgrade.store(0);
    CloseUsbLink();
    m_command.Clear();
    m_lastEnd = EndReason::kLinkFailed;
    ShowConnectFailure();
}

void ConnectionSession::OnFirmwareOld() {
    if (Connected()) {
        m_link.StopLink();
        CloseUsbLink();
        m_lastEnd = EndReason::kFirmwareOld;
    }
    m_frontEnd.ShowMessage(SessionText::kFirmwareOld);
}

void ConnectionSession::OnTransferDone() {
    HideBusy();
    m_busy = false;
}

void ConnectionSession::OnUpgradeDone(std::intptr_t lParam) {
    if (lParam != kUpgradeDoneParam) {
        return;
    }
    m_link.StopLink();
    Flags().upgrade.store(0);
    CloseUsbLink();
    m_lastEnd = EndReason::kUpdateDone;
    m_frontEnd.ShowMessage(SessionText::kUpdateDone);
}

void ConnectionSession::OnUpgradeFailed(int step) {
    if (!Connected()) {
        return;  // the link has ended already, and said so
    }
    m_link.StopLink();
    Flags().upgrade.store(0);
    CloseUsbLink();
    m_command.Clear();
    m_lastEnd = EndReason::kUpdateFailed;
    m_refusedStep = step;
    m_frontEnd.ShowMessage(SessionText::kUpdateFailed);
}

void ConnectionSession::CloseUsbLink() {
    m_link.CloseHidDevice();
    Flags().connected.store(0);
    m_busy = false;
    g_nOnline.store(0);
    m_doc.GetData().ClearPending(0);
    HideBusy();
    m_frontEnd.ShowConnectState(false);
    if (!m_claimedPath.empty()) {
        ReleasePath(m_claimedPath);
        m_claimedPath.clear();
    }
}

void ConnectionSession::ShowConnectFailure() {
    // The Chinese interface stays silent.
    if (g_nLanguage.load() != kLangChinese) {
        m_frontEnd.ShowMessage(SessionText::kUnableToConnect);
    }
}

void ConnectionSession::ShowBusy(int mode) {
    m_frontEnd.ShowBusy(mode);
}

void ConnectionSession::HideBusy() {
    m_frontEnd.HideBusy();
}

// ---------------------------------------------------------------------------------------------
// The claim store
// ---------------------------------------------------------------------------------------------

bool ConnectionSession::IsPathFree(const std::string& path) {
    return m_claims.IsPathFree(path);
}

bool ConnectionSession::ClaimPath(const std::string& path) {
    return m_claims.ClaimPath(path);
}

void ConnectionSession::ReleasePath(const std::string& path) {
    m_claims.ReleasePath(path);
}
