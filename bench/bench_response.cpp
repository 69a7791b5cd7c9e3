// The response work of the graph, production code against the plain reference:
//  - drag step: one band of one channel moves, then the curves of all eight channels are brought
//    up to date, as the graph does when the dragged channel and seven overlaid channels are shown;
//  - full recompute: every filter of all eight channels changes (a recall or a file load), then
//    the eight curves.
// "production" drives the response layer directly; "records" goes through the model as the
// program does (CFilter setters under the model lock, the graph's CurvePlot and FilterPlot).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchSummary.h"
#include "ReferenceResponse.h"
#include "dsp/ChannelCurve.h"
#include "dsp/CurvePixels.h"
#include "dsp/HandleLayout.h"
#include "graph/CurvePlot.h"
#include "graph/FilterPlot.h"
#include "model/KTV_OutData.h"

namespace {

// Eight channels: the dragged one and the seven overlaid beside it, each redrawn on every drag
// step.
constexpr int kChannels = 8;
// Each channel holds these 31 bands followed by a high-pass and a low-pass, so 33 filters per
// channel and 264 in all.
constexpr int kBands = 31;
// The plot size in pixels, shared by the curve mapping, the handle layout, FilterPlot and
// CurvePlot so that all three variants draw into the same area.
constexpr int kPlotWidth = 1012;
constexpr int kPlotHeight = 290;
// Indices into a Tuning: channel 0, entry 12. The first 31 entries of a channel are bands, so
// entry 12 is a band, not a crossover.
constexpr std::size_t kDraggedChannel = 0;
constexpr std::size_t kDraggedBand = 12;

using ChannelParams = std::vector<dsp::FilterParams>;
using Tuning = std::vector<ChannelParams>;

// Every band in use and both crossovers on: the heaviest realistic tuning.
Tuning MakeTuning(unsigned seed) {
    // A fixed seed makes the tuning repeat from run to run; the full recompute cases alternate
    // between seeds 1 and 2.
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> gain(-120, 120);
    std::uniform_int_distribution<int> code(4, 295);
    std::uniform_int_distribution<int> family(0, 2);
    std::uniform_int_distribution<int> slope(0, 6);
    std::uniform_int_distribution<int> highPass(30, 300);
    std::uniform_int_distribution<int> lowPass(2000, 19000);
    Tuning t(kChannels);
    for (ChannelParams& channel : t) {
        for (int b = 0; b < kBands; ++b) {
            dsp::FilterParams p;
            p.frequency = kOutputBandCentres[static_cast<std::size_t>(b)];
            const int g = gain(rng);
            // A zero draw is moved to +5 codes, so no band sits at the zero-gain code. For
            // example, g = 0 gives kGainCodeZero + 5, and g = -30 gives kGainCodeZero - 30.
            p.gain = GainDbFromCode(kGainCodeZero + (g == 0 ? 5 : g));
            p.flat = false;
            p.bandwidth = BandwidthFromCode(code(rng));
            p.bandIndex = b;
            channel.push_back(p);
        }
        for (const int kind : {kKindHighPass, kKindLowPass}) {
            dsp::FilterParams p;
            p.kind = kind;
            p.layoutMode = FilterLayout::kCrossover;
            // Crossover frequencies are drawn from separate ranges: 30 to 300 for the high-pass
            // and 2000 to 19000 for the low-pass.
            p.frequency = kind == kKindHighPass ? highPass(rng) : lowPass(rng);
            p.family = family(rng);
            p.slope = slope(rng);
            // Both crossovers get bandIndex 32, beyond the bands' 0 to 30.
            p.bandIndex = 32;
            channel.push_back(p);
        }
    }
    return t;
}

// A pointer path over the dragged band: frequency and gain change at every step.
std::vector<dsp::FilterParams> MakeDragPath(const dsp::FilterParams& band) {
    std::vector<dsp::FilterParams> path;
    for (int i = 0; i < 64; ++i) {
        dsp::FilterParams p = band;
        // Frequency climbs 23 per step, from 300 at i = 0 to 1749 at i = 63. The gain offset runs
        // -59, -57, … +61 and then wraps to -59 at i = 61, so consecutive entries always differ in
        // both values.
        p.frequency = 300 + 23 * i;
        p.gain = GainDbFromCode(kGainCodeZero - 59 + 2 * (i % 61));
        path.push_back(p);
    }
    return path;
}

// filters owns each response; responses holds the same objects as raw pointers, in the same order,
// for the curve to read. The X pixel coordinates are mapped once at construction, and only Y is
// remapped afterwards.
struct ProductionChannel {
    std::vector<std::unique_ptr<dsp::FilterResponse>> filters;
    std::vector<dsp::FilterResponse*> responses;
    dsp::ChannelCurve curve;
    dsp::CurvePoints points{};
    dsp::CurvePointsF pointsF{};
};

struct Production {
    std::vector<ProductionChannel> channels;

