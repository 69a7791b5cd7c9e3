#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "link/Clock.h"

// How long the link lets one request to the unit run: until the reply time-out of the cycle that
// makes it, or until the link is stopped. The worker sets the deadline at each cycle start,
// StopLink abandons from the user-interface thread, and a bounded device waits on it.
class HidRequestLimit {
public:
    // Real time a request is simply waited for before the wait moves to the link's clock: every
    // healthy request ends well within it, so it costs them nothing.
    static constexpr std::chrono::milliseconds kGrace{250};
    // The steps in which clock time passes while a request hangs beyond the grace.
    static constexpr std::chrono::milliseconds kStep{10};

    void SetDeadline(Clock::Duration deadline) { deadline_.store(deadline.count()); }
    Clock::Duration Deadline() const { return Clock::Duration(deadline_.load()); }

    // From any thread: a request waited for now, and every later one, is given up at once, until
    // Resume.
    void Abandon();
    void Resume();
    bool Abandoned() const { return abandoned_.load(); }

    // Waits until done() holds (true), or gives up (false): abandoned, or the deadline has passed
    // on clock. After the grace, the wait sleeps on clock, so a virtual clock moves on while a
    // request hangs just as real time does.
    bool Wait(Clock& clock, const std::function<bool()>& done);

    // Tells Wait to look at done() again (from the thread that finished the request).
    void Notify();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::atomic<Clock::Duration::rep> deadline_{0};
    std::atomic<bool> abandoned_{false};
};
