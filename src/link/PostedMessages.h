#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

#include "model/MessageSink.h"

// A message queue for a front end without a window system (dsptool, tests): any thread posts, the
// user-interface thread takes the messages in order and hands them to the session.
class PostedMessages final : public MessageSink {
public:
    struct Message {
        unsigned id = 0;
        std::uintptr_t wParam = 0;
        std::intptr_t lParam = 0;
    };

    void Post(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override;

    // The oldest message, waiting at most wait for one.
    std::optional<Message> Take(std::chrono::milliseconds wait);
    bool Empty() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_posted;
    std::deque<Message> m_messages;
};
