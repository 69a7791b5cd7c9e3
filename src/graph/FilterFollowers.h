#pragma once

#include <functional>
#include <unordered_map>

class CFilter;

// The controls that follow a filter while its handle is dragged on the response graph: a band's
// fader is told the band's gain code, a crossover's control its new frequency. The graph tells
// them; a panel registers its controls here, so the records carry no user-interface callback.
class FilterFollowers {
public:
    using Follower = std::function<void(int value)>;

    // Registers the filter's follower; an empty one removes it.
    void Follow(const CFilter& filter, Follower follower);
    // Hands the filter's follower a value, when there is one.
    void Tell(const CFilter& filter, int value) const;

private:
    std::unordered_map<const CFilter*, Follower> followers_;
};
