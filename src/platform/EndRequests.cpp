#include "platform/EndRequests.h"

// The catching itself is in the platform's own file (EndRequestsPosix.cpp).

int EndRequests::ExitStatusFor(int request) {
    constexpr int kRequestExitBase = 128;  // as shells report a program a signal ended
    return kRequestExitBase + request;
}
