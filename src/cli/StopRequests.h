#pragma once

#include <memory>
#include <string_view>

// A request from outside to end the program: Ctrl-C, a polite kill, the terminal going away.
enum class StopRequest { kNone, kInterrupt, kTerminate, kHangUp };

// While an object of this kind lives, such requests are caught instead of ending the process at
// once, so that a command can stop its work at a safe point and leave the unit as it found it.
// One implementation per platform: POSIX signals (SIGINT, SIGTERM, SIGHUP) now; on Windows a
// console control handler (Ctrl-C and Ctrl-Break, closing the console, log-off and shut-down).
// At most one lives at a time; create it before any thread that must not see the requests.
class StopRequests {
public:
    virtual ~StopRequests() = default;
    // The first request caught so far, kNone before. Safe from any thread.
    virtual StopRequest First() const = 0;
};

// Starts catching the requests; they are no longer caught once the object goes.
std::unique_ptr<StopRequests> CatchStopRequests();

// The exit status a shell expects of a program ended by the request (130, 143, 129), and the words
// that name it in a message.
int ExitStatusFor(StopRequest request);
std::string_view Describe(StopRequest request);