    // X is mapped before the first Update and Y after it, so the points are complete before any
    // benchmark iteration runs.
    explicit Production(const Tuning& t) : channels(t.size()) {
        for (std::size_t c = 0; c < t.size(); ++c) {
            ProductionChannel& ch = channels[c];
            for (const dsp::FilterParams& p : t[c]) {
                auto f = std::make_unique<dsp::FilterResponse>();
                f->SetParams(p);
                ch.responses.push_back(f.get());
                ch.filters.push_back(std::move(f));
            }
            ch.curve.Attach(ch.responses);
            dsp::MapCurveX(kPlotWidth, ch.points, ch.pointsF);
            ch.curve.Update();
            dsp::MapCurveY(ch.curve.Sum(), kPlotHeight, ch.points, ch.pointsF);
        }
    }
    // Filters are addressed by position, so t must have the same shape as the tuning the object
    // was built from; a longer channel would index past filters.
    void Apply(const Tuning& t) {
        for (std::size_t c = 0; c < t.size(); ++c) {
            for (std::size_t k = 0; k < t[c].size(); ++k) {
                channels[c].filters[k]->SetParams(t[c][k]);
            }
        }
    }
    void DrawAll() {
        for (ProductionChannel& ch : channels) {
            // Y is remapped only when Update returns true, so a channel whose curve did not change
            // costs only the Update call.
            if (ch.curve.Update()) {
                dsp::MapCurveY(ch.curve.Sum(), kPlotHeight, ch.points, ch.pointsF);
            }
            // Keeps the pixel buffer observable, so the compiler cannot drop the curve work as
            // unused.
            benchmark::DoNotOptimize(ch.pointsF.data());
        }
    }
};

struct Reference {
    std::vector<ref::Channel> channels;

    explicit Reference(const Tuning& t) : channels(t.size()) {
        for (std::size_t c = 0; c < t.size(); ++c) {
            for (const dsp::FilterParams& p : t[c]) {
                ref::Filter f;
                f.params = p;
                channels[c].filters.push_back(f);
            }
            channels[c].SetGraphRect(kPlotWidth, kPlotHeight);
        }
    }
    // Each change lays out the handle boxes and recomputes the filter's response. This matches the
    // per-change work the production drag step does on its own.
    void Set(ref::Filter& f, const dsp::FilterParams& p) {
        f.params = p;
        dsp::FilterBoxes boxes;
        dsp::LayoutHandles(p, f.width, f.height, boxes);
        benchmark::DoNotOptimize(boxes);
        f.UpdateResponse();
    }
    void Apply(const Tuning& t) {
        for (std::size_t c = 0; c < t.size(); ++c) {
            for (std::size_t k = 0; k < t[c].size(); ++k) {
                Set(channels[c].filters[k], t[c][k]);
            }
        }
    }
    // Unlike Production::DrawAll, every channel's curve is rebuilt on every call, with no changed
    // check.
    void DrawAll() {
        for (ref::Channel& ch : channels) {
            ch.UpdateCurve();
            benchmark::DoNotOptimize(ch.pointsF.data());
        }
    }
};

// Turns the dB gain back into the code that CFilter's setters take.
int GainCode(const dsp::FilterParams& p) {
    return GainCodeFromDb(p.gain);
}

// Goes through the model: one CKTV_OutData per channel, with a CurvePlot per channel kept at the
// same index.
struct Records {
    std::vector<std::unique_ptr<CKTV_OutData>> channels;
    // The graph's side: each channel's curve in pixels and the plot the handles sit on.
    std::vector<CurvePlot> curves;
    FilterPlot plot{kPlotWidth, kPlotHeight};

