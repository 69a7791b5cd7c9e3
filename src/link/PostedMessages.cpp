/*
 * A thread-safe FIFO of window-style messages: Post appends a message and wakes one waiting taker,
 * and Take removes the oldest.
 */
#include "link/PostedMessages.h"

void PostedMessages::Post(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    {
        std::lock_guard lock(m_mutex);
        m_messages.push_back({message, wParam, lParam});
    }
    // Notified after the lock is released, so the woken taker does not block on it at once.
    m_posted.notify_one();
}

std::optional<PostedMessages::Message> PostedMessages::Take(std::chrono::milliseconds wait) {
    std::unique_lock lock(m_mutex);
    // The predicate covers spurious wake-ups and messages posted before the wait began.
    if (!m_posted.wait_for(lock, wait, [this] { return !m_messages.empty(); })) {
        return std::nullopt;
    }
    const Message message = m_messages.front();
    m_messages.pop_front();
    return message;
}

bool PostedMessages::Empty() const {
    std::lock_guard lock(m_mutex);
    return m_messages.empty();
}
