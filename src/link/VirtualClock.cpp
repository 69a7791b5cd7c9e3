/*
 * The shared virtual time. Each sleep first adds its duration to the atomic count, then spends
 * scaled real time or only yields.
 */
#include "link/VirtualClock.h"

#include <thread>

Clock::Duration VirtualClock::Now() const {
    return Duration(now_.load());
}

void VirtualClock::Sleep(Duration duration) {
    Advance(duration);
    if (realDivisor_ != 0 && duration > Duration::zero()) {
        std::this_thread::sleep_for(duration / realDivisor_);
    } else {
        std::this_thread::yield();
    }
}

bool VirtualClock::SleepUnless(Duration duration, const EndWait& ended) {
    // A pause that has already ended returns false without moving time.
    if (ended(Duration::zero())) {
        return false;
    }
    Advance(duration);
    if (realDivisor_ != 0 && duration > Duration::zero()) {
        // Real wait is duration / realDivisor_: 100 ms with divisor 10 waits 10 ms.
        return !ended(duration / realDivisor_);
    }
    std::this_thread::yield();
    return true;
}

void VirtualClock::Advance(Duration duration) {
    // Zero or negative durations leave the time as it is.
    if (duration > Duration::zero()) {
        now_.fetch_add(duration.count());
    }
}
