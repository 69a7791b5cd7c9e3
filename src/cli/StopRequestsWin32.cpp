#include <windows.h>

#include <atomic>

#include "cli/StopRequests.h"

namespace {

struct CaughtEvent {
    DWORD event;
    StopRequest request;
};
constexpr CaughtEvent kCaught[] = {
    {CTRL_C_EVENT, StopRequest::kInterrupt},        {CTRL_BREAK_EVENT, StopRequest::kInterrupt},
    {CTRL_CLOSE_EVENT, StopRequest::kHangUp},       {CTRL_LOGOFF_EVENT, StopRequest::kTerminate},
    {CTRL_SHUTDOWN_EVENT, StopRequest::kTerminate},
};

// The handler runs on a thread the system starts for it; it only notes the first request.
std::atomic<StopRequest> g_first{StopRequest::kNone};

BOOL WINAPI OnConsoleEvent(DWORD event) {
    for (const CaughtEvent& caught : kCaught) {
        if (caught.event == event) {
            StopRequest none = StopRequest::kNone;
            g_first.compare_exchange_strong(none, caught.request);
            return TRUE;
        }
    }
    return FALSE;
}

// Ctrl-C, Ctrl-Break, the console closing, log-off and shut-down, through a console control
// handler. Windows ends the process soon after the console closes whatever the handler answers;
// the others wait for the command to stop at a safe point.
class Win32StopRequests final : public StopRequests {
public:
    Win32StopRequests() {
        g_first = StopRequest::kNone;
        ::SetConsoleCtrlHandler(&OnConsoleEvent, TRUE);
    }
    ~Win32StopRequests() override { ::SetConsoleCtrlHandler(&OnConsoleEvent, FALSE); }
    Win32StopRequests(const Win32StopRequests&) = delete;
    Win32StopRequests& operator=(const Win32StopRequests&) = delete;

    StopRequest First() const override { return g_first.load(); }
};

}  // namespace

std::unique_ptr<StopRequests> CatchStopRequests() {
    return std::make_unique<Win32StopRequests>();
}
