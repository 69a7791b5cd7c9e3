#pragma once

#include <cstdint>

// Where the model and the link worker report to the user interface. Posting never blocks and
// never touches a widget: the front end delivers each message later, on its own thread, in order.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void Post(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) = 0;
};
