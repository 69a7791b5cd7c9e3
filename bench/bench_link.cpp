// The connection's read-back (identity request, then the 18 reads) against the simulated unit, on
// the real clock with the protocol's own pauses, compared with the floor those pauses set: the
// time a unit answering at once could not beat. A thread standing in for the view queues the
// read-back when the identity arrives, as the connection does.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "BenchSummary.h"
#include "link/HidLink.h"
#include "link/HidReport.h"
#include "link/KTVCommand.h"
#include "link/LinkTiming.h"
#include "link/SimulatedBus.h"
#include "link/SteadyClock.h"
#include "model/CommandFrame.h"
#include "model/DataDefine.h"
#include "model/DeviceImage.h"
#include "model/MessageSink.h"
#include "model/PostedEvents.h"
#include "sim/SimulatedUnit.h"

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

// Events handed to the thread that runs the view's handlers, in order.
class ViewQueue final : public MessageSink {
public:
    void Post(PostedEvent event) override {
        {
            std::lock_guard lock(mutex_);
            events_.push_back(event);
        }
        changed_.notify_one();
    }
    PostedEvent Next() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !events_.empty(); });
        const PostedEvent event = events_.front();
        events_.pop_front();
        return event;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<PostedEvent> events_;
};

// The system items, slot names and output blocks the connection reads after the identity.
std::vector<SendData> ReadBack() {
    std::vector<SendData> packets;
    int index = 0;
    for (int code : {kSysMaster, kSysAuxLevels, kSysSpeakerTypes, kSysSourceVolume}) {
        packets.push_back(BuildSystemRead(code, 0));
        packets.back().m_nProgressIndex = index++;
    }
    for (int slot = 1; slot <= 6; ++slot) {
        packets.push_back(BuildSystemRead(kSysSlotName, slot));
        packets.back().m_nProgressIndex = index++;
    }
    for (int channel = 0; channel < kImageOutputs; ++channel) {
        packets.push_back(BuildBlockRead(0, kBlockOutput, channel, false));
        packets.back().m_nProgressIndex = channel == kImageOutputs - 1 ? index : index++;
    }
    packets.back().m_bEndsSequenceA = true;
    return packets;
}

// What the protocol's pauses alone cost: per packet 20 ms after each of its reports and one 50 ms
// poll pause before its reply can be taken, and 10 ms between one packet's cycle and the next.
double FloorMs(const std::vector<SendData>& packets) {
    using namespace link_timing;
    Ms floor{0};
    for (const SendData& packet : packets) {
        const auto reports =
            (static_cast<std::size_t>(packet.Length()) + kHidReportDataSize - 1) / kHidReportDataSize;
        floor += kReportPause * static_cast<int>(reports) + kPollPause;
    }
    floor += kCyclePause * static_cast<int>(packets.size() - 1);
    return floor.count();
}

double RunOnce() {
    ViewQueue view;
    TheDeviceImage().InitImage();
    TheDeviceImage().SetMessageSink(&view);
    SteadyClock clock;
    SimulatedBus bus;
    bus.Plug(std::make_shared<SimulatedUnit>(&clock));
    KTVCommand command(&view);
    HidLink link(bus, clock, command, view, [] { return SendData{}; });
    if (!link.FindHidDevice()) {
        std::fprintf(stderr, "bench_link: the simulated unit was not found\n");
        std::exit(1);
    }
    command.Push(BuildSystemRead(kSysIdentity, 0));

    const auto start = Clock::now();
    link.StartLink();
    for (;;) {
        const PostedEvent event = view.Next();
        if (std::holds_alternative<posted::DeviceIdentity>(event)) {
            std::lock_guard lock(link.LinkLock());
            for (SendData& packet : ReadBack()) {
                command.Push(std::move(packet));
            }
        } else if (std::holds_alternative<posted::ReadBackDone>(event)) {
            break;
        } else if (std::holds_alternative<posted::LinkFailed>(event) ||
                   std::holds_alternative<posted::FirmwareOld>(event)) {
            std::fprintf(stderr, "bench_link: the link failed (event %zu)\n", event.index());
            std::exit(1);
        }
    }
    const double wall = Ms(Clock::now() - start).count();
    link.StopLink();
    TheDeviceImage().SetMessageSink(nullptr);
    return wall;
}

}  // namespace

int main() {
    ResetModelGlobals();
    std::vector<SendData> sequence;
    sequence.push_back(BuildSystemRead(kSysIdentity, 0));
    for (SendData& packet : ReadBack()) {
        sequence.push_back(std::move(packet));
    }
    const double floor = FloorMs(sequence);

    constexpr int kRounds = 5;
    std::vector<double> walls;
    std::printf("read-back of %zu packets against the simulated unit, real clock\n", sequence.size());
    for (int round = 1; round <= kRounds; ++round) {
        walls.push_back(RunOnce());
        std::printf("  round %d: wall %.1f ms\n", round, walls.back());
    }
    std::sort(walls.begin(), walls.end());
    const double median = walls[walls.size() / 2];
    std::printf("wall time (median of %d): %.1f ms\n", kRounds, median);
    std::printf("protocol floor:            %.1f ms\n", floor);
    std::printf("ratio:                     %.4f (goal <= 1.05)\n", median / floor);
    char measured[32];
    char against[48];
    char ratio[32];
    std::snprintf(measured, sizeof measured, "%.1f ms", median);
    std::snprintf(against, sizeof against, "%.1f ms protocol floor", floor);
    std::snprintf(ratio, sizeof ratio, "%.4f", median / floor);
    char figure[64];
    std::snprintf(figure, sizeof figure, "link read-back, %zu packets", sequence.size());
    AddSummaryRow({figure, measured, against, ratio, "<= 1.05"});
    return 0;
}
