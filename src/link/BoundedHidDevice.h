#pragma once

#include <memory>
#include <string>
#include <thread>

#include "link/Clock.h"
#include "link/HidDevice.h"

class HidRequestLimit;

// Runs the requests of a device that may block in the kernel (up to 5 s for a unit that stalls a
// request) on a thread of its own, and waits for each only as long as the link's limit allows: a
// request still running at the cycle's reply time-out, or when the link is stopped, counts as
// failed. Until it returns, later requests fail at once. Destroying the object does not wait
// for it: the thread closes the device when the system gives the request back.
class BoundedHidDevice final : public HidDevice {
public:
    BoundedHidDevice(std::unique_ptr<HidDevice> device, Clock& clock, std::shared_ptr<HidRequestLimit> limit);
    BoundedHidDevice(const BoundedHidDevice&) = delete;
    BoundedHidDevice& operator=(const BoundedHidDevice&) = delete;
    ~BoundedHidDevice() override;

    bool SetOutputReport(HidReportView report) override;
    bool GetInputReport(HidReportBuffer report) override;
    // The device's own purge, unless a request still hangs.
    void Purge() override;
    std::string LastError() const override { return lastError_; }
    std::string OutputPath() const override;

private:
    struct Shared;
    enum class Kind { kNone, kOutput, kInput };

    static void Serve(const std::shared_ptr<Shared>& shared);
    // Hands one request to the thread and waits within the limit; report carries it both ways.
    bool Request(Kind kind, HidReport& report);

    std::shared_ptr<Shared> shared_;
    Clock& clock_;
    std::shared_ptr<HidRequestLimit> limit_;
    std::string lastError_;
    std::thread thread_;
};
