#include "link/HidLink.h"

#include <algorithm>

#include "link/BoundedHidDevice.h"
#include "link/HidIdentity.h"
#include "link/HidRequestLimit.h"
#include "link/LinkTiming.h"
#include "link/LinkTrace.h"
#include "link/SendDataReport.h"
#include "model/Log.h"
#include "model/MessageSink.h"
#include "model/PostedEvents.h"

using namespace link_timing;

namespace {
constexpr int kReopenStep = 0xB0;  // after its reply the unit restarts into its updater
}  // namespace

HidLink::HidLink(HidBus& bus, Clock& clock, KTVCommand& command, MessageSink& sink,
                 NextChangeProvider nextChange, BlockProvider queueNextBlocks)
    : bus_(bus),
      clock_(clock),
      command_(command),
      sink_(sink),
      nextChange_(std::move(nextChange)),
      queueNextBlocks_(std::move(queueNextBlocks)),
      requestLimit_(std::make_shared<HidRequestLimit>()) {}

HidLink::~HidLink() {
    ShutdownLink();
    if (trace_.load() != nullptr) {
        command_.SetReplyObserver(nullptr);
    }
    std::lock_guard lock(deviceMutex_);
    device_.reset();
}

// ---------------------------------------------------------------------------------------------
// The device
// ---------------------------------------------------------------------------------------------

bool HidLink::FindHidDevice() {
    Flags().deviceOpen.store(false);
    {
        std::lock_guard lock(deviceMutex_);
        device_.reset();
        failure_.clear();
        reportedFailure_.clear();
    }
    // The bus lists only units with the wanted identity; the first one that is not another
    // connection's is ours and the others are never touched.
    for (const HidDeviceInfo& info : bus_.Enumerate()) {
        if (info.identity != kUnitIdentity || (pathGate_ && !pathGate_(info.path))) {
            continue;
        }
        SetDevicePath(info.path);
        if (!OpenDevice(info.path)) {
            return false;
        }
        Flags().deviceOpen.store(true);
        return true;
    }
    return false;
}

bool HidLink::OpenHidPath() {
    if (!OpenDevice(DevicePath())) {
        return false;
    }
    Flags().deviceOpen.store(true);
    return true;
}

bool HidLink::ReopenHidDevice() {
    CloseHidDevice();
    return FindHidDevice();
}

void HidLink::CloseHidDevice() {
    std::lock_guard lock(deviceMutex_);
    if (device_) {
        TraceNote("closed " + devicePath_);
    }
    device_.reset();
    outputReport_.fill(0);
    inputReport_.fill(0);
}

bool HidLink::OpenDevice(const std::string& path) {
    std::unique_ptr<HidDevice> device = path.empty() ? nullptr : bus_.Open(path);
    if (device) {
        device->Purge();
        if (device->MayBlock()) {
            device = std::make_unique<BoundedHidDevice>(std::move(device), clock_, requestLimit_);
        }
    }
    std::lock_guard lock(deviceMutex_);
    device_ = std::move(device);
    if (!device_) {
        failure_ = path.empty() ? std::string() : bus_.OpenError();
        reportedFailure_ = failure_;
        TraceNote("cannot open " + path + (failure_.empty() ? std::string() : ": " + failure_));
        return false;
    }
    failure_.clear();
    reportedFailure_.clear();
    tracedFailure_.clear();
    tracedOutputPath_ = device_->OutputPath();
    TraceNote("opened " + path +
              (tracedOutputPath_.empty() ? std::string() : "; output reports with " + tracedOutputPath_));
    return true;
}

void HidLink::SetTrace(LinkTrace* trace) {
    trace_.store(trace);
    if (trace == nullptr) {
        command_.SetReplyObserver(nullptr);
        return;
    }
    command_.SetReplyObserver([this, trace](std::span<const std::uint8_t> frame, bool passed) {
        // The frame as the unit sent it: after three sync bytes, unless it began with its lone
        // start byte.
        std::vector<std::uint8_t> sent;
        if (frame.empty() || frame[0] != 0xEE) {
            sent.assign(3, 0xA2);
        }
        sent.insert(sent.end(), frame.begin(), frame.end());
        const int step = Flags().upgrade.load() ? Flags().currentStep.load() : LinkTrace::kNoStep;
        trace->Frame(passed ? TraceKind::kIn : TraceKind::kBad, step, sent);
    });
}

