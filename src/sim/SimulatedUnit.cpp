/*
 * Plays the unit at the far end of the HID link: output reports are gathered into command frames,
 * and each frame is checked, then applied to UnitMemory or recorded as a firmware step. Each frame
 * is answered by one reply queued in replies_, which input-report requests hand out piece by
 * piece. UnitFaults bend this path with noise, refusals, bad check bytes or silence. A reply
 * flagged restartAfter starts a restart once its last byte is read, and arrival follows once the
 * clock passes restartAt_, noticed by Identity or by the restart thread. All state sits behind
 * mutex_, which is released whenever removal or arrival is signalled.
 */
#include "sim/SimulatedUnit.h"

#include <algorithm>
#include <chrono>

#include "model/CommandFrame.h"

namespace {

using namespace std::chrono_literals;

constexpr Clock::Duration kDefaultRestartDelay = 1000ms;  // back well within the program's 3 s
constexpr auto kRestartPoll = 2ms;                        // how often a restart's end is checked
constexpr std::size_t kFrameLogSize = 256;
// A larger length field drops everything gathered so far, so a corrupt header cannot leave the
// unit waiting for bytes that never come.
constexpr std::size_t kLargestFrame = 4096;  // anything claiming more is not a frame
constexpr std::size_t kLeastReplyRoom = 16;  // noise never crowds a reply out of its report

constexpr std::uint8_t kAcknowledge = 100;
constexpr std::uint8_t kSendAgain = 101;
constexpr std::uint8_t kData = 102;

constexpr int kRestartStep = 0xB0;
constexpr int kMainDataStep = 0xB2;
constexpr int kControllerDataStep = 0xE2;

bool IsFirmwareStep(int code) {
    return (code >= 0xB0 && code <= 0xB3) || (code >= 0xE0 && code <= 0xE3);
}

bool StartsFrame(std::span<const std::uint8_t> data) {
    return data.size() >= 4 && data[0] == kFrameSync && data[1] == kFrameSync && data[2] == kFrameSync &&
           data[3] == kFrameStart;
}

// The payload length sits little-endian in bytes 12 and 13, so 0x10 then 0x01 give 272 payload
// bytes, plus the fixed overhead.
std::size_t FrameLength(std::span<const std::uint8_t> data) {
    return kFrameOverhead + (data[12] | (data[13] << 8));
}

// The check byte is the XOR of every byte from byte 4 up to the check byte itself, the same rule
// QueueReply builds replies with, and the last byte must be kFrameEnd.
bool FrameChecks(std::span<const std::uint8_t> frame) {
    std::uint8_t check = 0;
    for (std::size_t i = 4; i + 2 < frame.size(); ++i) {
        check ^= frame[i];
    }
    return frame[frame.size() - 2] == check && frame.back() == kFrameEnd;
}

}  // namespace

SimulatedUnit::SimulatedUnit(const Clock* clock)
    : clock_(clock != nullptr ? *clock : steadyClock_), restartDelay_(kDefaultRestartDelay) {}

// stop_ is set under the lock so RestartLoop sees it when woken, and the join keeps that thread
// from outliving the members it uses.
SimulatedUnit::~SimulatedUnit() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    restartChanged_.notify_all();
    if (restartThread_.joinable()) {
        restartThread_.join();
    }
}

HidIdentity SimulatedUnit::Identity() const {
    // Being asked who it is means someone is looking for the unit: a restart whose time is up
    // ends now, so a unit back on time is always found, however fast the clock runs.
    const_cast<SimulatedUnit*>(this)->CompleteRestartIfDue();
    std::lock_guard lock(mutex_);
    return hidIdentity_;
}

void SimulatedUnit::SetHidIdentity(HidIdentity identity) {
    std::lock_guard lock(mutex_);
    hidIdentity_ = identity;
}

void SimulatedUnit::SetIdentityText(std::string text) {
    std::lock_guard lock(mutex_);
    identityText_ = std::move(text);
}

std::string SimulatedUnit::IdentityText() const {
    std::lock_guard lock(mutex_);
    return identityText_;
}

void SimulatedUnit::SetFaults(const UnitFaults& faults) {
    std::lock_guard lock(mutex_);
    faults_ = faults;
    faultWrites_ = 0;
    faultReplies_ = 0;
}

