#include "sim/SimulatedUnit.h"

#include <algorithm>
#include <chrono>

#include "model/CommandFrame.h"

namespace {

using namespace std::chrono_literals;

constexpr Clock::Duration kDefaultRestartDelay = 1000ms;  // back well within the program's 3 s
constexpr auto kRestartPoll = 2ms;                        // how often a restart's end is checked
constexpr std::size_t kFrameLogSize = 256;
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

std::size_t FrameLength(std::span<const std::uint8_t> data) {
    return kFrameOverhead + (data[12] | (data[13] << 8));
}

bool FrameChecks(std::span<const std::uint8_t> frame) {
    std::uint8_t check = 0;
    for (std::size_t i = 4; i + 2 < frame.size(); ++i) {
        check ^= frame[i];
    }
    return frame[frame.size() - 2] == check && frame.back() == kFrameEnd;
}

}  // namespace

SimulatedUnit::SimulatedUnit(const Clock* clock)
    : m_clock(clock != nullptr ? *clock : m_steadyClock), m_restartDelay(kDefaultRestartDelay) {}

SimulatedUnit::~SimulatedUnit() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_restartChanged.notify_all();
    if (m_restartThread.joinable()) {
        m_restartThread.join();
    }
}

HidIdentity SimulatedUnit::Identity() const {
    // Being asked who it is means someone is looking for the unit: a restart whose time is up
    // ends now, so a unit back on time is always found, however fast the clock runs.
    const_cast<SimulatedUnit*>(this)->CompleteRestartIfDue();
    std::lock_guard lock(m_mutex);
    return m_hidIdentity;
}

void SimulatedUnit::SetHidIdentity(HidIdentity identity) {
    std::lock_guard lock(m_mutex);
    m_hidIdentity = identity;
}

void SimulatedUnit::SetIdentityText(std::string text) {
    std::lock_guard lock(m_mutex);
    m_identityText = std::move(text);
}

std::string SimulatedUnit::IdentityText() const {
    std::lock_guard lock(m_mutex);
    return m_identityText;
}

void SimulatedUnit::SetFaults(const UnitFaults& faults) {
    std::lock_guard lock(m_mutex);
    m_faults = faults;
    m_faultWrites = 0;
    m_faultReplies = 0;
}

UnitFaults SimulatedUnit::Faults() const {
    std::lock_guard lock(m_mutex);
    return m_faults;
}

void SimulatedUnit::SetRestartDelay(Clock::Duration delay) {
    std::lock_guard lock(m_mutex);
    m_restartDelay = delay;
}

void SimulatedUnit::WithMemory(const std::function<void(UnitMemory&)>& action) {
    std::lock_guard lock(m_mutex);
    action(m_memory);
}

void SimulatedUnit::SetWriteObserver(std::function<void(const UnitCommand&, const UnitMemory&)> observer) {
    std::lock_guard lock(m_mutex);
    m_writeObserver = std::move(observer);
}

// ---------------------------------------------------------------------------------------------
// Reports
// ---------------------------------------------------------------------------------------------

void SimulatedUnit::OnOutputReport(HidReportView report) {
    bool leave = false;
    {
        std::lock_guard lock(m_mutex);
        ++m_outputReports;
        const std::span<const std::uint8_t> data = report.subspan(1);
        if (m_incoming.empty() && !StartsFrame(data)) {
            return;  // not the start of a command: the unit waits for one
        }
        m_incoming.insert(m_incoming.end(), data.begin(), data.end());
        if (m_incoming.size() < kFrameHeaderSize) {
            return;
        }
        const std::size_t length = FrameLength(m_incoming);
        if (length > kLargestFrame) {
            m_incoming.clear();
            return;
        }
        if (m_incoming.size() >= length) {
            // The rest of the last report is padding.
            const std::vector<std::uint8_t> frame(m_incoming.begin(),
                                                  m_incoming.begin() + static_cast<std::ptrdiff_t>(length));
            m_incoming.clear();
            TakeFrame(frame, leave);
        }
    }
    if (leave) {
        SignalRemoval();
    }
}

