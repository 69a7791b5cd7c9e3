#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "link/HidBus.h"

// Watches units come and go by listing the present ones at a fixed interval, for machines where
// nothing announces them (no udevd, as in many containers): a path not listed before is an
// arrival, a listed path that is gone a removal. Runs on a thread of its own.
class HidPresencePoller {
public:
    using Lister = std::function<std::vector<std::string>()>;

    HidPresencePoller(Lister list, std::chrono::milliseconds interval, HidNotify arrival, HidNotify removal);
    HidPresencePoller(const HidPresencePoller&) = delete;
    HidPresencePoller& operator=(const HidPresencePoller&) = delete;
    ~HidPresencePoller();

    // Takes the present paths as they are now (not reported) and starts looking.
    void Start();
    // Once it returns no callback runs any more.
    void Stop();

private:
    void Run();
    void Look();

    Lister list_;
    std::chrono::milliseconds interval_;
    HidNotify arrival_;
    HidNotify removal_;
    std::set<std::string> known_;

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};
