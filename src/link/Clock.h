#pragma once

#include <chrono>

// Where the link takes its time from. Production uses the steady clock; tests use a virtual clock
// so a three-second time-out costs nothing.
class Clock {
public:
    using Duration = std::chrono::nanoseconds;

    virtual ~Clock() = default;

    // Time since an arbitrary start; only differences mean something.
    virtual Duration Now() const = 0;

    virtual void Sleep(Duration duration) = 0;
};
