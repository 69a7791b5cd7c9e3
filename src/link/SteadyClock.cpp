/*
 * A Clock on the system's steady clock: Now counts from its epoch, Sleep blocks the thread, and
 * SleepUnless hands the whole wait to ended.
 */
#include "link/SteadyClock.h"

#include <algorithm>
#include <thread>

Clock::Duration SteadyClock::Now() const {
    return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now().time_since_epoch());
}

void SteadyClock::Sleep(Duration duration) {
    if (duration > Duration::zero()) {
        std::this_thread::sleep_for(duration);
    }
}

bool SteadyClock::SleepUnless(Duration duration, const EndWait& ended) {
    // A negative duration becomes a zero wait; the result is true only when ended returns false.
    return !ended(std::max(duration, Duration::zero()));
}
