#pragma once

#include "link/UniqueFd.h"

// Wakes a thread that sleeps in poll(): its descriptor becomes readable once signalled and stays
// so until cleared.
class WakeSignal {
public:
    WakeSignal();

    bool Valid() const { return fd_.Valid(); }
    int Fd() const { return fd_.Get(); }
    void Signal();
    void Clear();

private:
    UniqueFd fd_;
};
