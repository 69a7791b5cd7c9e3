/*
 * Runs a blocking HID device on one worker thread, so the caller can give up on a transfer without
 * waiting for the kernel. The caller and Serve share one Shared block, held by shared_ptr on both
 * sides, so it outlives this object when the thread is detached. Request stores the kind and
 * report under the mutex and wakes the worker. The worker runs the transfer unlocked, then writes
 * back the result, error and output path, clears pending, sets done and notifies the limit.
 * Request copies the result out only if done came within the limit. Only one request can be
 * pending at a time.
 */
#include "link/BoundedHidDevice.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "link/HidRequestLimit.h"
#include "model/Log.h"

struct BoundedHidDevice::Shared {
    std::mutex mutex;
    std::condition_variable work;
    std::unique_ptr<HidDevice> device;
    std::shared_ptr<HidRequestLimit> limit;
    Kind pending = Kind::kNone;  // a request handed over and not yet given back by the system
    HidReport report{};
    bool result = false;
    std::string error;
    std::string outputPath;
    // This flag is atomic because the limit's Wait predicate reads it without taking the mutex.
    std::atomic<bool> done{false};
    bool stop = false;
};

BoundedHidDevice::BoundedHidDevice(std::unique_ptr<HidDevice> device, Clock& clock,
                                   std::shared_ptr<HidRequestLimit> limit)
    : shared_(std::make_shared<Shared>()), clock_(clock), limit_(std::move(limit)) {
    // The output path is copied before the device is moved, so OutputPath can answer without
    // touching the device.
    shared_->outputPath = device->OutputPath();
    shared_->device = std::move(device);
    shared_->limit = limit_;
    // std::thread copies its arguments, so Serve's reference binds to the thread's own copy of the
    // shared_ptr, which keeps Shared alive after a detach.
    thread_ = std::thread(&BoundedHidDevice::Serve, shared_);
}

BoundedHidDevice::~BoundedHidDevice() {
    bool hanging = false;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stop = true;
        hanging = shared_->pending != Kind::kNone;
    }
    shared_->work.notify_one();
    if (hanging) {
        LogWarning(kLogHid, "closing while a request to the unit still hangs; the system closes it later");
        // Joining here would block until the kernel gives back the stalled request. The detached
        // thread finishes that request alone and then closes the device.
        thread_.detach();
    } else {
        thread_.join();
    }
}

void BoundedHidDevice::Serve(const std::shared_ptr<Shared>& shared) {
    std::unique_lock lock(shared->mutex);
    for (;;) {
        shared->work.wait(lock, [&] { return shared->stop || shared->pending != Kind::kNone; });
        // Waking with nothing pending means stop was set. A request already pending is still
        // served after stop.
        if (shared->pending == Kind::kNone) {
            break;  // stopped with nothing to do
        }
        const Kind kind = shared->pending;
        HidReport report = shared->report;
        lock.unlock();
        const bool result = kind == Kind::kOutput ? shared->device->SetOutputReport(report)
                                                  : shared->device->GetInputReport(report);
        std::string error = result ? std::string() : shared->device->LastError();
        std::string outputPath = shared->device->OutputPath();
        lock.lock();
        shared->report = report;
        shared->result = result;
        shared->error = std::move(error);
        shared->outputPath = std::move(outputPath);
        // Pending is cleared before done is set, so a caller that sees done can start the next
        // request.
        shared->pending = Kind::kNone;
        shared->done.store(true);
        lock.unlock();
        shared->limit->Notify();
        lock.lock();
        // Stop is checked only after the result is stored. Once the destructor has detached the
        // thread, this is where the thread ends.
        if (shared->stop) {
            break;
        }
    }
    // The device is moved into a local, so it is destroyed on this thread after the mutex is
    // released, when Serve returns.
    std::unique_ptr<HidDevice> device = std::move(shared->device);
    lock.unlock();
}

bool BoundedHidDevice::Request(Kind kind, HidReport& report) {
    {
        std::lock_guard lock(shared_->mutex);
        // A request abandoned at the time-out leaves pending set, so every new request fails here
        // until the worker finishes it.
        if (shared_->pending != Kind::kNone) {
            lastError_ = "an earlier request to the unit has not returned yet";
            return false;
        }
        shared_->pending = kind;
        shared_->report = report;
        shared_->done.store(false);
    }
    shared_->work.notify_one();
    // The predicate reads only the atomic flag.
    const bool finished = limit_->Wait(clock_, [this] { return shared_->done.load(); });
    std::lock_guard lock(shared_->mutex);
    if (!finished) {
        // Abandoned tells a stop of the link apart from a plain time-out. In both cases the
        // caller's report is left as it was.
        lastError_ = limit_->Abandoned() ? "the link was stopped while a request to the unit hung"
                                         : "a request to the unit hung past the reply time-out";
        LogWarning(kLogHid, lastError_);
        return false;
    }
    report = shared_->report;
    lastError_ = shared_->error;
    return shared_->result;
}

bool BoundedHidDevice::SetOutputReport(HidReportView report) {
    HidReport copy{};
    std::ranges::copy(report, copy.begin());
    return Request(Kind::kOutput, copy);
}

bool BoundedHidDevice::GetInputReport(HidReportBuffer report) {
    HidReport copy{};
    // The first byte carries the report id before the read.
    copy[0] = kHidReportId;
    const bool got = Request(Kind::kInput, copy);
    if (!got) {
        // A failed read hands the caller zeros, never stale or partial data.
        copy.fill(0);
    }
    std::ranges::copy(copy, report.begin());
    return got;
}

void BoundedHidDevice::Purge() {
    std::lock_guard lock(shared_->mutex);
    // Purge is skipped while a request hangs, and after Serve has taken the device away.
    if (shared_->pending == Kind::kNone && shared_->device) {
        shared_->device->Purge();
    }
}

std::string BoundedHidDevice::OutputPath() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->outputPath;
}