bool SimulatedUnit::OnInputReportRequest(HidReportBuffer report) {
    std::unique_lock lock(m_mutex);
    ++m_inputRequests;
    if (m_faults.silent) {
        return false;
    }
    std::ranges::fill(report, std::uint8_t{0});
    if (m_faults.garbage) {
        std::generate(report.begin() + 1, report.end(), [this] { return Noise(); });
        m_replies.clear();
        return true;
    }
    if (m_replies.empty()) {
        return true;
    }
    Reply& reply = m_replies.front();
    std::size_t at = 1;
    std::size_t count = std::min(report.size() - at, reply.bytes.size() - reply.sent);
    if (reply.sent == 0) {
        // Noise ahead of the reply; a split reply starts late enough for the report to end in it.
        std::size_t noise = std::min(static_cast<std::size_t>(std::max(m_faults.noiseBeforeReply, 0)),
                                     kHidReportDataSize - kLeastReplyRoom);
        if (m_faults.splitReplyAt > 0) {
            count = std::min(count, static_cast<std::size_t>(m_faults.splitReplyAt));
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
    if (reply.sent == reply.bytes.size()) {
        const bool restart = reply.restartAfter;
        m_replies.pop_front();
        if (restart) {
            BeginRestart(lock);
        }
    }
    return true;
}

void SimulatedUnit::TakeFrame(std::span<const std::uint8_t> frame, bool& leave) {
    ++m_frames;
    m_frameLog.emplace_back(frame.begin(), frame.end());
    if (m_frameLog.size() > kFrameLogSize) {
        m_frameLog.pop_front();
    }
    if (m_faults.removeAfterPackets > 0 && m_frames == m_faults.removeAfterPackets) {
        m_replies.clear();
        leave = true;
        return;
    }
    if (!FrameChecks(frame)) {
        QueueReply(frame, kSendAgain, {});
        return;
    }
    const UnitCommand command{frame[4], frame[6],
                              frame[7], frame[8],
                              frame[9], frame.subspan(kFrameHeaderSize, frame.size() - kFrameOverhead)};
    if (command.commandClass == kClassWrite) {
        ++m_faultWrites;
        if (m_faults.sendAgainEvery > 0 && m_faultWrites % m_faults.sendAgainEvery == 0) {
            QueueReply(frame, kSendAgain, {});
            return;
        }
        const bool step = command.blockType == kBlockSystem && IsFirmwareStep(command.channel);
        if (step && m_faults.refuseStep != 0 && command.channel == m_faults.refuseStep) {
            QueueReply(frame, m_faults.refuseKind, {});
            return;
        }
        if (step) {
            RecordStep(command.channel, command.payload);
        } else {
            m_memory.Write(command);
            if (m_writeObserver) {
                m_writeObserver(command, m_memory);
            }
        }
        QueueReply(frame, kAcknowledge, {}, step && command.channel == kRestartStep);
        return;
    }
    if (command.commandClass == kClassRead) {
        std::vector<std::uint8_t> payload;
        if (m_faults.zeroLengthData) {
            // Nothing: the unit cannot serve the request.
        } else if (command.blockType == kBlockSystem && command.channel == kSysIdentity) {
            std::string text = m_identityText;
            text.resize(kIdentityChars, ' ');
            payload.assign(text.begin(), text.end());
        } else {
            payload = m_memory.Read(command);
        }
        QueueReply(frame, kData, payload);
        return;
    }
    QueueReply(frame, kAcknowledge, {});
}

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
    ++m_faultReplies;
    if (m_faults.badChecksumEvery > 0 && m_faultReplies % m_faults.badChecksumEvery == 0) {
        ++check;
    }
    bytes.push_back(check);
    bytes.push_back(kFrameEnd);
    m_replies.push_back({std::move(bytes), 0, restartAfter});
}

void SimulatedUnit::RecordStep(int step, std::span<const std::uint8_t> payload) {
    m_steps.push_back(step);
    if (step == kMainDataStep) {
        m_firmware.insert(m_firmware.end(), payload.begin(), payload.end());
    } else if (step == kControllerDataStep) {
        m_controller.insert(m_controller.end(), payload.begin(), payload.end());
    }
}

// Bytes in which no frame can start.
std::uint8_t SimulatedUnit::Noise() {
    for (;;) {
        m_noiseState ^= m_noiseState << 13;
        m_noiseState ^= m_noiseState >> 17;
        m_noiseState ^= m_noiseState << 5;
        const auto byte = static_cast<std::uint8_t>(m_noiseState >> 24);
        if (byte != kFrameSync && byte != 0xEE) {
            return byte;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The restart into the updater
// ---------------------------------------------------------------------------------------------

void SimulatedUnit::BeginRestart(std::unique_lock<std::mutex>& lock) {
    m_restartPending = true;
    m_restartAt = m_clock.Now() + m_restartDelay;
    ++m_restarts;
    m_incoming.clear();
    m_replies.clear();
    if (!m_restartThread.joinable()) {
        m_restartThread = std::thread(&SimulatedUnit::RestartLoop, this);
    }
    lock.unlock();
    m_restartChanged.notify_all();
    SignalRemoval();
}

void SimulatedUnit::CompleteRestartIfDue() {
    {
        std::lock_guard lock(m_mutex);
        if (!m_restartPending || m_clock.Now() < m_restartAt) {
            return;
        }
        m_restartPending = false;
    }
    SignalArrival();
}

// Ends restarts on time for hosts that do not ask for the unit's identity (a socket server).
void SimulatedUnit::RestartLoop() {
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        if (!m_restartPending) {
            m_restartChanged.wait(lock);
            continue;
        }
        lock.unlock();
        CompleteRestartIfDue();
        lock.lock();
        m_restartChanged.wait_for(lock, kRestartPoll);
    }
}

// ---------------------------------------------------------------------------------------------
// Inspection
// ---------------------------------------------------------------------------------------------

int SimulatedUnit::FramesReceived() const {
    std::lock_guard lock(m_mutex);
    return m_frames;
}

int SimulatedUnit::OutputReports() const {
    std::lock_guard lock(m_mutex);
    return m_outputReports;
}

int SimulatedUnit::InputRequests() const {
    std::lock_guard lock(m_mutex);
    return m_inputRequests;
}

std::vector<std::vector<std::uint8_t>> SimulatedUnit::Frames() const {
    std::lock_guard lock(m_mutex);
    return {m_frameLog.begin(), m_frameLog.end()};
}

std::vector<int> SimulatedUnit::Steps() const {
    std::lock_guard lock(m_mutex);
    return m_steps;
}

std::vector<std::uint8_t> SimulatedUnit::FirmwareData() const {
    std::lock_guard lock(m_mutex);
    return m_firmware;
}

std::vector<std::uint8_t> SimulatedUnit::ControllerData() const {
    std::lock_guard lock(m_mutex);
    return m_controller;
}

int SimulatedUnit::Restarts() const {
    std::lock_guard lock(m_mutex);
    return m_restarts;
}