std::string HidLink::FailureDetail() const {
    std::lock_guard lock(deviceMutex_);
    return reportedFailure_;
}

void HidLink::TraceNote(const std::string& text) {
    if (LinkTrace* trace = trace_.load()) {
        trace->Note(text);
    }
}

void HidLink::BeginCycle(Clock::Duration deadline) {
    requestLimit_->SetDeadline(deadline);
    std::lock_guard lock(deviceMutex_);
    failure_.clear();
}

void HidLink::NoteRequest(bool ok) {
    // The cycle's last failure stays, also when later polls go through: it is the reason the
    // reply never came.
    if (ok) {
        return;
    }
    failure_ = device_->LastError();
    // A unit that stays away fails every poll the same way: the trace names each failure once.
    if (!failure_.empty() && failure_ != tracedFailure_) {
        tracedFailure_ = failure_;
        TraceNote(failure_);
    }
}

void HidLink::SetDevicePath(const std::string& path) {
    std::lock_guard lock(deviceMutex_);
    devicePath_ = path;
}

std::string HidLink::DevicePath() const {
    std::lock_guard lock(deviceMutex_);
    return devicePath_;
}

bool HidLink::DeviceValid() const {
    std::lock_guard lock(deviceMutex_);
    return device_ != nullptr;
}

bool HidLink::WriteNextReport(SendData& packet) {
    std::lock_guard lock(deviceMutex_);
    const bool firstReport = packet.m_nPosition == 0;
    if (!NextReport(packet, outputReport_)) {
        return false;
    }
    LinkTrace* trace = trace_.load();
    if (trace != nullptr && firstReport) {
        trace->Frame(TraceKind::kOut, packet.m_nStepCode, packet.Data());
    }
    // A failed write is not acted on here: the missing reply shows as a time-out. Its reason is
    // kept for the failure message.
    if (device_) {
        NoteRequest(device_->SetOutputReport(outputReport_));
        if (trace != nullptr) {
            if (std::string path = device_->OutputPath(); path != tracedOutputPath_) {
                tracedOutputPath_ = std::move(path);
                trace->Note("output reports with " + tracedOutputPath_);
            }
        }
    }
    return true;
}

void HidLink::ReadInputReport(HidReport& report) {
    std::lock_guard lock(deviceMutex_);
    if (device_) {
        NoteRequest(device_->GetInputReport(inputReport_));
    } else {
        inputReport_.fill(0);
    }
    report = inputReport_;
    std::fill(inputReport_.begin() + 1, inputReport_.end(), std::uint8_t{0});
}

// ---------------------------------------------------------------------------------------------
// The worker's life
// ---------------------------------------------------------------------------------------------

void HidLink::StartLink() {
    LinkFlags& flags = Flags();
    flags.linkStopped.store(false);
    flags.deviceOpen.store(true);
    flags.connected.store(true);
    if (thread_.joinable()) {
        return;
    }
    requestLimit_->Resume();
    events_.ResetAll();
    alive_.store(1);
    events_.Set(flags.upgrade.load() ? LinkEvent::UpgradeCycleEvent : LinkEvent::NormalCycleEvent);
    thread_ = std::thread(&HidLink::LinkWorker, this);
}

void HidLink::StopLink() {
    EndWorker();
    events_.ResetAll();
    Flags().deviceOpen.store(false);
    Flags().connected.store(false);
}

void HidLink::ShutdownLink() {
    EndWorker();
}

