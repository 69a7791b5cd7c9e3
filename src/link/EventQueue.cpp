/*
 * Posts append under the mutex and wake one waiter; Take waits up to its time for an event and
 * returns the oldest, keeping posting order.
 */
#include "link/EventQueue.h"

void EventQueue::Post(PostedEvent event) {
    {
        std::lock_guard lock(mutex_);
        events_.push_back(event);
    }
    posted_.notify_one();
}

std::optional<PostedEvent> EventQueue::Take(std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_);
    if (!posted_.wait_for(lock, wait, [this] { return !events_.empty(); })) {
        // Nothing was posted before the wait ran out.
        return std::nullopt;
    }
    PostedEvent event = events_.front();
    events_.pop_front();
    return event;
}

bool EventQueue::Empty() const {
    std::lock_guard lock(mutex_);
    return events_.empty();
}
