#pragma once

#include <atomic>
#include <cstdint>

#include "link/Clock.h"

// Time that moves only when someone sleeps or advances it. Sleeping adds its duration to the
// shared time at once (every thread sees it) and, when a real divisor is given, also waits
// duration / divisor of real time so other threads get to run at proportionate speed. A pause
// that is ended before it starts adds nothing.
// Thread-safe.
class VirtualClock final : public Clock {
public:
    // realDivisor 0: sleeps cost no real time (only a yield).
    explicit VirtualClock(std::uint32_t realDivisor = 0) : realDivisor_(realDivisor) {}

    Duration Now() const override;
    void Sleep(Duration duration) override;
    bool SleepUnless(Duration duration, const EndWait& ended) override;

    void Advance(Duration duration);

private:
    std::atomic<Duration::rep> now_{0};
    std::uint32_t realDivisor_;
};
