/*
 * Keeps at most one callback per filter, keyed by the filter's address, and calls it when a drag
 * reports a new value.
 */
#include "graph/FilterFollowers.h"

void FilterFollowers::Follow(const CFilter& filter, Follower follower) {
    if (follower) {
        followers_[&filter] = std::move(follower);
    } else {
        followers_.erase(&filter);
    }
}

void FilterFollowers::Tell(const CFilter& filter, int value) const {
    const auto it = followers_.find(&filter);
    if (it != followers_.end()) {
        const Follower follower = it->second;  // a follower may change the registrations
        follower(value);
    }
}
