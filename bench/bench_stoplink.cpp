// How long StopLink keeps the user-interface thread waiting, on the real clock against the
// simulated unit, with the worker in each of its longer waits: between polls of a live unit,
// polling a unit that does not answer, the 5-second poll pause of the hand controller's start
// step, and the 3-second delay before the restarted unit is reopened. Goal: at most 100 ms in
// every state.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "BenchSummary.h"
#include "firmware/BlockSender.h"
#include "link/HidLink.h"
#include "link/KTVCommand.h"
#include "link/SimulatedBus.h"
#include "link/SteadyClock.h"
#include "model/CommandFrame.h"
#include "model/DataDefine.h"
#include "model/DeviceImage.h"
#include "model/MessageSink.h"
#include "sim/SimulatedUnit.h"

namespace {

using Ms = std::chrono::duration<double, std::milli>;
using namespace std::chrono_literals;

class Quiet final : public MessageSink {
public:
    void Post(PostedEvent) override {}
};

struct State {
    const char* name;
    bool upgrade;
    UnitFaults faults;
    int step;                          // queued once when an update asks for blocks; 0 none
    std::chrono::milliseconds settle;  // how long the worker runs before it is stopped
};

double StopOnce(const State& state) {
    Quiet sink;
    SteadyClock clock;
    SimulatedBus bus;
    auto unit = std::make_shared<SimulatedUnit>(&clock);
    unit->SetFaults(state.faults);
    bus.Plug(unit);
    KTVCommand command(&sink);
    bool queued = false;
    HidLink link(
        bus, clock, command, sink, [] { return BuildStatusPoll(); },
        [&] {
            if (state.step != 0 && !std::exchange(queued, true)) {
                command.Push(BlockSender::StepPacket(state.step,
                                                     std::array<std::uint8_t, BlockSender::kStartPayload>{}));
            }
        });
    if (!link.FindHidDevice()) {
        std::fprintf(stderr, "bench_stoplink: the simulated unit was not found\n");
        std::exit(1);
    }
    link.Flags().upgrade = state.upgrade;
    if (state.faults.silent) {
        command.Push(BuildSystemRead(kSysMaster, 0));
    }
    link.StartLink();
    std::this_thread::sleep_for(state.settle);
    const auto start = std::chrono::steady_clock::now();
    link.StopLink();
    return Ms(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
    ResetModelGlobals();
    TheDeviceImage().InitImage();
    const State states[] = {
        {"polling a live unit", false, {}, 0, 200ms},
        {"waiting for a reply that does not come", false, {.silent = true}, 0, 1000ms},
        {"poll pause of the controller's start step", true, {}, 0xE0, 1000ms},
        {"delay before reopening the restarted unit", true, {}, 0xB0, 1000ms},
    };
    constexpr int kRounds = 5;
    double worst = 0;
    std::printf("StopLink on the real clock against the simulated unit (worst of %d rounds)\n", kRounds);
    for (const State& state : states) {
        double stateWorst = 0;
        for (int round = 0; round < kRounds; ++round) {
            stateWorst = std::max(stateWorst, StopOnce(state));
        }
        worst = std::max(worst, stateWorst);
        std::printf("  %-45s %7.2f ms\n", state.name, stateWorst);
    }
    std::printf("worst: %.2f ms (goal <= 100 ms)\n", worst);
    char measured[32];
    char ratio[32];
    std::snprintf(measured, sizeof measured, "%.2f ms", worst);
    std::snprintf(ratio, sizeof ratio, "%.4f", worst / 100.0);
    AddSummaryRow({"StopLink, worst worker state", measured, "100 ms", ratio, "<= 1"});
    return 0;
}
