#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "link/Clock.h"
#include "link/HidBus.h"
#include "link/HidReport.h"
#include "link/KTVCommand.h"
#include "link/LinkEvents.h"
#include "link/LinkFlags.h"
#include "model/SendData.h"

class HidRequestLimit;
class LinkTrace;
class MessageSink;

// One connection's transport: finds and opens the unit on a bus, and runs the link worker, the
// thread that sends the head of the send queue report by report and polls the unit's reply. With
// nothing queued, a normal cycle asks the program record for its next pending change; during a
// firmware update, upgrade cycles ask the firmware sender for the next blocks instead.
//
// Everything except the worker's own cycles runs on the user-interface thread. The worker talks to
// the view only through the message sink (posted::LinkFailed here, the queue's events through the
// KTVCommand's owner).
class HidLink {
public:
    // The command for the first pending edit, or the status poll; an empty packet queues nothing.
    using NextChangeProvider = std::function<SendData()>;
    // Queues the next firmware packets when the queue has run empty (may queue nothing).
    using BlockProvider = std::function<void()>;
    // Asked before a unit found on the bus is opened, on the thread that looks for it: true when
    // the path may be used (the caller has claimed it), false when the unit is another
    // connection's and must not be touched.
    using PathGate = std::function<bool(const std::string& path)>;

    HidLink(HidBus& bus, Clock& clock, KTVCommand& command, MessageSink& sink, NextChangeProvider nextChange,
            BlockProvider queueNextBlocks = {});
    HidLink(const HidLink&) = delete;
    HidLink& operator=(const HidLink&) = delete;
    // Ends the worker (ShutdownLink) and closes the device.
    ~HidLink();

    // Opens the first present unit in the bus's order that the path gate lets through; true once
    // it is open. The device path is kept.
    bool FindHidDevice();
    // Opens the unit at the stored device path without looking for others (a unit the system
    // announced). The caller records the claim on the path.
    bool OpenHidPath();
    // Closes the device and looks for the unit again (the restart after a firmware step); the unit
    // may come back under another path, which goes through the path gate like any other.
    bool ReopenHidDevice();

    // Set before the worker first runs. The restart notice runs on the worker once the unit has
    // acknowledged the step that sends it into its updater, before it goes away.
    void SetPathGate(PathGate gate) { pathGate_ = std::move(gate); }
    void SetRestartNotice(std::function<void()> notice) { restartNotice_ = std::move(notice); }
    // Closes the device. Only while the worker is not running, or from the worker itself.
    void CloseHidDevice();

    void SetDevicePath(const std::string& path);
    std::string DevicePath() const;
    bool DeviceValid() const;

    // Starts the worker if there is none (upgrade cycles when the upgrade flag is set, normal
    // cycles otherwise), clears the link-stopped flag and marks the device open and the link
    // connected.
    void StartLink();
    // Ends the worker and marks the device closed and the link disconnected. Every disconnect goes
    // through here. The worker's waits (reply time-outs, poll pauses, the reopen delay) end at
    // once; only a packet being written is finished first (its reports and their 20 ms pauses).
    // Never call it, nor ShutdownLink, while holding LinkLock: the worker may be waiting for it.
    void StopLink();
    // Ends the worker when the program closes; the flags stay as they are.
    void ShutdownLink();
    bool WorkerAlive() const { return alive_.load() != 0; }

    // Held by the worker for a whole normal cycle, and by the user-interface thread while it
    // pushes a command sequence, so that a sequence never interleaves with a cycle. Take it before
    // the model mutex, never while holding it (the worker asks the model for changes under it).
    std::recursive_mutex& LinkLock() { return linkLock_; }

    // Every frame sent and received goes to trace from now on (nullptr: none). Set while the
    // worker is not running; the trace must outlive the link or its removal.
    void SetTrace(LinkTrace* trace);
    // Why the link last failed to open the unit, or why the failure it last reported came, in
    // the system's words; empty when no request of that cycle failed or nothing was found to
    // open. A cycle the worker starts after its report does not wipe the reason.
    std::string FailureDetail() const;

    LinkFlags& Flags() { return command_.Flags(); }
    KTVCommand& Command() { return command_; }

private:
    void LinkWorker();
    void EndWorker();
    void NormalCycle();
    void UpgradeCycle();
    bool WriteNormal();
    void ReadNormal(Clock::Duration cycleStart);
    bool WriteUpgrade();
    void ReadUpgrade(Clock::Duration cycleStart);

    // Cuts the packet's next report and writes it; false when the packet had nothing left.
    bool WriteNextReport(SendData& packet);
    // Fetches one input report into report.
    void ReadInputReport(HidReport& report);
    // Opens path as the device; true on success.
    bool OpenDevice(const std::string& path);
    void ReportFailure();
    // A packet has gone out; its reply is due by replyDeadline (clock time).
    void OpenExchange(Clock::Duration replyDeadline);
    // A read ended by the end event, with the report it had fetched last.
    void CutExchangeShort(HidReportBuffer lastRead);
    // Run first by every worker: takes and drops the reply of an exchange the previous one left.
    void SettleOpenExchange();
    // A pause of the worker that ends at once when the worker is asked to end; false then.
    bool Pause(Clock::Duration duration);
    bool Ending() const { return events_.IsSet(LinkEvent::EndEvent); }
    // A cycle that must end by deadline begins: requests are bounded by it and no failure is kept.
    void BeginCycle(Clock::Duration deadline);
    // Keeps the failure of the request just made; under deviceMutex_.
    void NoteRequest(bool ok);
    void TraceNote(const std::string& text);

    HidBus& bus_;
    Clock& clock_;
    KTVCommand& command_;
    MessageSink& sink_;
    NextChangeProvider nextChange_;
    BlockProvider queueNextBlocks_;
    PathGate pathGate_;
    std::function<void()> restartNotice_;

    // The device and the reports are used by the worker and, while no cycle runs, by the
    // user-interface thread; the mutex makes each use whole.
    mutable std::mutex deviceMutex_;
    std::unique_ptr<HidDevice> device_;
    std::string devicePath_;
    HidReport outputReport_{};
    HidReport inputReport_{};
    std::string failure_;           // why a request of the running cycle failed
    std::string reportedFailure_;   // FailureDetail
    std::string tracedOutputPath_;  // the output path the trace last named
    std::string tracedFailure_;     // the failure the trace last named

    // Bounds each request of a device that may block by the running cycle's reply time-out, and
    // gives it up when the link is stopped.
    std::shared_ptr<HidRequestLimit> requestLimit_;
    std::atomic<LinkTrace*> trace_{nullptr};

    std::recursive_mutex linkLock_;
    LinkEvents events_;
    std::thread thread_;
    std::atomic<int> alive_{0};

    // Worker only, handed on from one worker to the next (the join orders them): a packet went out
    // whose reply has not been taken, and when that reply was due at the latest.
    bool exchangeOpen_ = false;
    Clock::Duration exchangeDeadline_{};
};
