// Editing safety, measured: how long an A/B switch takes to reach the simulated unit on the real
// clock with the protocol's own pauses (a few bands apart, and all eight outputs apart), against the
// goal of two protocol cycles; and how much memory the undo history holds after 500 actions,
// against 500 full copies of the program state.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "BenchSummary.h"
#include "link/HidLink.h"
#include "link/KTVCommand.h"
#include "link/LinkTiming.h"
#include "link/SimulatedBus.h"
#include "link/SteadyClock.h"
#include "model/ABComparison.h"
#include "model/DataDefine.h"
#include "model/DeviceImage.h"
#include "model/EditHistory.h"
#include "model/KTV_Data.h"
#include "model/MessageSink.h"
#include "model/ProgramRestore.h"
#include "model/ProgramState.h"
#include "sim/SimulatedUnit.h"

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

// One normal cycle of a packet that fits one report: the report pause, one poll pause before the
// reply can be taken, and the pause after the cycle.
constexpr double kCycleMs =
    Ms(link_timing::kReportPause + link_timing::kPollPause + link_timing::kCyclePause).count();

class NoView final : public MessageSink {
public:
    void Post(PostedEvent) override {}
};

// The bytes of an output block the program sends and a state holds.
struct Range {
    std::size_t from, to;
};
constexpr Range kSentRanges[] = {
    {0, OutBlock::kMix + OutBlock::kMixLevels},
    {OutBlock::kLimitThreshold, OutBlock::kLimitRelease + 1},
    {OutBlock::kName, OutBlock::kSendSize},
};

bool UnitHolds(const UnitMemory& memory, const ProgramState& state) {
    const ImageBytes* live = memory.Image(0);
    for (int c = 0; c < kOutputChannels; ++c) {
        const auto block = state.Channel(c);
        for (const Range& range : kSentRanges) {
            for (std::size_t i = range.from; i < range.to; ++i) {
                if ((*live)[OutputBlockOffset(c) + i] != block[i]) {
                    return false;
                }
            }
        }
    }
    return true;
}

// The program record online with the simulated unit, the change tracker feeding the worker.
class Bench {
public:
    Bench() {
        ResetModelGlobals();
        TheDeviceImage().InitImage();
        data_ = std::make_unique<CKTV_Data>();
        data_->ApplyImage(TheDeviceImage().Live(), 0);
        unit_ = std::make_shared<SimulatedUnit>(&clock_);
        data_->WriteAll();
        unit_->WithMemory([](UnitMemory& memory) {
            const auto live = TheDeviceImage().Live();
            std::copy(live.begin(), live.end(), memory.Image(0)->begin());
        });
        unit_->SetWriteObserver([this](const UnitCommand&, const UnitMemory& memory) {
            std::lock_guard lock(mutex_);
            ++writes_;
            if (target_ && UnitHolds(memory, *target_)) {
                target_.reset();
                arrived_.notify_all();
            }
        });
        bus_.Plug(unit_);
        link_ =
            std::make_unique<HidLink>(bus_, clock_, command_, view_, [this] { return data_->NextChange(); });
        if (!link_->FindHidDevice()) {
            std::fprintf(stderr, "bench_edit: the simulated unit was not found\n");
            std::exit(1);
        }
        g_nOnline = 1;
        link_->StartLink();
    }
    ~Bench() {
        link_->StopLink();
        g_nOnline = 0;
    }

    CKTV_Data& Data() { return *data_; }

    // Restores the state as the window's switch does and waits until the unit holds it; returns
    // the wall time and counts the frames written.
    double Switch(const ProgramState& state, int& frames) {
        int before = 0;
        {
            std::lock_guard lock(mutex_);
            target_ = state;
            before = writes_;
        }
        const auto start = Clock::now();
        {
            std::lock_guard lock(link_->LinkLock());
            const RestoreResult result = RestoreProgram(*data_, state);
            for (SendData& packet : RestorePackets(*data_, result)) {
                command_.Push(std::move(packet));
            }
        }
        std::unique_lock lock(mutex_);
        if (!arrived_.wait_for(lock, std::chrono::seconds(60), [this] { return !target_; })) {
            std::fprintf(stderr, "bench_edit: the switch did not arrive\n");
            std::exit(1);
        }
        const double wall = Ms(Clock::now() - start).count();
        frames = writes_ - before;
        return wall;
    }

private:
    SteadyClock clock_;
    SimulatedBus bus_;
    NoView view_;
    KTVCommand command_{&view_};
    std::shared_ptr<SimulatedUnit> unit_;
    std::unique_ptr<CKTV_Data> data_;
    std::unique_ptr<HidLink> link_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::optional<ProgramState> target_;
    int writes_ = 0;
};

struct SwitchFigure {
    double medianMs;
    int frames;
};

// A and B differ as `shape` makes B; the switch is measured both ways, at a random point of the
// worker's polling.
SwitchFigure MeasureSwitch(const std::function<void(CKTV_Data&)>& shape) {
    Bench bench;
    const ProgramState a = ProgramState::Capture(bench.Data());
    shape(bench.Data());
    const ProgramState b = ProgramState::Capture(bench.Data());
    int frames = 0;
    bench.Switch(a, frames);  // the unit holds A
    std::mt19937 random(7);
    std::vector<double> walls;
    constexpr int kRounds = 8;
    for (int round = 0; round < kRounds; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 80));
        walls.push_back(bench.Switch(round % 2 == 0 ? b : a, frames));
    }
    std::sort(walls.begin(), walls.end());
    return {walls[walls.size() / 2], frames};
}