    explicit Records(const Tuning& t) {
        for (const ChannelParams& params : t) {
            auto out = std::make_unique<CKTV_OutData>();
            out->GetEQ().BuildOutputBands(7);
            for (std::size_t k = 0; k < params.size(); ++k) {
                // Tuning entry k is written to EQ filter k, so the model's filter order must match
                // the tuning's: the bands first, then high-pass and low-pass.
                Set(out->GetEQ().GetFilter(static_cast<int>(k)), params[k]);
            }
            // emplace_back returns the new element, so its plot size is set before the first
            // Update.
            curves.emplace_back().SetPlotSize(kPlotWidth, kPlotHeight);
            curves.back().Update(out->GetEQ());
            channels.push_back(std::move(out));
        }
    }
    // Crossovers take frequency, family and slope. Every other kind takes frequency, gain code and
    // bandwidth code.
    static void Set(CFilter& f, const dsp::FilterParams& p) {
        f.SetFrequency(p.frequency, true);
        if (p.kind == kKindHighPass || p.kind == kKindLowPass) {
            f.SetFamily(p.family, true);
            f.SetSlope(p.slope, true);
        } else {
            f.SetGainCode(GainCode(p));
            f.SetBandwidthCode(BandwidthCodeFromOctaves(p.bandwidth));
        }
    }
    void Apply(const Tuning& t) {
        for (std::size_t c = 0; c < t.size(); ++c) {
            for (std::size_t k = 0; k < t[c].size(); ++k) {
                Set(channels[c]->GetEQ().GetFilter(static_cast<int>(k)), t[c][k]);
            }
        }
    }
    void DrawAll() {
        for (std::size_t c = 0; c < channels.size(); ++c) {
            curves[c].Update(channels[c]->GetEQ());
            benchmark::DoNotOptimize(curves[c].PointsF().data());
        }
    }
};

// Each iteration moves one band to the next of the 64 path points (n modulo 64) and then redraws
// all eight channels.
void DragStepReference(benchmark::State& state) {
    const Tuning t = MakeTuning(1);
    Reference r(t);
    const auto path = MakeDragPath(t[kDraggedChannel][kDraggedBand]);
    std::size_t n = 0;
    for (auto _ : state) {
        r.Set(r.channels[kDraggedChannel].filters[kDraggedBand], path[n++ % path.size()]);
        r.DrawAll();
    }
}

void DragStepProduction(benchmark::State& state) {
    const Tuning t = MakeTuning(1);
    Production p(t);
    const auto path = MakeDragPath(t[kDraggedChannel][kDraggedBand]);
    std::size_t n = 0;
    for (auto _ : state) {
        dsp::FilterResponse& band = *p.channels[kDraggedChannel].filters[kDraggedBand];
        band.SetParams(path[n++ % path.size()]);
        dsp::FilterBoxes boxes;  // the dragged handle is drawn where it now is
        dsp::LayoutHandles(band.Params(), kPlotWidth, kPlotHeight, boxes);
        benchmark::DoNotOptimize(boxes);
        p.DrawAll();
    }
}

// Only frequency and gain are set, as the pointer changes them; bandwidth keeps its tuned value.
void DragStepRecords(benchmark::State& state) {
    const Tuning t = MakeTuning(1);
    Records r(t);
    const auto path = MakeDragPath(t[kDraggedChannel][kDraggedBand]);
    CFilter& band = r.channels[kDraggedChannel]->GetBand(static_cast<int>(kDraggedBand));
    std::size_t n = 0;
    for (auto _ : state) {
        const dsp::FilterParams& p = path[n++ % path.size()];
        band.SetFrequency(p.frequency, true);
        band.SetGainCode(GainCode(p));
        // The handle boxes for the moved band are computed each step, as the graph needs them to
        // draw the handle.
        benchmark::DoNotOptimize(r.plot.Boxes(band));
        r.DrawAll();
    }
}

// ++n % 2 gives 1 on the first iteration, then 0, 1, 0 and so on, and the object starts on
// tunings[0]. So each iteration applies the tuning that is not current, and every filter changes.
void FullRecomputeReference(benchmark::State& state) {
    const Tuning tunings[2] = {MakeTuning(1), MakeTuning(2)};
    Reference r(tunings[0]);
    std::size_t n = 0;
    for (auto _ : state) {
        r.Apply(tunings[++n % 2]);
        r.DrawAll();
    }
}

void FullRecomputeProduction(benchmark::State& state) {
    const Tuning tunings[2] = {MakeTuning(1), MakeTuning(2)};
    Production p(tunings[0]);
    std::size_t n = 0;
    for (auto _ : state) {
        p.Apply(tunings[++n % 2]);
        p.DrawAll();
    }
}

void FullRecomputeRecords(benchmark::State& state) {
    const Tuning tunings[2] = {MakeTuning(1), MakeTuning(2)};
    Records r(tunings[0]);
    std::size_t n = 0;
    for (auto _ : state) {
        r.Apply(tunings[++n % 2]);
        r.DrawAll();
    }
}

// Five runs each: the machine is shared, and the best of five is the figure least disturbed by
// whatever else runs.
constexpr int kRepetitions = 5;
// Each case runs five repetitions; RatioReporter keeps the fastest one.
BENCHMARK(DragStepReference)
    ->Name("DragStep/reference")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions);