UnitFaults SimulatedUnit::Faults() const {
    std::lock_guard lock(mutex_);
    return faults_;
}

void SimulatedUnit::SetRestartDelay(Clock::Duration delay) {
    std::lock_guard lock(mutex_);
    restartDelay_ = delay;
}

// mutex_ is held while action runs, so action must not call any of the unit's other locking
// methods.
void SimulatedUnit::WithMemory(const std::function<void(UnitMemory&)>& action) {
    std::lock_guard lock(mutex_);
    action(memory_);
}

void SimulatedUnit::SetWriteObserver(std::function<void(const UnitCommand&, const UnitMemory&)> observer) {
    std::lock_guard lock(mutex_);
    writeObserver_ = std::move(observer);
}

// ---------------------------------------------------------------------------------------------
// Reports
// ---------------------------------------------------------------------------------------------

void SimulatedUnit::OnOutputReport(HidReportView report) {
    bool leave = false;
    {
        std::lock_guard lock(mutex_);
        ++outputReports_;
        const std::span<const std::uint8_t> data = report.subspan(1);
        if (incoming_.empty() && !StartsFrame(data)) {
            return;  // not the start of a command: the unit waits for one
        }
        incoming_.insert(incoming_.end(), data.begin(), data.end());
        if (incoming_.size() < kFrameHeaderSize) {
            return;
        }
        const std::size_t length = FrameLength(incoming_);
        if (length > kLargestFrame) {
            incoming_.clear();
            return;
        }
        // With 64 data bytes per report, a 100-byte frame completes on the second report: 128
        // bytes are held, the first 100 are taken and the other 28 are dropped.
        if (incoming_.size() >= length) {
            // The rest of the last report is padding.
            const std::vector<std::uint8_t> frame(incoming_.begin(),
                                                  incoming_.begin() + static_cast<std::ptrdiff_t>(length));
            incoming_.clear();
            TakeFrame(frame, leave);
        }
    }
    if (leave) {
        SignalRemoval();
    }
}

bool SimulatedUnit::OnInputReportRequest(HidReportBuffer report) {
    std::unique_lock lock(mutex_);
    ++inputRequests_;
    if (faults_.silent) {
        return false;
    }
    std::ranges::fill(report, std::uint8_t{0});
    if (faults_.garbage) {
        std::generate(report.begin() + 1, report.end(), [this] { return Noise(); });
        replies_.clear();
        return true;
    }
    if (replies_.empty()) {
        return true;
    }
    Reply& reply = replies_.front();
    std::size_t at = 1;
    std::size_t count = std::min(report.size() - at, reply.bytes.size() - reply.sent);
    if (reply.sent == 0) {
        // Noise ahead of the reply; a split reply starts late enough for the report to end in it.
        std::size_t noise = std::min(static_cast<std::size_t>(std::max(faults_.noiseBeforeReply, 0)),
                                     kHidReportDataSize - kLeastReplyRoom);
        // With 64 data bytes per report and splitReplyAt 10, count becomes 10 and noise 54, so the
        // report ends in the reply's first 10 bytes and the next report continues from its byte 1.
        // Without a split, noiseBeforeReply 100 is cut to 48.
        if (faults_.splitReplyAt > 0) {
            count = std::min(count, static_cast<std::size_t>(faults_.splitReplyAt));
            noise = kHidReportDataSize - count;
        }
        count = std::min(count, kHidReportDataSize - noise);
        for (std::size_t i = 0; i < noise; ++i) {
            report[at++] = Noise();
        }
    }
    std::copy_n(reply.bytes.begin() + static_cast<std::ptrdiff_t>(reply.sent), count,
                report.begin() + static_cast<std::ptrdiff_t>(at));
    reply.sent += count;
    // A reply leaves the queue only once its last byte has gone, so two replies never share a
    // report.
    if (reply.sent == reply.bytes.size()) {
        const bool restart = reply.restartAfter;
        replies_.pop_front();
        if (restart) {
            // The restart waits until the 0xB0 acknowledgement has been fully read, and
            // BeginRestart hands the lock back released.
            BeginRestart(lock);
        }
    }
    return true;
}

