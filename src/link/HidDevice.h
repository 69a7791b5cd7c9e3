#pragma once

#include "link/HidReport.h"

// One open unit. Destroying the object closes it. Used by one thread at a time (the link worker);
// every call returns within a bounded time.
class HidDevice {
public:
    virtual ~HidDevice() = default;

    // Sends one output report (byte 0 is the report id). False when the report could not be sent.
    virtual bool SetOutputReport(HidReportView report) = 0;

    // Fetches one input report. False when the request failed; the report is then all zeros, so
    // nothing stale is ever taken for the unit's answer.
    virtual bool GetInputReport(HidReportBuffer report) = 0;

    // Drops whatever the transport still holds from before.
    virtual void Purge() = 0;
};