BENCHMARK(DragStepProduction)
    ->Name("DragStep/production")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions);
BENCHMARK(DragStepRecords)
    ->Name("DragStep/records")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions);
BENCHMARK(FullRecomputeReference)
    ->Name("FullRecompute/reference")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions);
BENCHMARK(FullRecomputeProduction)
    ->Name("FullRecompute/production")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions);
BENCHMARK(FullRecomputeRecords)
    ->Name("FullRecompute/records")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions);

// Prints the usual table, then for each case the best time of the reference and of the production
// code and their ratio, in wall-clock and in CPU time per iteration.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Aggregate rows (mean, median, stddev) and failed runs are skipped, so only single
            // repetitions compete for the best time.
            if (run.run_type != Run::RT_Iteration || run.error_occurred) {
                continue;
            }
            const std::string name = run.run_name.function_name;
            // A new name starts at infinity, so the first run's times always replace it.
            Best& best = best_[name];
            best.real = std::min(best.real, run.GetAdjustedRealTime());
            best.cpu = std::min(best.cpu, run.GetAdjustedCPUTime());
        }
        // The runs are still passed on, so the usual console table is printed unchanged.
        ConsoleReporter::ReportRuns(runs);
    }
    // Each ratio is reference time divided by candidate time, so a value above 1 means the
    // candidate is faster. For example, 200 us against 8 us prints 25.0x.
    void PrintRatios() const {
        const char* const cases[] = {"DragStep", "FullRecompute"};
        const char* const kinds[] = {"production", "records"};
        std::printf("\nbest of %d runs, microseconds per iteration\n", kRepetitions);
        std::printf("%-25s %12s %12s %8s %12s %12s %8s\n", "case", "ref wall", "wall", "ratio", "ref cpu",
                    "cpu", "ratio");
        for (const char* name : cases) {
            const auto r = best_.find(std::string(name) + "/reference");
            for (const char* kind : kinds) {
                const auto p = best_.find(std::string(name) + "/" + kind);
                // A case that did not run, for instance because a benchmark filter excluded it, is
                // left out of the table rather than reported as infinity.
                if (r == best_.end() || p == best_.end()) {
                    continue;
                }
                const Best& a = r->second;
                const Best& b = p->second;
                std::printf("%-25s %12.3f %12.3f %7.1fx %12.3f %12.3f %7.1fx\n", p->first.c_str(), a.real,
                            b.real, a.real / b.real, a.cpu, b.cpu, a.cpu / b.cpu);
            }
        }
    }

    // The headline figures for the summary: wall time per iteration against the reference.
    void AddSummaryRows() const {
        struct Line {
            const char* name;
            const char* figure;
            const char* goal;
        };
        const Line lines[] = {
            {"DragStep/production", "response drag step", ">= 20x"},
            {"DragStep/records", "response drag step, through the records", ">= 20x"},
            {"FullRecompute/production", "response full recompute, 8 channels", ""},
            {"FullRecompute/records", "response full recompute, through the records", ""},
        };
        for (const Line& line : lines) {
            const std::string name = line.name;
            // Takes the text before the slash, e.g. "DragStep" from "DragStep/records", and pairs
            // the case with "DragStep/reference".
            const auto r = best_.find(name.substr(0, name.find('/')) + "/reference");
            const auto p = best_.find(name);
            if (r == best_.end() || p == best_.end()) {
                continue;
            }
            // The fields are figure, measured time, what it was measured against, ratio and goal.
            // The full recompute rows carry an empty goal.
            AddSummaryRow({line.figure, Micro(p->second.real), Micro(r->second.real) + " reference",
                           Times(r->second.real / p->second.real), line.goal});
        }
    }

private:
    static std::string Micro(double us) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f us", us);
        return text;
    }
    static std::string Times(double ratio) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1fx", ratio);
        return text;
    }

    // The starting value of infinity lets std::min take any real time on the first run.
    struct Best {
        double real = std::numeric_limits<double>::infinity();
        double cpu = std::numeric_limits<double>::infinity();
    };
    std::map<std::string, Best> best_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Leftover arguments that the library did not consume are reported, and the program exits with
    // 1 before anything runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    // The ratio table and summary rows must come after this call, because best_ is filled only
    // while the runs are reported.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    reporter.AddSummaryRows();
    benchmark::Shutdown();
    return 0;
}
