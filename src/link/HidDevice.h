#pragma once

#include <string>

#include "link/HidReport.h"

// One open unit. Destroying the object closes it. Used by one thread at a time (the link worker);
// every call returns within a bounded time, unless MayBlock says otherwise.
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

    // Why the last failed request failed, in the system's words; empty when the last request
    // succeeded or the transport cannot tell.
    virtual std::string LastError() const { return {}; }

    // How output reports leave, for the trace ("hidraw HIDIOCSOUTPUT", "hid_write"); empty when
    // there is nothing to tell.
    virtual std::string OutputPath() const { return {}; }

    // True when a request may block in the system for seconds (a kernel request to a unit that
    // stalls it); the link then bounds each request by its own time-outs.
    virtual bool MayBlock() const { return false; }
};
