#pragma once

#include <chrono>
#include <functional>

// Where the link takes its time from. Production uses the steady clock; tests use a virtual clock
// so a three-second time-out costs nothing.
class Clock {
public:
    using Duration = std::chrono::nanoseconds;

    virtual ~Clock() = default;

    // Time since an arbitrary start; only differences mean something.
    virtual Duration Now() const = 0;

    virtual void Sleep(Duration duration) = 0;

    // Waits at most the given real time for whatever may cut a pause short, and tells whether it
    // has come.
    using EndWait = std::function<bool(Duration realTime)>;

    // Pauses like Sleep, unless ended() reports the end first (also before any time has passed).
    // True when the whole pause passed, false when it was cut short.
    virtual bool SleepUnless(Duration duration, const EndWait& ended) = 0;
};
