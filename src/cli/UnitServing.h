#pragma once

#include <functional>
#include <memory>
#include <string>

class SimulatedUnit;

enum class ServeResult { kServed, kCannotListen, kNoSocketBus };

// Serves a simulated unit (made by makeUnit) on the socket at path until the process is asked to
// stop (newPathOnReturn: each return of the unit comes under a new socket path, as a unit back on
// another USB port would); listening is called once the socket takes connections, dump at each request to write the
// unit's settings out (SIGUSR1). One implementation per platform: POSIX signals and the socket
// server; Windows builds have no socket bus and serve nothing.
ServeResult ServeUntilStopped(const std::function<std::shared_ptr<SimulatedUnit>()>& makeUnit,
                              const std::string& path, bool newPathOnReturn,
                              const std::function<void()>& listening,
                              const std::function<void(SimulatedUnit&)>& dump);
