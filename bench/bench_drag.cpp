// What an installer feels while dragging: a graph handle moved at 60 events a second for 5 s,
// against the simulated unit on the real clock with the protocol's own pauses. Each event moves one
// band of output 2 (frequency and gain, one item on the wire); the unit notes when each write of
// that item arrives and which event's frequency it carries. Reported: the delay from each event to
// the first frame that carries its value or a later one (p50, p99, max), how many events one
// frame carries, and whether a value ever arrived after a later one. The goal is a p99 within 1.2
// protocol cycles (report pause + poll pause + cycle pause) and no value out of order.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "BenchSummary.h"
#include "link/HidLink.h"
#include "link/KTVCommand.h"
#include "link/LinkTiming.h"
#include "link/SimulatedBus.h"
#include "link/SteadyClock.h"
#include "model/BlockLayout.h"
#include "model/DataDefine.h"
#include "model/DeviceImage.h"
#include "model/KTV_Data.h"
#include "model/MessageSink.h"
#include "sim/SimulatedUnit.h"

namespace {

using Steady = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

constexpr int kEventsPerSecond = 60;
constexpr int kSeconds = 5;
constexpr int kEvents = kEventsPerSecond * kSeconds;
constexpr int kChannel = 2;
constexpr int kBand = 7;
// Event i puts the band at kFirstHz + kStepHz * i: a slow drag to the right, every event its own
// value, so the value on the wire names the event it comes from.
constexpr int kFirstHz = 200;
constexpr int kStepHz = 5;

class NoView final : public MessageSink {
public:
    void Post(PostedEvent) override {}
};

struct Arrival {
    Steady::time_point at;
    int event;  // the event whose value the frame carries
};

double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(rank, values.size() - 1)];
}

std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

int main() {
    ResetModelGlobals();
    TheDeviceImage().InitImage();
    NoView view;
    TheDeviceImage().SetMessageSink(&view);
    SteadyClock clock;
    SimulatedBus bus;
    auto unit = std::make_shared<SimulatedUnit>(&clock);
    bus.Plug(unit);

    std::mutex mutex;
    std::vector<Arrival> arrivals;
    const std::size_t bandOffset = ImageLayout::OutputOffset(kChannel) +
                                   static_cast<std::size_t>(kBand) * BandLayout::kSize + BandLayout::kFreq;
    unit->SetWriteObserver([&](const UnitCommand& command, const UnitMemory& memory) {
        if (command.blockType != kBlockOutput || command.channel != kChannel || command.item != kBand) {
            return;
        }
        const ImageBytes& live = *memory.Image(0);
        const int hz = live[bandOffset] | (live[bandOffset + 1] << 8);
        std::lock_guard lock(mutex);
        arrivals.push_back({Steady::now(), (hz - kFirstHz) / kStepHz});
    });

    CKTV_Data data;
    KTVCommand command(&view);
    HidLink link(bus, clock, command, view, [&data] { return data.NextChange(); });
    if (!link.FindHidDevice()) {
        std::fprintf(stderr, "bench_drag: the simulated unit was not found\n");
        return 1;
    }
    g_nOnline.store(1);
    link.StartLink();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the idle polls are running

    std::vector<Steady::time_point> events(kEvents);
    CFilter& band = data.GetOutput(kChannel).GetBand(kBand);
    const Steady::time_point start = Steady::now();
    for (int i = 0; i < kEvents; ++i) {
        std::this_thread::sleep_until(start + std::chrono::microseconds(1'000'000LL * i / kEventsPerSecond));
        events[static_cast<std::size_t>(i)] = Steady::now();
        band.SetFrequency(kFirstHz + kStepHz * i, true);
        band.SetGainCode(i % 2 == 0 ? 130 : 131);
    }
    // The last value has time to arrive.
    const Steady::time_point end = Steady::now() + std::chrono::seconds(1);
    for (;;) {
        {
            std::lock_guard lock(mutex);
            if (!arrivals.empty() && arrivals.back().event == kEvents - 1) {
                break;
            }
        }
        if (Steady::now() > end) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    link.StopLink();
    unit->SetWriteObserver(nullptr);
    TheDeviceImage().SetMessageSink(nullptr);

    std::vector<Arrival> frames;
    {
        std::lock_guard lock(mutex);
        frames = arrivals;
    }
    // Only the frames sent for the drag: an arrival before the first event carries the band as it
    // was.
    std::erase_if(frames, [&](const Arrival& a) { return a.at < start || a.event < 0; });
    int stale = 0;
    int newest = -1;
    for (const Arrival& frame : frames) {
        if (frame.event < newest) {
            ++stale;
        }
        newest = std::max(newest, frame.event);
    }
    std::vector<double> delays;
    int missing = 0;
    for (int i = 0; i < kEvents; ++i) {
        const auto carried =
            std::find_if(frames.begin(), frames.end(), [&](const Arrival& a) { return a.event >= i; });
        if (carried == frames.end()) {
            ++missing;
            continue;
        }
        delays.push_back(Ms(carried->at - events[static_cast<std::size_t>(i)]).count());
    }
    if (delays.empty()) {
        std::fprintf(stderr, "bench_drag: no frame of the drag reached the unit\n");
        return 1;
    }

    using namespace link_timing;
    const double cycle = Ms(kReportPause + kPollPause + kCyclePause).count();
    const double p50 = Percentile(delays, 0.50);
    const double p99 = Percentile(delays, 0.99);
    const double worst = *std::max_element(delays.begin(), delays.end());
    const double perFrame = static_cast<double>(kEvents) / static_cast<double>(frames.size());

    std::printf("graph drag, %d events at %d/s, against the simulated unit, real clock\n", kEvents,
                kEventsPerSecond);
    std::printf("protocol cycle (report + poll + cycle pause): %.1f ms\n", cycle);
    std::printf("delay to the wire p50: %.1f ms (%.2f cycles)\n", p50, p50 / cycle);
    std::printf("delay to the wire p99: %.1f ms (%.2f cycles, goal <= 1.20)\n", p99, p99 / cycle);
    std::printf("delay to the wire max: %.1f ms (%.2f cycles)\n", worst, worst / cycle);
    std::printf("frames of the item: %zu, events per frame %.2f\n", frames.size(), perFrame);
    std::printf("values arriving after a later one: %d (goal 0)\n", stale);
    if (missing > 0) {
        std::printf("events whose value never arrived: %d\n", missing);
    }

    const std::string against = Format("%.1f ms protocol cycle", cycle);
    AddSummaryRow(
        {"drag to the wire, p50", Format("%.1f ms", p50), against, Format("%.2f", p50 / cycle), ""});
    AddSummaryRow(
        {"drag to the wire, p99", Format("%.1f ms", p99), against, Format("%.2f", p99 / cycle), "<= 1.20"});
    AddSummaryRow(
        {"drag to the wire, max", Format("%.1f ms", worst), against, Format("%.2f", worst / cycle), ""});
    AddSummaryRow({"drag events per frame", Format("%.2f", perFrame), "60 events/s", "", ""});
    AddSummaryRow({"drag values out of order", Format("%.0f", stale), "", "", "0"});
    return 0;
}
