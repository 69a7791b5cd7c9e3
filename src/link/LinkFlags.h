#pragma once

#include <atomic>

// The link's state flags, shared by the user-interface thread and the link worker. Each is read
// and written on its own, atomically; a change takes effect at the worker's next report boundary.
struct LinkFlags {
    std::atomic<int> deviceOpen{0};       // the device may be used; tested around every report
    std::atomic<int> connected{0};        // a connection exists (the view's Connect state)
    std::atomic<int> upgrade{0};          // a firmware update runs: upgrade cycles
    std::atomic<int> linkStopped{0};      // a data reply came without payload: normal cycles idle
    std::atomic<int> upgradeFinished{0};  // the main unit confirmed its update: no more upgrade cycles
    std::atomic<int> upgradeFailed{0};    // the unit refused a step: no more upgrade cycles
    std::atomic<int> currentStep{0};      // step code of the packet of the running upgrade cycle
    std::atomic<int> lastStep{0};         // the same, kept for the device-removal rule
    std::atomic<int> mainUnitLoaded{0};   // the update file is main-unit firmware (0xE3 rule)
};
