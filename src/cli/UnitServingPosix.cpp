#include <pthread.h>
#include <signal.h>

#include "cli/UnitServing.h"
#include "sim/SimulatedUnit.h"
#include "sim/VirtualHidServer.h"

ServeResult ServeUntilStopped(const std::function<std::shared_ptr<SimulatedUnit>()>& makeUnit,
                              const std::string& path, bool newPathOnReturn,
                              const std::function<void()>& listening,
                              const std::function<void(SimulatedUnit&)>& dump) {
    // SIGINT, SIGTERM and SIGUSR1 are taken by sigwait below, in this thread only: block them
    // before any thread starts, so every thread inherits the block.
    sigset_t waited;
    sigemptyset(&waited);
    sigaddset(&waited, SIGINT);
    sigaddset(&waited, SIGTERM);
    sigaddset(&waited, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &waited, nullptr);

    const std::shared_ptr<SimulatedUnit> unit = makeUnit();
    VirtualHidServer server(unit);
    server.SetNewPathOnReturn(newPathOnReturn);
    if (!server.Listen(path)) {
        return ServeResult::kCannotListen;
    }
    listening();
    int received = 0;
    while (sigwait(&waited, &received) == 0 && received == SIGUSR1) {
        dump(*unit);
    }
    server.Stop();
    return ServeResult::kServed;
}
