#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

#include "model/MessageSink.h"

// An event queue for a front end without a window system (dsptool, tests): any thread posts, the
// user-interface thread takes the events in order and hands them to the session.
class EventQueue final : public MessageSink {
public:
    void Post(PostedEvent event) override;

    // The oldest event, waiting at most wait for one.
    std::optional<PostedEvent> Take(std::chrono::milliseconds wait);
    bool Empty() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<PostedEvent> events_;
};