void ReportSwitch(const char* what, const SwitchFigure& figure) {
    std::printf("A/B switch, %s: median %.1f ms, %d frame%s, %.2f protocol cycles (%.0f ms each)\n", what,
                figure.medianMs, figure.frames, figure.frames == 1 ? "" : "s", figure.medianMs / kCycleMs,
                kCycleMs);
    char name[96], measured[48], against[48], ratio[32];
    std::snprintf(name, sizeof name, "A/B switch, %s", what);
    std::snprintf(measured, sizeof measured, "%.1f ms (%d frames)", figure.medianMs, figure.frames);
    std::snprintf(against, sizeof against, "%.0f ms, two protocol cycles", 2 * kCycleMs);
    std::snprintf(ratio, sizeof ratio, "%.2f", figure.medianMs / (2 * kCycleMs));
    AddSummaryRow({name, measured, against, ratio, "<= 1 typical"});
}

// 500 actions of the kinds a session is made of, each recorded as the window records them.
void MeasureUndoMemory() {
    ResetModelGlobals();
    TheDeviceImage().InitImage();
    CKTV_Data data;
    data.ApplyImage(TheDeviceImage().Live(), 0);
    EditHistory history;
    history.Reset(ProgramState::Capture(data));
    std::mt19937 random(11);
    constexpr int kActions = 500;
    for (int action = 0; action < kActions; ++action) {
        const int channel = static_cast<int>(random() % kOutputChannels);
        CKTV_OutData& out = data.GetOutput(channel);
        switch (action % 10) {
            case 9:  // an EQ reset: every band of a channel
                for (int band = 0; band < out.GetBandCount(); ++band) {
                    out.GetBand(band).SetGainCode(static_cast<int>(random() % 401));
                }
                break;
            case 8:  // a file load: every channel
                for (int c = 0; c < kOutputChannels; ++c) {
                    for (int band = 0; band < 31; ++band) {
                        data.GetOutput(c).GetBand(band).SetGainCode(static_cast<int>(random() % 401));
                    }
                    data.GetOutput(c).SetDelay(static_cast<std::int16_t>(random() % 961));
                }
                break;
            case 7:  // a linked gain: two channels
                out.SetGain(static_cast<std::int16_t>(random() % 61));
                data.GetOutput((channel + 1) % kOutputChannels).SetGain(out.GetGain());
                break;
            default:  // a band drag: frequency, gain and width of one band
                out.GetBand(static_cast<int>(random() % 31)).SetGainCode(static_cast<int>(random() % 401));
                out.GetBand(static_cast<int>(random() % 31))
                    .SetFrequency(20 + static_cast<int>(random() % 19980), true);
                break;
        }
        history.Record({"action", "操作"}, ProgramState::Capture(data));
    }
    const double kib = static_cast<double>(history.MemoryBytes()) / 1024.0;
    const double copiesKib =
        static_cast<double>(kActions) * static_cast<double>(ProgramState::kSize) / 1024.0;
    std::printf(
        "undo history after %d actions (%zu kept): %.1f KiB; full copies would take %.1f KiB (%.3f)\n",
        kActions, history.UndoCount(), kib, copiesKib, kib / copiesKib);
    std::printf("  bound: %zu actions or %.0f KiB, whichever comes first\n", EditHistory::kMaxActions,
                static_cast<double>(EditHistory::kMaxBytes) / 1024.0);
    char measured[48], against[64], ratio[32], goal[48];
    std::snprintf(measured, sizeof measured, "%.1f KiB", kib);
    std::snprintf(against, sizeof against, "%.1f KiB as %d full copies", copiesKib, kActions);
    std::snprintf(ratio, sizeof ratio, "%.3f", kib / copiesKib);
    std::snprintf(goal, sizeof goal, "bounded (%.0f KiB)",
                  static_cast<double>(EditHistory::kMaxBytes) / 1024.0);
    AddSummaryRow({"undo memory, 500 actions", measured, against, ratio, goal});
}

}  // namespace

int main() {
    ReportSwitch("3 bands of one output", MeasureSwitch([](CKTV_Data& data) {
                     for (int band : {4, 11, 20}) {
                         data.GetOutput(2).GetBand(band).SetGainCode(140 + 10 * band);
                     }
                 }));
    ReportSwitch("1 band of a linked pair", MeasureSwitch([](CKTV_Data& data) {
                     data.GetOutput(0).GetBand(9).SetGainCode(250);
                     data.GetOutput(1).GetBand(9).SetGainCode(250);
                 }));
    ReportSwitch("all eight outputs", MeasureSwitch([](CKTV_Data& data) {
                     for (int c = 0; c < kOutputChannels; ++c) {
                         CKTV_OutData& out = data.GetOutput(c);
                         for (int band = 0; band < out.GetBandCount(); ++band) {
                             out.GetBand(band).SetGainCode(100 + (band * 7 + c) % 200);
                         }
                         out.SetGain(static_cast<std::int16_t>(50 - c));
                         out.GetHighPass().SetFrequency(60 + 10 * c, true);
                     }
                 }));
    MeasureUndoMemory();
    return 0;
}