void HidLink::EndWorker() {
    if (!thread_.joinable()) {
        return;
    }
    events_.Set(LinkEvent::EndEvent);
    // A request hanging in the system does not hold the stop up.
    requestLimit_->Abandon();
    if (thread_.get_id() == std::this_thread::get_id()) {
        // Asked from inside the worker (a handler run on its thread): it ends after this cycle and
        // is joined by whoever stops the link next.
        return;
    }
    thread_.join();
    thread_ = std::thread();
}

void HidLink::LinkWorker() {
    SettleOpenExchange();
    for (;;) {
        alive_.store(1);
        const std::optional<LinkEvent> event = events_.Wait(kEventWaitTimeout);
        if (!event) {
            continue;
        }
        switch (*event) {
            case LinkEvent::EndEvent:
                alive_.store(0);
                return;
            case LinkEvent::UpgradeCycleEvent:
                if (Flags().upgradeFinished.load() || Flags().upgradeFailed.load()) {
                    events_.Reset(LinkEvent::UpgradeCycleEvent);
                } else {
                    UpgradeCycle();
                }
                break;
            case LinkEvent::NormalCycleEvent: {
                {
                    std::lock_guard lock(linkLock_);
                    if (!Flags().linkStopped.load()) {
                        NormalCycle();
                    }
                }
                Pause(kCyclePause);
                break;
            }
        }
    }
}

bool HidLink::Pause(Clock::Duration duration) {
    return clock_.SleepUnless(duration, [this](Clock::Duration realTime) {
        return events_.WaitFor(LinkEvent::EndEvent, realTime);
    });
}

void HidLink::ReportFailure() {
    clock_.Sleep(kFailurePause);
    // After the user-interface thread has closed the link a failure is no news.
    if (Flags().deviceOpen.load()) {
        std::string detail;
        {
            std::lock_guard lock(deviceMutex_);
            reportedFailure_ = failure_;
            detail = reportedFailure_;
        }
        LogWarning(kLogLink, "no reply in time: the link fails" +
                                 (detail.empty() ? std::string() : " (" + detail + ")"));
        TraceNote("no reply in time: the link fails");
        sink_.Post(posted::LinkFailed{});
    }
}

// ---------------------------------------------------------------------------------------------
// An exchange left open
// ---------------------------------------------------------------------------------------------

void HidLink::OpenExchange(Clock::Duration replyDeadline) {
    exchangeOpen_ = true;
    exchangeDeadline_ = replyDeadline;
}

void HidLink::CutExchangeShort(HidReportBuffer lastRead) {
    // The report already fetched may hold the reply: it must not be left for the next packet.
    if (command_.DropReply(lastRead)) {
        exchangeOpen_ = false;
    }
}

// Every command gets exactly one reply, and nothing tells one reply from another: a reply still
// owed from a read cut short would be taken for the answer to the next packet, and every answer
// after it would be off by one. So it is fetched and dropped first, waiting no longer than its
// own time-out would have lasted.
void HidLink::SettleOpenExchange() {
    HidReport report{};
    while (exchangeOpen_ && !Ending() && Flags().deviceOpen.load()) {
        ReadInputReport(report);
        if (command_.DropReply(report) || clock_.Now() > exchangeDeadline_) {
            exchangeOpen_ = false;
            return;
        }
        Pause(kPollPause);
    }
}

// ---------------------------------------------------------------------------------------------
// Normal cycles: parameter traffic
// ---------------------------------------------------------------------------------------------

void HidLink::NormalCycle() {
    const Clock::Duration cycleStart = clock_.Now();
    BeginCycle(cycleStart + kNormalReplyTimeout);
    if (WriteNormal()) {
        ReadNormal(cycleStart);
    }
}

bool HidLink::WriteNormal() {
    if (!DeviceValid() || !Flags().deviceOpen.load()) {
        return false;
    }
    SendData* packet = command_.Head();
    if (packet == nullptr) {
        // Queued now, sent in the next cycle.
        if (nextChange_) {
            SendData next = nextChange_();
            if (!next.Empty()) {
                command_.Push(std::move(next));
            }
        }
        return false;
    }
    while (WriteNextReport(*packet)) {
        clock_.Sleep(kReportPause);
        if (!Flags().deviceOpen.load()) {
            return false;
        }
    }
    return true;
}

