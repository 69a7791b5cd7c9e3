#pragma once

#include <stdlib.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "link/HidBus.h"
#include "link/HidEndpoint.h"
#include "support/TestEnvironment.h"

namespace link_test {

// A private folder for sockets, removed afterwards. Short, so socket paths fit.
class TempDir {
public:
    TempDir() : path_(test_environment::FreshFolder("dsplink")) {}
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Waits, bounded, for a condition another thread brings about.
template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// A report whose data bytes all differ from those made with another seed.
inline HidReport Pattern(std::uint8_t seed) {
    HidReport report{};
    for (std::size_t i = 1; i < report.size(); ++i) {
        report[i] = static_cast<std::uint8_t>(seed * 31 + i * 7);
    }
    return report;
}

// Answers every input-report request with the last output report it received (all zeros before
// the first). Can be told to stay silent or to answer the next request late.
class EchoEndpoint : public HidEndpoint {
public:
    explicit EchoEndpoint(HidIdentity identity = kUnitIdentity) : identity_(identity) {}

    HidIdentity Identity() const override {
        std::lock_guard lock(mutex_);
        return identity_;
    }

    void OnOutputReport(HidReportView report) override {
        std::lock_guard lock(mutex_);
        outputs_.emplace_back();
        std::copy(report.begin(), report.end(), outputs_.back().begin());
    }

    bool OnInputReportRequest(HidReportBuffer report) override {
        std::chrono::milliseconds delay{0};
        {
            std::lock_guard lock(mutex_);
            ++requests_;
            if (silent_) {
                return false;
            }
            const HidReport answer = outputs_.empty() ? HidReport{} : outputs_.back();
            std::copy(answer.begin(), answer.end(), report.begin());
            delay = std::exchange(nextDelay_, std::chrono::milliseconds{0});
        }
        std::this_thread::sleep_for(delay);
        return true;
    }

    void SetIdentity(HidIdentity identity) {
        std::lock_guard lock(mutex_);
        identity_ = identity;
    }
    void SetSilent(bool silent) {
        std::lock_guard lock(mutex_);
        silent_ = silent;
    }
    void DelayNextAnswer(std::chrono::milliseconds delay) {
        std::lock_guard lock(mutex_);
        nextDelay_ = delay;
    }
    std::vector<HidReport> Outputs() const {
        std::lock_guard lock(mutex_);
        return outputs_;
    }
    int Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    mutable std::mutex mutex_;
    HidIdentity identity_;
    std::vector<HidReport> outputs_;
    bool silent_ = false;
    std::chrono::milliseconds nextDelay_{0};
    int requests_ = 0;
};

// Collects a bus's arrival and removal reports from whatever thread they come on.
class Notifications {
public:
    struct Event {
        bool arrival;
        std::string path;
        bool operator==(const Event&) const = default;
        friend std::ostream& operator<<(std::ostream& out, const Event& event) {
            return out << (event.arrival ? "arrival " : "removal ") << event.path;
        }
    };

    HidNotify Arrival() {
        return [this](const std::string& path) { Add({true, path}); };
    }
    HidNotify Removal() {
        return [this](const std::string& path) { Add({false, path}); };
    }

    // The events so far, once there are at least count of them (bounded wait).
    std::vector<Event> WaitFor(std::size_t count,
                               std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, limit, [&] { return events_.size() >= count; });
        return events_;
    }

    std::vector<Event> Events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }

private:
    void Add(Event event) {
        {
            std::lock_guard lock(mutex_);
            events_.push_back(std::move(event));
        }
        changed_.notify_all();
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Event> events_;
};

}  // namespace link_test
