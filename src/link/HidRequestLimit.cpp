/*
 * Bounds one request's wait: first on real time for up to the grace, then by checking done() in
 * clock-time steps until the cycle deadline passes or the link is abandoned.
 */
#include "link/HidRequestLimit.h"

#include <algorithm>

void HidRequestLimit::Abandon() {
    {
        std::lock_guard lock(mutex_);
        abandoned_.store(true);
    }
    changed_.notify_all();
}

void HidRequestLimit::Resume() {
    abandoned_.store(false);
}

void HidRequestLimit::Notify() {
    { std::lock_guard lock(mutex_); }
    changed_.notify_all();
}

bool HidRequestLimit::Wait(Clock& clock, const std::function<bool()>& done) {
    std::unique_lock lock(mutex_);
    const Clock::Duration left = std::max(Deadline() - clock.Now(), Clock::Duration{0});
    const auto grace = std::min<Clock::Duration>(kGrace, left);
    changed_.wait_for(lock, grace, [&] { return done() || abandoned_.load(); });
    for (;;) {
        if (done()) {
            return true;
        }
        if (abandoned_.load() || clock.Now() >= Deadline()) {
            return false;
        }
        lock.unlock();
        clock.Sleep(kStep);
        lock.lock();
    }
}
