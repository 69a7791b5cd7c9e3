/*
 * Turns SIGTERM, SIGINT and SIGHUP into calls of onRequest on the thread that built the object
 * through a pipe. The handler writes the signal's number as one byte into the pipe, and a
 * QSocketNotifier on the read end wakes the event loop, which drains the pipe. The constructor
 * opens the pipe, hooks the notifier and publishes the write end before it installs the handlers.
 * The destructor restores the earlier handlers before it clears g_writeFd and closes the pipe.
 */
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <utility>

#include "platform/EndRequests.h"

namespace {

constexpr std::array kCaught = {SIGTERM, SIGINT, SIGHUP};

// The handler may do almost nothing: it writes the signal's number into a pipe whose other end the
// event loop watches.
volatile sig_atomic_t g_writeFd = -1;

// Only async-signal-safe work happens here. errno is restored so the interrupted code never sees a
// value left by the write; if the non-blocking pipe is full, the byte is lost.
void OnSignal(int number) {
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(number);
    if (g_writeFd >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(g_writeFd, &byte, 1);
    }
    errno = savedErrno;
}

}  // namespace

struct EndRequests::Catcher {
    std::function<void(int)> onRequest;
    std::array<int, 2> pipe{-1, -1};
    std::array<struct sigaction, kCaught.size()> previous{};
    std::array<bool, kCaught.size()> installed{};
    std::unique_ptr<QSocketNotifier> notifier;
};

EndRequests::EndRequests(std::function<void(int request)> onRequest) : catcher_(std::make_unique<Catcher>()) {
    Catcher& c = *catcher_;
    c.onRequest = std::move(onRequest);
    if (::pipe2(c.pipe.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        c.pipe = {-1, -1};
        return;  // the program still runs; it just cannot end tidily on a signal
    }
    c.notifier = std::make_unique<QSocketNotifier>(c.pipe[0], QSocketNotifier::Read);
    QObject::connect(c.notifier.get(), &QSocketNotifier::activated, c.notifier.get(), [&c] {
        unsigned char byte = 0;
        // The read end is non-blocking, so the loop ends once the pipe is empty, and each queued
        // byte gives one call.
        while (::read(c.pipe[0], &byte, 1) == 1) {
            if (c.onRequest) {
                c.onRequest(byte);
            }
        }
    });
    // Published before any handler is installed, so a signal arriving at once already finds the
    // pipe.
    g_writeFd = c.pipe[1];
    for (std::size_t i = 0; i < kCaught.size(); ++i) {
        struct sigaction current {};
        // A signal the program was started to ignore (nohup) stays ignored.
        if (::sigaction(kCaught[i], nullptr, &current) == 0 && current.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction wanted {};
        wanted.sa_handler = OnSignal;
        sigemptyset(&wanted.sa_mask);
        // SA_RESTART lets system calls interrupted by the signal resume instead of failing with
        // EINTR.
        wanted.sa_flags = SA_RESTART;
        c.installed[i] = ::sigaction(kCaught[i], &wanted, &c.previous[i]) == 0;
    }
}

EndRequests::~EndRequests() {
    Catcher& c = *catcher_;
    for (std::size_t i = 0; i < kCaught.size(); ++i) {
        if (c.installed[i]) {
            ::sigaction(kCaught[i], &c.previous[i], nullptr);
        }
    }
    // Cleared only after the earlier handlers are back, so OnSignal no longer runs when the
    // descriptor is closed.
    g_writeFd = -1;
    c.notifier.reset();
    for (const int fd : c.pipe) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}
