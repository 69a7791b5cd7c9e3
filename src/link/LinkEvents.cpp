/*
 * Keeps one latched flag per LinkEvent under one mutex. Set raises a flag and wakes every waiter;
 * Reset and ResetAll clear flags without waking anyone. A flag stays raised until it is reset,
 * because waiting never clears it.
 */
#include "link/LinkEvents.h"

namespace {
std::size_t IndexOf(LinkEvent event) {
    return static_cast<std::size_t>(event);
}
}  // namespace

void LinkEvents::Set(LinkEvent event) {
    {
        std::lock_guard lock(mutex_);
        signalled_[IndexOf(event)] = true;
    }
    changed_.notify_all();
}

void LinkEvents::Reset(LinkEvent event) {
    std::lock_guard lock(mutex_);
    signalled_[IndexOf(event)] = false;
}

void LinkEvents::ResetAll() {
    std::lock_guard lock(mutex_);
    signalled_.fill(false);
}

bool LinkEvents::IsSet(LinkEvent event) const {
    std::lock_guard lock(mutex_);
    return signalled_[IndexOf(event)];
}

std::optional<LinkEvent> LinkEvents::Wait(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // Returns the lowest-numbered raised event, or nullopt on timeout. The event is not cleared,
    // so the caller must Reset it or receive it again.
    changed_.wait_for(lock, timeout, [this] { return FirstSignalled().has_value(); });
    return FirstSignalled();
}

bool LinkEvents::WaitFor(LinkEvent event, std::chrono::nanoseconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return signalled_[IndexOf(event)]; });
}

// Called with mutex_ held.
std::optional<LinkEvent> LinkEvents::FirstSignalled() const {
    for (std::size_t i = 0; i < kEventCount; ++i) {
        if (signalled_[i]) {
            return static_cast<LinkEvent>(i);
        }
    }
    return std::nullopt;
}
