#include "link/HidLink.h"

#include <algorithm>

#include "link/HidIdentity.h"
#include "link/LinkMessages.h"
#include "link/LinkTiming.h"
#include "link/SendDataReport.h"
#include "model/MessageSink.h"
#include "model/Messages.h"

using namespace link_timing;

namespace {
constexpr int kReopenStep = 0xB0;  // after its reply the unit restarts into its updater
}  // namespace

HidLink::HidLink(HidBus& bus, Clock& clock, KTVCommand& command, MessageSink& sink,
                 NextChangeProvider nextChange, BlockProvider queueNextBlocks)
    : m_bus(bus),
      m_clock(clock),
      m_command(command),
      m_sink(sink),
      m_nextChange(std::move(nextChange)),
      m_queueNextBlocks(std::move(queueNextBlocks)) {}

HidLink::~HidLink() {
    ShutdownLink();
    std::lock_guard lock(m_deviceMutex);
    m_device.reset();
}

// ---------------------------------------------------------------------------------------------
// The device
// ---------------------------------------------------------------------------------------------

bool HidLink::FindHidDevice() {
    Flags().deviceOpen.store(0);
    {
        std::lock_guard lock(m_deviceMutex);
        m_device.reset();
    }
    // The bus lists only units with the wanted identity; the first one is ours and the others
    // are never touched.
    for (const HidDeviceInfo& info : m_bus.Enumerate()) {
        if (info.identity != kUnitIdentity) {
            continue;
        }
        SetDevicePath(info.path);
        if (!OpenDevice(info.path)) {
            return false;
        }
        Flags().deviceOpen.store(1);
        return true;
    }
    return false;
}

bool HidLink::OpenHidPath() {
    if (!OpenDevice(DevicePath())) {
        return false;
    }
    Flags().deviceOpen.store(1);
    return true;
}

bool HidLink::ReopenHidDevice() {
    CloseHidDevice();
    return FindHidDevice();
}

void HidLink::CloseHidDevice() {
    std::lock_guard lock(m_deviceMutex);
    m_device.reset();
    m_outputReport.fill(0);
    m_inputReport.fill(0);
}

bool HidLink::OpenDevice(const std::string& path) {
    std::unique_ptr<HidDevice> device = path.empty() ? nullptr : m_bus.Open(path);
    if (device) {
        device->Purge();
    }
    std::lock_guard lock(m_deviceMutex);
    m_device = std::move(device);
    return m_device != nullptr;
}

void HidLink::SetDevicePath(const std::string& path) {
    std::lock_guard lock(m_deviceMutex);
    m_devicePath = path;
}

std::string HidLink::DevicePath() const {
    std::lock_guard lock(m_deviceMutex);
    return m_devicePath;
}

bool HidLink::DeviceValid() const {
    std::lock_guard lock(m_deviceMutex);
    return m_device != nullptr;
}

bool HidLink::WriteNextReport(SendData& packet) {
    std::lock_guard lock(m_deviceMutex);
    if (!NextReport(packet, m_outputReport)) {
        return false;
    }
    // A failed write is not detected here: the missing reply shows as a time-out.
    if (m_device) {
        m_device->SetOutputReport(m_outputReport);
    }
    return true;
}

void HidLink::ReadInputReport(HidReport& report) {
    std::lock_guard lock(m_deviceMutex);
    if (m_device) {
        m_device->GetInputReport(m_inputReport);
    } else {
        m_inputReport.fill(0);
    }
    report = m_inputReport;
    std::fill(m_inputReport.begin() + 1, m_inputReport.end(), std::uint8_t{0});
}

// ---------------------------------------------------------------------------------------------
// The worker's life
// ---------------------------------------------------------------------------------------------

void HidLink::StartLink() {
    LinkFlags& flags = Flags();
    flags.linkStopped.store(0);
    flags.deviceOpen.store(1);
    flags.connected.store(1);
    if (m_thread.joinable()) {
        return;
    }
    m_events.ResetAll();
    m_alive.store(1);
    m_events.Set(flags.upgrade.load() != 0 ? LinkEvent::UpgradeCycleEvent : LinkEvent::NormalCycleEvent);
    m_thread = std::thread(&HidLink::LinkWorker, this);
}

void HidLink::StopLink() {
    EndWorker();
    m_events.ResetAll();
    Flags().deviceOpen.store(0);
    Flags().connected.store(0);
}

void HidLink::ShutdownLink() {
    EndWorker();
}

void HidLink::EndWorker() {
    if (!m_thread.joinable()) {
        return;
    }
    m_events.Set(LinkEvent::EndEvent);
    if (m_thread.get_id() == std::this_thread::get_id()) {
        // Asked from inside the worker (a handler run on its thread): it ends after this cycle and
        // is joined by whoever stops the link next.
        return;
    }
    m_thread.join();
    m_thread = std::thread();
}

