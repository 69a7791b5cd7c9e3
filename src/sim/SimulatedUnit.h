#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "link/Clock.h"
#include "link/HidEndpoint.h"
#include "link/SteadyClock.h"
#include "sim/UnitMemory.h"

// Ways the simulated unit can misbehave, switched on per test. Counters ("every Nth") count from
// the moment the faults are set; 0 switches a fault off.
struct UnitFaults {
    bool silent = false;          // input-report requests get no answer at all
    bool garbage = false;         // every answer is noise in which no frame starts; replies are lost
    int noiseBeforeReply = 0;     // this many noise bytes ahead of each reply, in the same report
    int badChecksumEvery = 0;     // every Nth reply has its check byte off by one
    int sendAgainEvery = 0;       // every Nth write is answered "send again" and not applied
    bool zeroLengthData = false;  // every read is answered with data of length 0
    int splitReplyAt = 0;         // a reply starts this many bytes before the end of its first report
    int removeAfterPackets = 0;   // the unit leaves, unanswered, on receiving its Nth command
    int refuseStep = 0;           // this firmware step code is never taken: answered refuseKind
    int refuseKind = 101;         // the reply kind of a refusal (101 "send again" by default)
};

// The unit as the program sees it over USB HID: identity, parameter memory, six named slots,
// status poll, firmware steps with the restart after 0xB0, factory reset. Every command frame gets
// exactly one reply: writes are acknowledged and applied, reads answered from memory with slot,
// block type, channel and marker echoed.
//
// Thread-safe: the link worker drives it through a bus while a test inspects and reconfigures it.
class SimulatedUnit final : public HidEndpoint {
public:
    static constexpr const char* kIdentityMarker = "DSP-K720T-EQ-V";
    static constexpr std::size_t kIdentityChars = 17;
    static constexpr const char* kDefaultIdentity = "DSP-K720T-EQ-V200";

    // Times the restart after 0xB0 on clock (the steady clock when none is given); the clock must
    // outlive the unit.
    explicit SimulatedUnit(const Clock* clock = nullptr);
    ~SimulatedUnit() override;

    // HidEndpoint.
    HidIdentity Identity() const override;
    void OnOutputReport(HidReportView report) override;
    bool OnInputReportRequest(HidReportBuffer report) override;

    // What the unit reports about itself: its USB attributes and its identity text (item 136,
    // sent as 17 characters, cut or padded with spaces).
    void SetHidIdentity(HidIdentity identity);
    void SetIdentityText(std::string text);
    std::string IdentityText() const;

    void SetFaults(const UnitFaults& faults);
    UnitFaults Faults() const;

    // How long the unit is away while it restarts into its updater (clock time).
    void SetRestartDelay(Clock::Duration delay);

    // Runs action on the parameter memory under the unit's lock (inspection and set-up).
    void WithMemory(const std::function<void(UnitMemory&)>& action);

    // Called under the unit's lock after each write the unit applies, with its memory as it now
    // stands, so a test can watch the order in which values arrive. Empty: none.
    void SetWriteObserver(std::function<void(const UnitCommand&, const UnitMemory&)> observer);

    // Traffic so far.
    int FramesReceived() const;
    int OutputReports() const;
    int InputRequests() const;
    std::vector<std::vector<std::uint8_t>> Frames() const;  // the most recent command frames
    std::vector<int> Steps() const;                         // firmware step codes received
    std::vector<std::uint8_t> FirmwareData() const;         // 0xB2 payloads, in order
    std::vector<std::uint8_t> ControllerData() const;       // 0xE2 payloads, in order
    int Restarts() const;

private:
    struct Reply {
        std::vector<std::uint8_t> bytes;
        std::size_t sent = 0;
        bool restartAfter = false;  // the unit restarts once this reply has gone out
    };

    // The caller holds mutex_ in all of these.
    void TakeFrame(std::span<const std::uint8_t> frame, bool& leave);
    void QueueReply(std::span<const std::uint8_t> command, int kind, std::span<const std::uint8_t> payload,
                    bool restartAfter = false);
    void RecordStep(int step, std::span<const std::uint8_t> payload);
    std::uint8_t Noise();

    void BeginRestart(std::unique_lock<std::mutex>& lock);
    void CompleteRestartIfDue();
    void RestartLoop();

    SteadyClock steadyClock_;
    const Clock& clock_;

    mutable std::mutex mutex_;
    std::condition_variable restartChanged_;
    HidIdentity hidIdentity_ = kUnitIdentity;
    std::string identityText_ = kDefaultIdentity;
    UnitFaults faults_;
    int faultWrites_ = 0;
    int faultReplies_ = 0;
    UnitMemory memory_;
    std::function<void(const UnitCommand&, const UnitMemory&)> writeObserver_;

    std::vector<std::uint8_t> incoming_;  // the command frame being received
    std::deque<Reply> replies_;
    std::uint32_t noiseState_ = 0x2545F491u;

    int frames_ = 0;
    int outputReports_ = 0;
    int inputRequests_ = 0;
    std::deque<std::vector<std::uint8_t>> frameLog_;
    std::vector<int> steps_;
    std::vector<std::uint8_t> firmware_;
    std::vector<std::uint8_t> controller_;
    int restarts_ = 0;

    Clock::Duration restartDelay_;
    bool restartPending_ = false;
    bool restartRemoved_ = false;  // the removal of a pending restart has been signalled
    Clock::Duration restartAt_{};
    bool stop_ = false;
    std::thread restartThread_;
};
