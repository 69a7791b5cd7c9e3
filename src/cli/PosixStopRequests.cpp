// POSIX systems only; Windows builds catch the requests with a console control handler instead.
#if !defined(_WIN32)

#include "cli/PosixStopRequests.h"

#include <pthread.h>

namespace {

struct CaughtSignal {
    int signal;
    StopRequest request;
};
constexpr CaughtSignal kCaught[] = {
    {SIGINT, StopRequest::kInterrupt},
    {SIGTERM, StopRequest::kTerminate},
    {SIGHUP, StopRequest::kHangUp},
};

}  // namespace

PosixStopRequests::PosixStopRequests() {
    sigemptyset(&caught_);
    for (const CaughtSignal& caught : kCaught) {
        // One the user chose to ignore (nohup) stays ignored.
        struct sigaction current {};
        if (sigaction(caught.signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) {
            continue;
        }
        sigaddset(&caught_, caught.signal);
        catching_ = true;
    }
    pthread_sigmask(SIG_BLOCK, &caught_, &previousMask_);
    if (catching_) {
        waiter_ = std::thread([this] { Wait(); });
    }
}

PosixStopRequests::~PosixStopRequests() {
    if (!catching_) {
        pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
        return;
    }
    ending_.store(true);
    // A signal aimed at the waiting thread alone wakes it; it is not taken as a request. SIGTERM
    // is in the set unless it is ignored, and then SIGINT or SIGHUP is.
    for (const CaughtSignal& caught : kCaught) {
        if (sigismember(&caught_, caught.signal) == 1) {
            pthread_kill(waiter_.native_handle(), caught.signal);
            break;
        }
    }
    waiter_.join();
    pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}

void PosixStopRequests::Wait() {
    for (;;) {
        int received = 0;
        if (sigwait(&caught_, &received) != 0 || ending_.load()) {
            return;
        }
        for (const CaughtSignal& caught : kCaught) {
            if (caught.signal == received) {
                StopRequest none = StopRequest::kNone;
                first_.compare_exchange_strong(none, caught.request);
            }
        }
    }
}

std::unique_ptr<StopRequests> CatchStopRequests() {
    return std::make_unique<PosixStopRequests>();
}

#endif  // !_WIN32
