#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

#include "link/Clock.h"

namespace link_test {

// Time that moves only when the test moves it. Every pause blocks until the test has advanced the
// clock past its end, or, for a pause that can be ended, until it is ended; so a test can hold the
// link worker in any one of its pauses and see what stopping it there costs in clock time.
class HeldClock final : public Clock {
public:
    struct Pause {
        std::uint64_t serial;  // counts the pauses begun so far
        Duration length;
    };

    Duration Now() const override {
        std::lock_guard lock(mutex_);
        return now_;
    }
    void Sleep(Duration duration) override { Wait(duration, nullptr); }
    bool SleepUnless(Duration duration, const EndWait& ended) override { return Wait(duration, &ended); }

    // The pause a thread waits in, once one begun after pause number `after` is waited in (bounded
    // real wait); nothing when none came.
    std::optional<Pause> NextPause(std::uint64_t after,
                                   std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, limit, [&] { return waiting_ && serial_ > after; });
        if (!waiting_ || serial_ <= after) {
            return std::nullopt;
        }
        return Pause{serial_, length_};
    }

    // Moves the clock to the end of pause number `serial` if a thread still waits in it.
    void FinishPause(std::uint64_t serial) {
        {
            std::lock_guard lock(mutex_);
            if (waiting_ && serial_ == serial) {
                now_ = std::max(now_, end_);
            }
        }
        changed_.notify_all();
    }

private:
    static constexpr std::chrono::milliseconds kPoll{1};

    bool Wait(Duration duration, const EndWait* ended) {
        std::unique_lock lock(mutex_);
        end_ = now_ + std::max(duration, Duration::zero());
        length_ = duration;
        ++serial_;
        waiting_ = true;
        changed_.notify_all();
        bool whole = true;
        while (now_ < end_) {
            if (ended == nullptr) {
                changed_.wait_for(lock, kPoll);
                continue;
            }
            lock.unlock();
            const bool stop = (*ended)(kPoll);
            lock.lock();
            if (stop) {
                whole = false;
                break;
            }
        }
        waiting_ = false;
        changed_.notify_all();
        return whole;
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    Duration now_{};
    Duration end_{};
    Duration length_{};
    std::uint64_t serial_ = 0;
    bool waiting_ = false;
};

}  // namespace link_test
