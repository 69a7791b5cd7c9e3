// Auto-EQ against the response work it rests on:
//  - one fit with all 31 bands of a channel at its disposal, on a rough measurement (28..31 bands
//    taken away from the car target), beside a full recompute of one channel (31 bands and both
//    crossovers designed, evaluated and summed), which the fit repeats many times over;
//  - the quality over many synthetic cases with a known answer (6..10 bands taken away, +-0.3 dB
//    ripple): the residual after the fit over 40 Hz .. 10 kHz, RMS and worst point.
// Times are CPU time per fit, best of several runs: the machine is shared.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "BenchSummary.h"
#include "SyntheticMeasurement.h"
#include "dsp/FilterDesign.h"
#include "dsp/ResponseEval.h"
#include "measure/AutoEq.h"

namespace {

constexpr int kRepetitions = 5;
constexpr std::uint32_t kRoughSeed = 4;
constexpr int kQualityCases = 100;
constexpr double kGoalMs = 100.0;
constexpr double kGoalRms = 0.5;
constexpr double kGoalMax = 1.5;

measure::AutoEqInput InputFor(const SyntheticCase& c) {
    measure::AutoEqInput in;
    in.measurement = c.measurement;
    in.target = c.target;
    in.current.assign(31, measure::BandSetting{});
    return in;
}

measure::AutoEqSettings Unsmoothed() {
    measure::AutoEqSettings s;
    s.smoothing = measure::kSmoothingNone;
    return s;
}

void Fit31(benchmark::State& state) {
    const SyntheticCase rough =
        MakeSyntheticCase(kRoughSeed, measure::BuiltInTarget::Car, {28, 31, 6.0, 0.3});
    const measure::AutoEqInput in = InputFor(rough);
    int used = 0;
    for (auto _ : state) {
        auto result = measure::FitAutoEq(in, Unsmoothed());
        used = std::get<measure::AutoEqResult>(result).bandsUsed;
        benchmark::DoNotOptimize(result);
    }
    state.counters["bands"] = used;
}

// 31 peaking bands and two crossovers designed and evaluated, and their sum.
void FullRecompute(benchmark::State& state) {
    std::vector<dsp::FilterParams> filters;
    for (int b = 0; b < 31; ++b) {
        dsp::FilterParams p;
        p.frequency = kOutputBandCentres[static_cast<std::size_t>(b)];
        p.gain = (b % 7) - 3.5;
        p.flat = false;
        p.bandwidth = BandwidthFromCode(10 + 9 * b);
        filters.push_back(p);
    }
    for (const int kind : {kKindHighPass, kKindLowPass}) {
        dsp::FilterParams p;
        p.kind = kind;
        p.frequency = kind == kKindHighPass ? 60 : 12000;
        p.family = kFamilyLinkwitzRiley;
        p.slope = 2;
        p.layoutMode = FilterLayout::kCrossover;
        filters.push_back(p);
    }
    dsp::Response sum{};
    dsp::Response one{};
    for (auto _ : state) {
        sum.fill(0.0);
        for (const dsp::FilterParams& p : filters) {
            dsp::EvaluateCascade(dsp::DesignFilter(p), one);
            for (std::size_t i = 0; i < kGridPoints; ++i) {
                sum[i] += one[i];
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}

BENCHMARK(Fit31)->Name("AutoEq/fit31")->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(FullRecompute)
    ->Name("AutoEq/fullRecompute")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions);

class BestReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                double& best = bestCpuMs_[run.run_name.function_name];
                const double ms =
                    run.GetAdjustedCPUTime() / (run.time_unit == benchmark::kMillisecond ? 1.0 : 1000.0);
                best = best == 0.0 ? ms : std::min(best, ms);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double Best(const std::string& name) const {
        const auto it = bestCpuMs_.find(name);
        return it == bestCpuMs_.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, double> bestCpuMs_;
};

double CpuSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// The residual of every synthetic case, half against the flat target and half against the car curve.
void Quality() {
    double worstRms = 0.0;
    double worstMax = 0.0;
    double sumRms = 0.0;
    double slowest = 0.0;
    int within = 0;
    for (int n = 1; n <= kQualityCases; ++n) {
        const auto target = n % 2 == 0 ? measure::BuiltInTarget::Flat : measure::BuiltInTarget::Car;
        const SyntheticCase c = MakeSyntheticCase(static_cast<std::uint32_t>(1000 + n), target);
        const double start = CpuSeconds();
        const auto result = measure::FitAutoEq(InputFor(c), Unsmoothed());
        slowest = std::max(slowest, (CpuSeconds() - start) * 1000.0);
        const auto& r = std::get<measure::AutoEqResult>(result);
        worstRms = std::max(worstRms, r.after.rms);
        worstMax = std::max(worstMax, r.after.max);
        sumRms += r.after.rms;
        within += r.after.rms <= kGoalRms && r.after.max <= kGoalMax ? 1 : 0;
    }
    std::printf(
        "\nquality over %d synthetic cases: mean %.3f dB RMS, worst %.3f dB RMS, worst point %.3f dB; "
        "%d within %.1f dB RMS and %.1f dB; slowest fit %.1f ms CPU\n",
        kQualityCases, sumRms / kQualityCases, worstRms, worstMax, within, kGoalRms, kGoalMax, slowest);
    char measured[64];
    std::snprintf(measured, sizeof measured, "%.2f dB RMS, %.2f dB worst", worstRms, worstMax);
    char ratio[32];
    std::snprintf(ratio, sizeof ratio, "%d/%d within", within, kQualityCases);
    AddSummaryRow({"auto-EQ residual, worst of " + std::to_string(kQualityCases) + " synthetic cases",
                   measured, "0.5 dB RMS, 1.5 dB worst", ratio, "all within"});
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    BestReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double fit = reporter.Best("AutoEq/fit31");
    const double recompute = reporter.Best("AutoEq/fullRecompute");
    if (fit > 0.0 && recompute > 0.0) {
        std::printf("\nbest of %d runs, CPU time: 31-band fit %.2f ms, full recompute %.4f ms, ratio %.0fx\n",
                    kRepetitions, fit, recompute, fit / recompute);
        char measured[32];
        std::snprintf(measured, sizeof measured, "%.1f ms", fit);
        char against[48];
        std::snprintf(against, sizeof against, "%.3f ms full recompute", recompute);
        char ratio[32];
        std::snprintf(ratio, sizeof ratio, "%.0fx", fit / recompute);
        AddSummaryRow({"auto-EQ 31-band fit (CPU)", measured, against, ratio, "<= 100 ms"});
    }
    Quality();
    benchmark::Shutdown();
    return 0;
}
