/*
 * Keeps the open connections under one mutex, each with an id and a flag for a hang-up already
 * seen. Add and Remove change the list and then signal the wake outside the lock, so the watcher
 * that polls the copies Live hands out rebuilds its set.
 */
#include "link/VirtualHidOpenSet.h"

#include <algorithm>

std::uint64_t VirtualHidOpenSet::Add(std::shared_ptr<VirtualHidStream> stream) {
    std::uint64_t id = 0;
    {
        std::lock_guard lock(mutex_);
        // Ids start at 1 and only grow, so Remove with one device's id never drops another
        // device's entry.
        id = nextId_++;
        entries_.push_back({id, std::move(stream)});
    }
    wake_.Signal();
    return id;
}

void VirtualHidOpenSet::Remove(std::uint64_t id) {
    {
        std::lock_guard lock(mutex_);
        std::erase_if(entries_, [id](const Entry& entry) { return entry.id == id; });
    }
    wake_.Signal();
}

std::vector<std::shared_ptr<VirtualHidStream>> VirtualHidOpenSet::Live() const {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<VirtualHidStream>> live;
    for (const Entry& entry : entries_) {
        if (!entry.hungUp) {
            live.push_back(entry.stream);
        }
    }
    return live;
}

// Every entry holding this stream is marked; the pointer is only compared, never dereferenced.
void VirtualHidOpenSet::MarkHungUp(const VirtualHidStream* stream) {
    std::lock_guard lock(mutex_);
    for (Entry& entry : entries_) {
        if (entry.stream.get() == stream) {
            entry.hungUp = true;
        }
    }
}
