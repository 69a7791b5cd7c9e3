#pragma once

#include <signal.h>

#include <atomic>
#include <thread>

#include "cli/StopRequests.h"

// SIGINT, SIGTERM and SIGHUP, taken by a thread of its own with sigwait. The calling thread blocks
// them first and every thread it starts afterwards inherits the block, so no thread is
// interrupted in a system call and no handler runs at an awkward moment; the signals stay pending
// until the waiting thread takes them.
class PosixStopRequests final : public StopRequests {
public:
    PosixStopRequests();
    ~PosixStopRequests() override;
    PosixStopRequests(const PosixStopRequests&) = delete;
    PosixStopRequests& operator=(const PosixStopRequests&) = delete;

    StopRequest First() const override { return first_.load(); }

private:
    void Wait();

    sigset_t caught_{};
    sigset_t previousMask_{};
    std::atomic<StopRequest> first_{StopRequest::kNone};
    bool catching_ = false;  // false when every one of them is ignored
    std::atomic<bool> ending_{false};
    std::thread waiter_;
};
