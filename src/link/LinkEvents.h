#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

// The link worker's three manual-reset events. Listed by priority: when several are signalled, a
// wait reports the first of them, so end beats upgrade beats normal.
enum class LinkEvent { EndEvent, UpgradeCycleEvent, NormalCycleEvent };

class LinkEvents {
public:
    // An event stays signalled until it is reset.
    void Set(LinkEvent event);
    void Reset(LinkEvent event);
    void ResetAll();
    bool IsSet(LinkEvent event) const;

    // The highest-priority signalled event, waiting at most timeout for one; nullopt on time-out.
    // Nothing is reset by waiting.
    std::optional<LinkEvent> Wait(std::chrono::milliseconds timeout);
    // Waits at most timeout for this one event; true once it is signalled.
    bool WaitFor(LinkEvent event, std::chrono::nanoseconds timeout);

private:
    std::optional<LinkEvent> FirstSignalled() const;

    static constexpr std::size_t kEventCount = 3;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::array<bool, kEventCount> signalled_{};
};