void HidLink::LinkWorker() {
    for (;;) {
        m_alive.store(1);
        const std::optional<LinkEvent> event = m_events.Wait(kEventWaitTimeout);
        if (!event) {
            continue;
        }
        switch (*event) {
            case LinkEvent::EndEvent:
                m_alive.store(0);
                return;
            case LinkEvent::UpgradeCycleEvent:
                if (Flags().upgradeFinished.load() != 0 || Flags().upgradeFailed.load() != 0) {
                    m_events.Reset(LinkEvent::UpgradeCycleEvent);
                } else {
                    UpgradeCycle();
                }
                break;
            case LinkEvent::NormalCycleEvent: {
                {
                    std::lock_guard lock(m_linkLock);
                    if (Flags().linkStopped.load() == 0) {
                        NormalCycle();
                    }
                }
                m_clock.Sleep(kCyclePause);
                break;
            }
        }
    }
}

void HidLink::ReportFailure() {
    m_clock.Sleep(kFailurePause);
    // After the user-interface thread has closed the link a failure is no news.
    if (Flags().deviceOpen.load() != 0) {
        m_sink.Post(WM_LINK_FAILED, 0, 0);
    }
}

// ---------------------------------------------------------------------------------------------
// Normal cycles: parameter traffic
// ---------------------------------------------------------------------------------------------

void HidLink::NormalCycle() {
    const Clock::Duration cycleStart = m_clock.Now();
    if (WriteNormal()) {
        ReadNormal(cycleStart);
    }
}

bool HidLink::WriteNormal() {
    if (!DeviceValid() || Flags().deviceOpen.load() == 0) {
        return false;
    }
    SendData* packet = m_command.Head();
    if (packet == nullptr) {
        // Queued now, sent in the next cycle.
        if (m_nextChange) {
            SendData next = m_nextChange();
            if (!next.Empty()) {
                m_command.Push(std::move(next));
            }
        }
        return false;
    }
    while (WriteNextReport(*packet)) {
        m_clock.Sleep(kReportPause);
        if (Flags().deviceOpen.load() == 0) {
            return false;
        }
    }
    return true;
}

void HidLink::ReadNormal(Clock::Duration cycleStart) {
    HidReport report{};
    for (;;) {
        if (Flags().deviceOpen.load() == 0) {
            return;
        }
        ReadInputReport(report);
        if (Flags().deviceOpen.load() == 0) {
            return;
        }
        m_clock.Sleep(kPollPause);
        if (m_command.FeedInputReport(report)) {
            return;
        }
        if (m_clock.Now() - cycleStart > kNormalReplyTimeout) {
            ReportFailure();
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Upgrade cycles: firmware packets
// ---------------------------------------------------------------------------------------------

void HidLink::UpgradeCycle() {
    const Clock::Duration cycleStart = m_clock.Now();
    if (WriteUpgrade()) {
        ReadUpgrade(cycleStart);
    }
}

bool HidLink::WriteUpgrade() {
    LinkFlags& flags = Flags();
    if (!DeviceValid() || flags.deviceOpen.load() == 0) {
        return false;
    }
    if (m_command.Count() == 0 && m_queueNextBlocks) {
        m_queueNextBlocks();
    }
    SendData* packet = m_command.Head();
    if (packet == nullptr) {
        m_clock.Sleep(kUpgradeIdlePause);
        return false;
    }
    flags.currentStep.store(packet->m_nStepCode);
    flags.lastStep.store(packet->m_nStepCode);
    if (++packet->m_nRetryCount > kUpgradeWriteLimit) {
        // Only a reply that did not remove the packet leads here: the unit asked for the step again
        // once too often. Reported once: the upgrade cycles stop and the view ends the update.
        flags.upgradeFailed.store(1);
        m_events.Reset(LinkEvent::UpgradeCycleEvent);
        m_sink.Post(WM_UPGRADE_FAILED, static_cast<std::uintptr_t>(packet->m_nStepCode),
                    KTVCommand::kReplySendAgain);
        return false;
    }
    while (WriteNextReport(*packet)) {
        if (flags.deviceOpen.load() == 0) {
            return false;
        }
    }
    return true;
}

void HidLink::ReadUpgrade(Clock::Duration cycleStart) {
    LinkFlags& flags = Flags();
    HidReport report{};
    for (;;) {
        if (flags.deviceOpen.load() == 0) {
            return;
        }
        ReadInputReport(report);
        if (flags.deviceOpen.load() == 0) {
            return;
        }
        const int step = flags.currentStep.load();
        m_clock.Sleep(UpgradePollPauseFor(step));
        const bool got = m_command.FeedInputReport(report);
        if (!got && m_clock.Now() - cycleStart > kUpgradeReplyTimeout) {
            ReportFailure();
            return;
        }
        if (got) {
            // Only an acknowledged 0xB0 sends the unit into its updater.
            if (step == kReopenStep && m_command.LastReplyKind() == KTVCommand::kReplyAcknowledge) {
                // The unit restarts into its updater and comes back under the same identity.
                m_clock.Sleep(kReopenDelay);
                if (!ReopenHidDevice()) {
                    // Without a device the upgrade cycles have nothing to do until the view ends
                    // the link.
                    m_events.Reset(LinkEvent::UpgradeCycleEvent);
                    m_sink.Post(WM_LINK_FAILED, 0, 0);
                }
            }
            return;
        }
    }
}
