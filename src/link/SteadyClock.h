/*
 * The real-time Clock: time and sleeps come from the operating system.
 */
#pragma once

#include "link/Clock.h"

class SteadyClock final : public Clock {
public:
    Duration Now() const override;
    void Sleep(Duration duration) override;
    bool SleepUnless(Duration duration, const EndWait& ended) override;
};
