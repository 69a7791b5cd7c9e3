#pragma once

#include <atomic>

// The link's state flags, shared by the user-interface thread and the link worker. Each is read
// and written on its own, atomically; a change takes effect at the worker's next report boundary.
struct LinkFlags {
    std::atomic<bool> deviceOpen{false};       // the device may be used; tested around every report
    std::atomic<bool> connected{false};        // a connection exists (the view's Connect state)
    std::atomic<bool> upgrade{false};          // a firmware update runs: upgrade cycles
    std::atomic<bool> linkStopped{false};      // a data reply came without payload: normal cycles idle
    std::atomic<bool> upgradeFinished{false};  // the main unit confirmed its update: no more upgrade cycles
    std::atomic<bool> upgradeFailed{false};    // the unit refused a step: no more upgrade cycles
    std::atomic<int> currentStep{0};           // step code of the packet of the running upgrade cycle
    std::atomic<int> lastStep{0};              // the same, kept for the device-removal rule
    std::atomic<bool> mainUnitLoaded{false};   // the update file is main-unit firmware (0xE3 rule)
};
