#pragma once

#include <functional>
#include <memory>

// The system asking the window program to end: SIGTERM, SIGINT and SIGHUP on POSIX (on Windows the
// console's control events and the session ending). Each request is handed to onRequest on the
// user-interface thread, from its event loop, so the program ends as if its window were closed:
// the link stops and the claim on the unit is let go, instead of dying with the claim recorded.
// One implementation per platform; at most one object lives at a time.
class EndRequests {
public:
    // request: the signal's number.
    explicit EndRequests(std::function<void(int request)> onRequest);
    ~EndRequests();
    EndRequests(const EndRequests&) = delete;
    EndRequests& operator=(const EndRequests&) = delete;

    // The exit status a shell expects of a program ended by the request (143 for SIGTERM).
    static int ExitStatusFor(int request);

private:
    struct Catcher;
    std::unique_ptr<Catcher> catcher_;
};