// Called with mutex_ held for each whole frame. It queues exactly one reply, except on the frame
// at which removeAfterPackets fires.
void SimulatedUnit::TakeFrame(std::span<const std::uint8_t> frame, bool& leave) {
    ++frames_;
    frameLog_.emplace_back(frame.begin(), frame.end());
    if (frameLog_.size() > kFrameLogSize) {
        frameLog_.pop_front();
    }
    // The unit leaves before the frame is checked or applied, and replies not yet read are thrown
    // away.
    if (faults_.removeAfterPackets > 0 && frames_ == faults_.removeAfterPackets) {
        replies_.clear();
        leave = true;
        return;
    }
    if (!FrameChecks(frame)) {
        QueueReply(frame, kSendAgain, {});
        return;
    }
    // Byte 4 is the class, and bytes 6 to 9 are slot, block type, channel and marker. The payload
    // lies between the header and the check byte.
    const UnitCommand command{frame[4], frame[6],
                              frame[7], frame[8],
                              frame[9], frame.subspan(kFrameHeaderSize, frame.size() - kFrameOverhead)};
    if (command.commandClass == kClassWrite) {
        ++faultWrites_;
        // faultWrites_ counts well-formed writes since SetFaults, so sendAgainEvery 3 refuses the
        // 3rd, 6th and 9th writes and leaves memory untouched for them.
        if (faults_.sendAgainEvery > 0 && faultWrites_ % faults_.sendAgainEvery == 0) {
            QueueReply(frame, kSendAgain, {});
            return;
        }
        const bool step = command.blockType == kBlockSystem && IsFirmwareStep(command.channel);
        // refuseStep 0 never matches, since no step code is 0.
        if (step && faults_.refuseStep != 0 && command.channel == faults_.refuseStep) {
            QueueReply(frame, faults_.refuseKind, {});
            return;
        }
        if (step) {
            RecordStep(command.channel, command.payload);
        } else {
            // Slot names and factory reset also go through memory, and the observer sees memory as
            // it stands after the write.
            memory_.Write(command);
            if (writeObserver_) {
                writeObserver_(command, memory_);
            }
        }
        QueueReply(frame, kAcknowledge, {}, step && command.channel == kRestartStep);
        return;
    }
    if (command.commandClass == kClassRead) {
        std::vector<std::uint8_t> payload;
        if (faults_.zeroLengthData) {
            // Nothing: the unit cannot serve the request.
        } else if (command.blockType == kBlockSystem && command.channel == kSysIdentity) {
            std::string text = identityText_;
            text.resize(kIdentityChars, ' ');
            payload.assign(text.begin(), text.end());
        } else {
            payload = memory_.Read(command);
        }
        QueueReply(frame, kData, payload);
        return;
    }
    QueueReply(frame, kAcknowledge, {});
}

