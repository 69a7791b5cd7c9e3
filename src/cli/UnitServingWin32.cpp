/*
 * Windows serving: ignores every argument, makes no unit and returns kNoSocketBus at once.
 */
#include "cli/UnitServing.h"

ServeResult ServeUntilStopped(const std::function<std::shared_ptr<SimulatedUnit>()>&, const std::string&, bool,
                              const std::function<void()>&, const std::function<void(SimulatedUnit&)>&) {
    return ServeResult::kNoSocketBus;
}
