#pragma once

#include "link/UniqueFd.h"

// Wakes a thread that sleeps in poll(): its descriptor becomes readable once signalled and stays
// so until cleared. A pipe, so that it works on every POSIX system.
class WakeSignal {
public:
    WakeSignal();

    bool Valid() const { return read_.Valid() && write_.Valid(); }
    int Fd() const { return read_.Get(); }
    void Signal();
    void Clear();

private:
    UniqueFd read_;
    UniqueFd write_;
};