// A reply carries the kind where a command has its class, echoes the command's bytes 6 to 9, then
// has two zero bytes and the payload length low byte first, followed by payload, check and end
// bytes.
void SimulatedUnit::QueueReply(std::span<const std::uint8_t> command, int kind,
                               std::span<const std::uint8_t> payload, bool restartAfter) {
    std::vector<std::uint8_t> bytes = {kFrameSync, kFrameSync, kFrameSync, kFrameStart};
    bytes.push_back(static_cast<std::uint8_t>(kind));
    bytes.push_back(kFrameAddress);
    bytes.insert(bytes.end(), command.begin() + 6, command.begin() + 10);  // slot, block, channel, marker
    bytes.push_back(0);
    bytes.push_back(0);
    bytes.push_back(static_cast<std::uint8_t>(payload.size() & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(payload.size() >> 8));
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    std::uint8_t check = 0;
    for (std::size_t i = 4; i < bytes.size(); ++i) {
        check ^= bytes[i];
    }
    ++faultReplies_;
    // Send-again replies count too, and adding one changes the check byte even when it wraps from
    // 0xFF to 0.
    if (faults_.badChecksumEvery > 0 && faultReplies_ % faults_.badChecksumEvery == 0) {
        ++check;
    }
    bytes.push_back(check);
    bytes.push_back(kFrameEnd);
    replies_.push_back({std::move(bytes), 0, restartAfter});
}

// Every step code is logged in order, but only the two data steps keep their payloads, appended
// across frames.
void SimulatedUnit::RecordStep(int step, std::span<const std::uint8_t> payload) {
    steps_.push_back(step);
    if (step == kMainDataStep) {
        firmware_.insert(firmware_.end(), payload.begin(), payload.end());
    } else if (step == kControllerDataStep) {
        controller_.insert(controller_.end(), payload.begin(), payload.end());
    }
}

// Bytes in which no frame can start.
std::uint8_t SimulatedUnit::Noise() {
    // A 32-bit xorshift with shifts 13, 17 and 5 from a fixed nonzero seed, so each new unit gives
    // the same noise and the state never reaches zero. A top byte equal to kFrameSync or 0xEE is
    // drawn again.
    for (;;) {
        noiseState_ ^= noiseState_ << 13;
        noiseState_ ^= noiseState_ >> 17;
        noiseState_ ^= noiseState_ << 5;
        const auto byte = static_cast<std::uint8_t>(noiseState_ >> 24);
        if (byte != kFrameSync && byte != 0xEE) {
            return byte;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The restart into the updater
// ---------------------------------------------------------------------------------------------

void SimulatedUnit::BeginRestart(std::unique_lock<std::mutex>& lock) {
    // Comes with mutex_ held and returns with it released. Half-received input and unread replies
    // are dropped, and restartAt_ is measured on clock_, so a test clock decides when the unit
    // returns.
    restartPending_ = true;
    restartRemoved_ = false;
    restartAt_ = clock_.Now() + restartDelay_;
    ++restarts_;
    incoming_.clear();
    replies_.clear();
    // One thread, started by the first restart, serves every later restart.
    if (!restartThread_.joinable()) {
        restartThread_ = std::thread(&SimulatedUnit::RestartLoop, this);
    }
    lock.unlock();
    SignalRemoval();
    // The arrival may only follow the removal: announced before it, a quick restart would leave
    // the unit gone for good.
    lock.lock();
    restartRemoved_ = true;
    lock.unlock();
    // Wakes RestartLoop from its untimed wait so it starts polling.
    restartChanged_.notify_all();
}

void SimulatedUnit::CompleteRestartIfDue() {
    {
        std::lock_guard lock(mutex_);
        // Clearing both flags under the lock lets only one of Identity and RestartLoop signal the
        // arrival for a given restart.
        if (!restartPending_ || !restartRemoved_ || clock_.Now() < restartAt_) {
            return;
        }
        restartPending_ = false;
        restartRemoved_ = false;
    }
    SignalArrival();
}

// Ends restarts on time for hosts that do not ask for the unit's identity (a socket server).
void SimulatedUnit::RestartLoop() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        // When idle, the thread waits for a notification; with a restart pending, it checks every
        // 2 ms of real time.
        if (!restartPending_) {
            restartChanged_.wait(lock);
            continue;
        }
        lock.unlock();
        CompleteRestartIfDue();
        lock.lock();
        restartChanged_.wait_for(lock, kRestartPoll);
    }
}

// ---------------------------------------------------------------------------------------------
// Inspection
// ---------------------------------------------------------------------------------------------

int SimulatedUnit::FramesReceived() const {
    std::lock_guard lock(mutex_);
    return frames_;
}

int SimulatedUnit::OutputReports() const {
    std::lock_guard lock(mutex_);
    return outputReports_;
}

int SimulatedUnit::InputRequests() const {
    std::lock_guard lock(mutex_);
    return inputRequests_;
}

std::vector<std::vector<std::uint8_t>> SimulatedUnit::Frames() const {
    std::lock_guard lock(mutex_);
    return {frameLog_.begin(), frameLog_.end()};
}

std::vector<int> SimulatedUnit::Steps() const {
    std::lock_guard lock(mutex_);
    return steps_;
}

std::vector<std::uint8_t> SimulatedUnit::FirmwareData() const {
    std::lock_guard lock(mutex_);
    return firmware_;
}

std::vector<std::uint8_t> SimulatedUnit::ControllerData() const {
    std::lock_guard lock(mutex_);
    return controller_;
}

int SimulatedUnit::Restarts() const {
    std::lock_guard lock(mutex_);
    return restarts_;
}
