#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "link/VirtualHidStream.h"
#include "link/WakeSignal.h"

// The connections the devices of one VirtualHidBus hold open, shared by the devices and the bus's
// watcher. The watcher polls the live ones for the unit hanging up; holding a stream while it
// polls keeps the descriptor from being closed and reused under it. Every change wakes it.
class VirtualHidOpenSet {
public:
    std::uint64_t Add(std::shared_ptr<VirtualHidStream> stream);
    void Remove(std::uint64_t id);

    // The connections whose hang-up has not been seen yet.
    std::vector<std::shared_ptr<VirtualHidStream>> Live() const;
    void MarkHungUp(const VirtualHidStream* stream);

    WakeSignal& Wake() { return wake_; }

private:
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<VirtualHidStream> stream;
        bool hungUp = false;
    };

    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
    WakeSignal wake_;
};
