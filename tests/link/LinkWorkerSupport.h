#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <variant>
#include <vector>

#include "link/Clock.h"
#include "link/KTVCommand.h"
#include "model/CommandFrame.h"
#include "model/DeviceImage.h"
#include "model/MessageSink.h"
#include "model/SendData.h"

namespace link_test {

using Bytes = std::vector<std::uint8_t>;

// Records every posted event with the clock time it was posted at, from any thread. A hook runs
// on the posting thread, as a view's handler would decide what to do next.
class TestSink : public MessageSink {
public:
    explicit TestSink(const Clock* clock = nullptr) : clock_(clock) {}

    void Post(PostedEvent event) override {
        std::function<void(const PostedEvent&)> hook;
        {
            std::lock_guard lock(mutex_);
            events_.push_back(event);
            times_.push_back(clock_ ? clock_->Now() : Clock::Duration{});
            hook = hook_;
        }
        changed_.notify_all();
        if (hook) {
            hook(event);
        }
    }

    void SetHook(std::function<void(const PostedEvent&)> hook) {
        std::lock_guard lock(mutex_);
        hook_ = std::move(hook);
    }

    // Waits (real time, bounded) until an event of type E has been posted count times.
    template <typename E>
    bool WaitFor(int count = 1, std::chrono::milliseconds limit = std::chrono::milliseconds(20000)) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return CountLocked<E>() >= count; });
    }

    template <typename E>
    int Count() const {
        std::lock_guard lock(mutex_);
        return CountLocked<E>();
    }

    std::vector<PostedEvent> Events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }

    // The events of type E in posting order.
    template <typename E>
    std::vector<E> Of() const {
        std::lock_guard lock(mutex_);
        std::vector<E> found;
        for (const PostedEvent& event : events_) {
            if (const E* e = std::get_if<E>(&event)) {
                found.push_back(*e);
            }
        }
        return found;
    }

    // The clock times the events of type E were posted at.
    template <typename E>
    std::vector<Clock::Duration> TimesOf() const {
        std::lock_guard lock(mutex_);
        std::vector<Clock::Duration> found;
        for (std::size_t i = 0; i < events_.size(); ++i) {
            if (std::holds_alternative<E>(events_[i])) {
                found.push_back(times_[i]);
            }
        }
        return found;
    }

    void Clear() {
        std::lock_guard lock(mutex_);
        events_.clear();
        times_.clear();
    }

private:
    template <typename E>
    int CountLocked() const {
        return static_cast<int>(std::count_if(events_.begin(), events_.end(), [](const PostedEvent& event) {
            return std::holds_alternative<E>(event);
        }));
    }

    const Clock* clock_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<PostedEvent> events_;
    std::vector<Clock::Duration> times_;
    std::function<void(const PostedEvent&)> hook_;
};

// A reply frame as the unit sends it, from the sync bytes to the end byte. checkDelta spoils the
// check byte.
inline Bytes ReplyFrame(int kind, int slot, int blockType, int channel, int marker, const Bytes& payload,
                        int checkDelta = 0) {
    Bytes frame = {0xA2,
                   0xA2,
                   0xA2,
                   0xA3,
                   static_cast<std::uint8_t>(kind),
                   1,
                   static_cast<std::uint8_t>(slot),
                   static_cast<std::uint8_t>(blockType),
                   static_cast<std::uint8_t>(channel),
                   static_cast<std::uint8_t>(marker),
                   0,
                   0,
                   static_cast<std::uint8_t>(payload.size() & 0xFF),
                   static_cast<std::uint8_t>(payload.size() >> 8)};
    frame.insert(frame.end(), payload.begin(), payload.end());
    std::uint8_t check = 0;
    for (std::size_t i = 4; i < frame.size(); ++i) {
        check ^= frame[i];
    }
    frame.push_back(static_cast<std::uint8_t>(check + checkDelta));
    frame.push_back(0xAA);
    return frame;
}

inline Bytes Acknowledge() {
    return ReplyFrame(KTVCommand::kReplyAcknowledge, 0, kBlockOutput, 0, 0, {});
}

// A firmware update packet as the block senders build it.
inline SendData StepPacket(int step, const Bytes& payload = Bytes(16, 0)) {
    Bytes frame = {0xA2,
                   0xA2,
                   0xA2,
                   0xA3,
                   kClassWrite,
                   1,
                   0,
                   kBlockSystem,
                   static_cast<std::uint8_t>(step),
                   0,
                   0,
                   0,
                   static_cast<std::uint8_t>(payload.size() & 0xFF),
                   static_cast<std::uint8_t>(payload.size() >> 8)};
    frame.insert(frame.end(), payload.begin(), payload.end());
    frame.resize(frame.size() + 2);
    FinishFrame(frame);
    SendData packet(std::move(frame));
    packet.m_nStepCode = step;
    packet.m_nProgressIndex = 1;
    return packet;
}

// The connection's read-back: identity request, then the system items, slot names and the eight
// output blocks, the last one ending the sequence.
inline std::vector<SendData> ReadBackSequence() {
    std::vector<SendData> packets;
    packets.push_back(BuildSystemRead(kSysIdentity, 0));
    int index = 0;
    for (int code : {kSysMaster, kSysAuxLevels, kSysSpeakerTypes, kSysSourceVolume}) {
        packets.push_back(BuildSystemRead(code, 0));
        packets.back().m_nProgressIndex = index++;
    }
    for (int slot = 1; slot <= 6; ++slot) {
        packets.push_back(BuildSystemRead(kSysSlotName, slot));
        packets.back().m_nProgressIndex = index++;
    }
    for (int channel = 0; channel < kImageOutputs; ++channel) {
        packets.push_back(BuildBlockRead(0, kBlockOutput, channel, false));
        packets.back().m_nProgressIndex = index;
        if (channel == kImageOutputs - 1) {
            packets.back().m_bEndsSequenceA = true;
        } else {
            ++index;
        }
    }
    return packets;
}

}  // namespace link_test
