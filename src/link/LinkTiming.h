#pragma once

#include <chrono>
#include <cstdint>

// The link's timing. These figures are part of the protocol with the unit and are used unchanged
// against a real one; only the clock they are measured on is replaced in tests.
namespace link_timing {

using std::chrono::milliseconds;

// Normal cycles.
inline constexpr milliseconds kReportPause{20};           // after each output report of a packet
inline constexpr milliseconds kPollPause{50};             // between input-report polls for a reply
inline constexpr milliseconds kCyclePause{10};            // after each normal cycle
inline constexpr milliseconds kNormalReplyTimeout{3000};  // from the cycle start

// Upgrade cycles: no pause between the reports of a packet.
inline constexpr milliseconds kUpgradeReplyTimeout{10000};  // from the cycle start
inline constexpr milliseconds kReopenDelay{3000};           // after the reply to step 0xB0
inline constexpr int kUpgradeWriteLimit = 2;                // a third write of a packet fails the link

// Both kinds of cycle.
inline constexpr milliseconds kFailurePause{10};        // before a time-out is reported
inline constexpr milliseconds kEventWaitTimeout{3000};  // the worker's wait for its events

// The user interface side.
inline constexpr milliseconds kDisconnectSettle{500};       // between stopping the worker and closing
inline constexpr milliseconds kDeviceSearchTimeout{10000};  // looking for a unit to update
inline constexpr milliseconds kDeviceSearchPause{50};
inline constexpr milliseconds kUpgradeIdlePause{50};  // the upgrade writer finds nothing queued

// The pause between input-report polls of an upgrade reply, by step code.
struct UpgradePollPause {
    std::uint8_t step;
    milliseconds pause;
};
inline constexpr UpgradePollPause kUpgradePollPauses[] = {
    {0xB0, milliseconds{2}},   {0xB1, milliseconds{2}},    {0xB2, milliseconds{2}},
    {0xB3, milliseconds{2}},   {0xE0, milliseconds{5000}}, {0xE1, milliseconds{5000}},
    {0xE2, milliseconds{700}}, {0xE3, milliseconds{300}},
};

// Any other step code polls without a pause.
constexpr milliseconds UpgradePollPauseFor(int step) {
    for (const UpgradePollPause& entry : kUpgradePollPauses) {
        if (entry.step == step) {
            return entry.pause;
        }
    }
    return milliseconds{0};
}

// A unit served over a socket (VirtualHidBus).
inline constexpr milliseconds kVirtualAnswerTimeout{1000};  // an unanswered request has failed
inline constexpr milliseconds kVirtualArrivalCheck{500};    // how often an absent unit is looked for

}  // namespace link_timing
