#pragma once

#include "model/PostedEvents.h"

// Where the model and the link worker report to the user interface. Posting never blocks and
// never touches a widget: the front end delivers each event later, on its own thread, in order.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void Post(PostedEvent event) = 0;
};