void HidLink::ReadNormal(Clock::Duration cycleStart) {
    OpenExchange(cycleStart + kNormalReplyTimeout);
    HidReport report{};
    for (;;) {
        if (!Flags().deviceOpen.load() || Ending()) {
            return;
        }
        ReadInputReport(report);
        if (!Flags().deviceOpen.load()) {
            return;
        }
        if (!Pause(kPollPause)) {
            CutExchangeShort(report);
            return;
        }
        if (command_.FeedInputReport(report)) {
            exchangeOpen_ = false;
            return;
        }
        if (clock_.Now() - cycleStart > kNormalReplyTimeout) {
            exchangeOpen_ = false;
            ReportFailure();
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Upgrade cycles: firmware packets
// ---------------------------------------------------------------------------------------------

void HidLink::UpgradeCycle() {
    const Clock::Duration cycleStart = clock_.Now();
    BeginCycle(cycleStart + kUpgradeReplyTimeout);
    if (WriteUpgrade()) {
        ReadUpgrade(cycleStart);
    }
}

bool HidLink::WriteUpgrade() {
    LinkFlags& flags = Flags();
    if (!DeviceValid() || !flags.deviceOpen.load()) {
        return false;
    }
    if (command_.Count() == 0 && queueNextBlocks_) {
        queueNextBlocks_();
    }
    SendData* packet = command_.Head();
    if (packet == nullptr) {
        Pause(kUpgradeIdlePause);
        return false;
    }
    flags.currentStep.store(packet->m_nStepCode);
    flags.lastStep.store(packet->m_nStepCode);
    if (++packet->m_nRetryCount > kUpgradeWriteLimit) {
        // Only a reply that did not remove the packet leads here: the unit asked for the step again
        // once too often. Reported once: the upgrade cycles stop and the view ends the update.
        flags.upgradeFailed.store(true);
        events_.Reset(LinkEvent::UpgradeCycleEvent);
        TraceNote("an update packet asked for again once too often: the update fails");
        sink_.Post(posted::UpgradeFailed{packet->m_nStepCode, KTVCommand::kReplySendAgain});
        return false;
    }
    while (WriteNextReport(*packet)) {
        if (!flags.deviceOpen.load()) {
            return false;
        }
    }
    return true;
}

void HidLink::ReadUpgrade(Clock::Duration cycleStart) {
    LinkFlags& flags = Flags();
    OpenExchange(cycleStart + kUpgradeReplyTimeout);
    HidReport report{};
    for (;;) {
        if (!flags.deviceOpen.load() || Ending()) {
            return;
        }
        ReadInputReport(report);
        if (!flags.deviceOpen.load()) {
            return;
        }
        const int step = flags.currentStep.load();
        if (!Pause(UpgradePollPauseFor(step))) {
            CutExchangeShort(report);
            return;
        }
        const bool got = command_.FeedInputReport(report);
        if (!got && clock_.Now() - cycleStart > kUpgradeReplyTimeout) {
            exchangeOpen_ = false;
            ReportFailure();
            return;
        }
        if (got) {
            exchangeOpen_ = false;
            // Only an acknowledged 0xB0 sends the unit into its updater.
            if (step == kReopenStep && command_.LastReplyKind() == KTVCommand::kReplyAcknowledge) {
                // The unit restarts into its updater and comes back under the same identity, on
                // Linux under a new node, since its old one stays reserved while it is open here.
                if (restartNotice_) {
                    restartNotice_();
                }
                if (!Pause(kReopenDelay)) {
                    return;  // the link ends: the view closes the device
                }
                if (!ReopenHidDevice()) {
                    // Without a device the upgrade cycles have nothing to do until the view ends
                    // the link.
                    events_.Reset(LinkEvent::UpgradeCycleEvent);
                    sink_.Post(posted::LinkFailed{});
                }
            }
            return;
        }
    }
}
