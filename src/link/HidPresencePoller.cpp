/*
 * Turns periodic listings of present paths into arrival and removal callbacks. Start takes the
 * current listing as known without reporting it and starts the thread. At each interval the thread
 * runs Look, which compares a fresh listing with the known set and then replaces that set. Stop
 * sets the flag under the mutex and wakes the thread.
 */
#include "link/HidPresencePoller.h"

#include <string>

#include "model/Log.h"

HidPresencePoller::HidPresencePoller(Lister list, std::chrono::milliseconds interval, HidNotify arrival,
                                     HidNotify removal)
    : list_(std::move(list)),
      interval_(interval),
      arrival_(std::move(arrival)),
      removal_(std::move(removal)) {}

HidPresencePoller::~HidPresencePoller() {
    Stop();
}

void HidPresencePoller::Start() {
    if (thread_.joinable()) {
        return;
    }
    const std::vector<std::string> present = list_();
    known_ = std::set<std::string>(present.begin(), present.end());
    stop_ = false;
    thread_ = std::thread([this] { Run(); });
}

void HidPresencePoller::Stop() {
    if (!thread_.joinable()) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    // Joining from the thread itself would throw, so the thread is detached and the callback can
    // return.
    if (thread_.get_id() == std::this_thread::get_id()) {
        thread_.detach();  // called from a callback against the rules: do not deadlock on ourselves
        return;
    }
    thread_.join();
}

void HidPresencePoller::Run() {
    std::unique_lock lock(mutex_);
    // This returns true only once stop_ is set, so each time-out runs one Look; the mutex is
    // released during Look so that Stop can set the flag meanwhile.
    while (!wake_.wait_for(lock, interval_, [this] { return stop_; })) {
        lock.unlock();
        Look();
        lock.lock();
    }
}

void HidPresencePoller::Look() {
    const std::vector<std::string> listed = list_();
    const std::set<std::string> present(listed.begin(), listed.end());
    for (const std::string& path : known_) {
        if (!present.contains(path)) {
            LogInfo(kLogHid, path + " is gone");
            if (removal_) {
                removal_(path);
            }
        }
    }
    // Arrivals in the order the system lists them.
    for (const std::string& path : listed) {
        if (!known_.contains(path)) {
            LogInfo(kLogHid, path + " has arrived");
            if (arrival_) {
                arrival_(path);
            }
        }
    }
    // Within one look, removals are reported before arrivals.
    known_ = present;
}
