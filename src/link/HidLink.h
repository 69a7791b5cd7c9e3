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

class MessageSink;

// One connection's transport: finds and opens the unit on a bus, and runs the link worker, the
// thread that sends the head of the send queue report by report and polls the unit's reply. With
// nothing queued, a normal cycle asks the program record for its next pending change; during a
// firmware update, upgrade cycles ask the firmware sender for the next blocks instead.
//
// Everything except the worker's own cycles runs on the user-interface thread. The worker talks to
// the view only through the message sink (WM_LINK_FAILED here, the queue's messages through the
// KTVCommand's owner).
class HidLink {
public:
    // The command for the first pending edit, or the status poll; an empty packet queues nothing.
    using NextChangeProvider = std::function<SendData()>;
    // Queues the next firmware packets when the queue has run empty (may queue nothing).
    using BlockProvider = std::function<void()>;

    HidLink(HidBus& bus, Clock& clock, KTVCommand& command, MessageSink& sink, NextChangeProvider nextChange,
            BlockProvider queueNextBlocks = {});
    HidLink(const HidLink&) = delete;
    HidLink& operator=(const HidLink&) = delete;
    // Ends the worker (ShutdownLink) and closes the device.
    ~HidLink();

    // Opens the first present unit in the bus's order; true once it is open. The device path is
    // kept.
    bool FindHidDevice();
    // Opens the unit at the stored device path without looking for others (a unit the system
    // announced). The caller records the claim on the path.
    bool OpenHidPath();
    // Closes the device and looks for the unit again (the restart after a firmware step).
    bool ReopenHidDevice();
    // Closes the device. Only while the worker is not running, or from the worker itself.
    void CloseHidDevice();

    void SetDevicePath(const std::string& path);
    std::string DevicePath() const;
    bool DeviceValid() const;

    // Starts the worker if there is none (upgrade cycles when the upgrade flag is set, normal
    // cycles otherwise), clears the link-stopped flag and marks the device open and the link
    // connected.
    void StartLink();
    // Ends the worker, waiting for the cycle in progress (at most its reply time-out), and marks
    // the device closed and the link disconnected. Every disconnect goes through here. Never call
    // it, nor ShutdownLink, while holding LinkLock: the worker may be waiting for it.
    void StopLink();
    // Ends the worker when the program closes; the flags stay as they are.
    void ShutdownLink();
    bool WorkerAlive() const { return m_alive.load() != 0; }

    // Held by the worker for a whole normal cycle, and by the user-interface thread while it
    // pushes a command sequence, so that a sequence never interleaves with a cycle. Take it before
    // the model mutex, never while holding it (the worker asks the model for changes under it).
    std::recursive_mutex& LinkLock() { return m_linkLock; }

    LinkFlags& Flags() { return m_command.Flags(); }
    KTVCommand& Command() { return m_command; }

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

    HidBus& m_bus;
    Clock& m_clock;
    KTVCommand& m_command;
    MessageSink& m_sink;
    NextChangeProvider m_nextChange;
    BlockProvider m_queueNextBlocks;

    // The device and the reports are used by the worker and, while no cycle runs, by the
    // user-interface thread; the mutex makes each use whole.
    mutable std::mutex m_deviceMutex;
    std::unique_ptr<HidDevice> m_device;
    std::string m_devicePath;
    HidReport m_outputReport{};
    HidReport m_inputReport{};

    std::recursive_mutex m_linkLock;
    LinkEvents m_events;
    std::thread m_thread;
    std::atomic<int> m_alive{0};
};
