#pragma once

#include <functional>
#include <memory>

#include "model/MessageSink.h"

class QObject;

// Delivers events posted from any thread to a handler on the thread that created the sink (the UI
// thread), one at a time and in the order they were posted. Events still queued when the sink is
// destroyed are dropped. Destroy the sink only after every thread that posts to it has stopped.
class QtMessageSink : public MessageSink {
public:
    using Handler = std::function<void(const PostedEvent& event)>;

    explicit QtMessageSink(Handler handler);
    ~QtMessageSink() override;
    QtMessageSink(const QtMessageSink&) = delete;
    QtMessageSink& operator=(const QtMessageSink&) = delete;

    void Post(PostedEvent event) override;

private:
    std::unique_ptr<QObject> receiver_;
    Handler handler_;
};
