#include "measure/AutoEq.h"

#include <unsupported/Eigen/NonLinearOptimization>

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "dsp/FilterDesign.h"
#include "measure/BandFitProblem.h"
#include "measure/NumberText.h"

namespace measure {
namespace {

// The fit stops adding bands once no point of the range is further than this from the target.
constexpr double kGoodEnoughDb = 0.4;
// Fewer fitted points than this are no measurement of the range.
constexpr std::size_t kMinFitPoints = 8;
// Function evaluations of the Levenberg-Marquardt runs: the new band alone after it is placed, all
// bands together after every few new ones, and all bands at the end.
constexpr int kNewBandEvaluations = 40;
constexpr int kJointEvaluations = 15;
constexpr std::size_t kJointEvery = 4;
// Joint fits take neighbouring bands a few at a time: each band's curve reaches only its neighbours,
// and small problems keep the solver's factorisations cheap.
constexpr std::size_t kWindow = 6;
constexpr std::size_t kWindowStride = 3;
constexpr int kFinalPasses = 2;
// A new band must take at least this share off the cost, or the placement stops.
constexpr double kMinGain = 0.02;
// The continuous fit watches the boost limit at every third grid point; the snapped bands at all.
constexpr std::size_t kLimitPointStep = 3;
// A band narrower than the unit's narrowest starts at this width, a wider one at the widest.
constexpr double kMinOctaves = 0.09;
constexpr double kMaxOctaves = 3.0;
// Half-gain width in octaves of the model's peaking curve per octave of bandwidth, roughly.
constexpr double kWidthPerOctave = 1.7;
constexpr double kFeasibleSlack = 1e-9;
constexpr int kRefinePasses = 30;

bool ValidSmoothing(int fraction) {
    return fraction == kSmoothingNone || fraction == 3 || fraction == 6 || fraction == 12 || fraction == 24;
}

// Everything the fit holds fixed.
struct Scene {
    FitData data;
    GridCurve measurement;               // smoothed, at the grid
    std::vector<BandSetting> keptFixed;  // shelves kept as they were
    int maxBandCodeGain = kGainCodeMax;
};

double MeanLevel(const Scene& scene, const dsp::Response& bands) {
    const FitData& d = scene.data;
    double sum = 0.0;
    for (std::size_t p = 0; p < d.points.size(); ++p) {
        sum += d.target[p] - d.base[p] - bands[d.points[p]];
    }
    return sum / static_cast<double>(d.points.size());
}

// The fit's cost at a level: the counted differences squared, summed over the fitted points.
double Cost(const Scene& scene, const dsp::Response& sum, double level) {
    const FitData& d = scene.data;
    double cost = 0.0;
    for (std::size_t p = 0; p < d.points.size(); ++p) {
        const double r = CountDifference(d.base[p] + level + sum[d.points[p]] - d.target[p], d).value;
        cost += r * r;
    }
    return cost;
}

// The free bands with their curves, kept in step so sums cost no evaluation.
class SmoothBandSet {
public:
    std::size_t Size() const { return bands_.size(); }
    const std::vector<SmoothBand>& Bands() const { return bands_; }

    void Push(const SmoothBand& band) {
        bands_.push_back(band);
        curves_.emplace_back();
        SmoothBandCurve(band, curves_.back());
    }
    void Pop() {
        bands_.pop_back();
        curves_.pop_back();
    }
    void Set(std::size_t j, const SmoothBand& band) {
        bands_[j] = band;
        SmoothBandCurve(band, curves_[j]);
    }
    void SortByFrequency() {
        std::vector<std::size_t> order(bands_.size());
        for (std::size_t j = 0; j < order.size(); ++j) {
            order[j] = j;
        }
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return bands_[a].log2Hz < bands_[b].log2Hz; });
        std::vector<SmoothBand> bands;
        std::vector<dsp::Response> curves;
        for (std::size_t j : order) {
            bands.push_back(bands_[j]);
            curves.push_back(curves_[j]);
        }
        bands_ = std::move(bands);
        curves_ = std::move(curves);
    }
    // base plus every band's curve outside [first, first + count).
    dsp::Response Sum(const dsp::Response& base, std::size_t first = 0, std::size_t count = 0) const {
        dsp::Response sum = base;
        for (std::size_t j = 0; j < bands_.size(); ++j) {
            if (j < first || j >= first + count) {
                for (std::size_t i = 0; i < kGridPoints; ++i) {
                    sum[i] += curves_[j][i];
                }
            }
        }
        return sum;
    }

private:
    std::vector<SmoothBand> bands_;
    std::vector<dsp::Response> curves_;
};

// Runs Levenberg-Marquardt on bands [first, first + count) and the level, the others held where they
// are.
void SolveSome(const Scene& scene, SmoothBandSet& set, std::size_t first, std::size_t count, double& level,
               int evaluations) {
    if (count == 0) {
        return;
    }
    Scene local = scene;
    local.data.fixedBands = set.Sum(scene.data.fixedBands, first, count);
    std::vector<SmoothBand> some(set.Bands().begin() + static_cast<std::ptrdiff_t>(first),
                                 set.Bands().begin() + static_cast<std::ptrdiff_t>(first + count));
    BandFitProblem problem(local.data, static_cast<int>(count));
    Eigen::VectorXd x = problem.Encode(level, some);
    Eigen::LevenbergMarquardt<BandFitProblem> lm(problem);
    lm.parameters.maxfev = evaluations;
    lm.parameters.ftol = 1e-8;
    lm.parameters.xtol = 1e-8;
    lm.minimize(x);
    some = problem.Decode(x);
    for (std::size_t j = 0; j < count; ++j) {
        set.Set(first + j, some[j]);
    }
    level = BandFitProblem::Level(x);
}

// Fits neighbouring bands together, window by overlapping window, in rising frequency.
void SolveWindows(const Scene& scene, SmoothBandSet& set, double& level) {
    set.SortByFrequency();
    for (std::size_t first = 0; first < set.Size(); first += kWindowStride) {
        SolveSome(scene, set, first, std::min(kWindow, set.Size() - first), level, kJointEvaluations);
        if (first + kWindow >= set.Size()) {
            break;
        }
    }
}

// Where the next band goes: the point furthest from the target, a dip counting less than a peak and
// only as far as the boost limit leaves room. Returns false when every point is close enough.
bool NextBand(const Scene& scene, const dsp::Response& sum, double level, SmoothBand& band) {
    const FitData& d = scene.data;
    const std::size_t n = d.points.size();
    std::vector<double> need(n);  // dB the bands should add at each point
    double bestScore = 0.0;
    std::size_t best = n;
    for (std::size_t p = 0; p < n; ++p) {
        const std::size_t i = d.points[p];
        need[p] = d.target[p] - (d.base[p] + level + sum[i]);
        const double room = std::max(0.0, d.maxBoostDb - sum[i]);
        const double score = need[p] < 0.0 ? -need[p] : d.dipWeight * std::min(need[p], room);
        if (score > bestScore) {
            bestScore = score;
            best = p;
        }
    }
    if (best == n || bestScore < kGoodEnoughDb) {
        return false;
    }
    // The width between the points where the need falls to half, on the same side of zero.
    const double half = need[best] / 2.0;
    std::size_t left = best;
    while (left > 0 && need[left - 1] * need[best] > 0.0 && std::fabs(need[left - 1]) > std::fabs(half)) {
        --left;
    }
    std::size_t right = best;
    while (right + 1 < n && need[right + 1] * need[best] > 0.0 &&
           std::fabs(need[right + 1]) > std::fabs(half)) {
        ++right;
    }
    const double width = std::log2(kFrequencyGrid[d.points[right]] / kFrequencyGrid[d.points[left]]) +
                         1.0 / 24.0;  // one grid step
    const double room = d.maxBoostDb - sum[d.points[best]];
    band.log2Hz = std::clamp(std::log2(kFrequencyGrid[d.points[best]]), d.lowLog2Hz, d.highLog2Hz);
    band.octaves = std::clamp(width / kWidthPerOctave, kMinOctaves, kMaxOctaves);
    band.gain = std::clamp(need[best], d.minGain, std::min(d.maxGain, std::max(room, 0.0)));
    return std::fabs(band.gain) >= kGoodEnoughDb;
}

// The unit's values nearest to a smooth band.
BandSetting Snap(const SmoothBand& b, int maxGainCode) {
    BandSetting s;
    s.kind = kKindPeaking;
    int index = dsp::NearestGridPoint(std::exp2(b.log2Hz));
    // A few grid points below 30 Hz no whole-hertz frequency reaches: take the next one up.
    while (GridPointFrequency(index) == 0) {
        ++index;
    }
    s.frequency = GridPointFrequency(index);
    s.bandwidthCode = std::clamp(static_cast<int>(std::lround((b.octaves - 0.05) / 0.01)), kBandwidthCodeMin,
                                 kBandwidthCodeMax);
    s.gainCode = std::clamp(static_cast<int>(std::lround(b.gain * 10.0)) + kGainCodeZero, 0, maxGainCode);
    return s;
}

// The snapped bands with their curves and sum, refined one unit step at a time.
class SnappedFit {
public:
    SnappedFit(const Scene& scene, std::vector<BandSetting> bands) : scene_(scene), bands_(std::move(bands)) {
        sum_ = scene.data.fixedBands;
        for (const BandSetting& b : bands_) {
            curves_.push_back(ModelCurve(b));
            Add(sum_, curves_.back(), 1.0);
        }
    }

    // Lowers boosting gains one code at a time until no point of the sum exceeds the limit.
    void MakeFeasible() {
        for (int guard = 0; guard < 100000; ++guard) {
            std::size_t worst = kGridPoints;
            double excess = kFeasibleSlack;
            for (std::size_t i = 0; i < kGridPoints; ++i) {
                if (sum_[i] - scene_.data.maxBoostDb > excess) {
                    excess = sum_[i] - scene_.data.maxBoostDb;
                    worst = i;
                }
            }
            if (worst == kGridPoints) {
                return;
            }
            std::size_t culprit = bands_.size();
            double lift = 0.0;
            for (std::size_t j = 0; j < bands_.size(); ++j) {
                if (bands_[j].gainCode > kGainCodeZero && curves_[j][worst] > lift) {
                    lift = curves_[j][worst];
                    culprit = j;
                }
            }
            if (culprit == bands_.size()) {
                return;  // only fixed bands boost there
            }
            BandSetting lower = bands_[culprit];
            --lower.gainCode;
            Replace(culprit, lower, ModelCurve(lower));
        }
    }

    // Tries the neighbouring unit values of every band and keeps each change that brings the result
    // closer to the target without breaking the boost limit.
    void Refine() {
        double cost = Cost(sum_);
        for (int pass = 0; pass < kRefinePasses; ++pass) {
            bool improved = false;
            for (std::size_t j = 0; j < bands_.size(); ++j) {
                for (const BandSetting& candidate : Neighbours(bands_[j])) {
                    const dsp::Response curve = ModelCurve(candidate);
                    dsp::Response sum = sum_;
                    Add(sum, curves_[j], -1.0);
                    Add(sum, curve, 1.0);
                    const double c = Cost(sum);
                    if (c < cost - 1e-12 && Feasible(sum)) {
                        cost = c;
                        Replace(j, candidate, curve);
                        improved = true;
                    }
                }
            }
            if (!improved) {
                break;
            }
        }
    }

    const std::vector<BandSetting>& Bands() const { return bands_; }

private:
    static void Add(dsp::Response& sum, const dsp::Response& curve, double sign) {
        for (std::size_t i = 0; i < kGridPoints; ++i) {
            sum[i] += sign * curve[i];
        }
    }

    void Replace(std::size_t j, const BandSetting& band, const dsp::Response& curve) {
        Add(sum_, curves_[j], -1.0);
        Add(sum_, curve, 1.0);
        bands_[j] = band;
        curves_[j] = curve;
    }

    bool Feasible(const dsp::Response& sum) const {
        return std::all_of(sum.begin(), sum.end(),
                           [&](double v) { return v <= scene_.data.maxBoostDb + kFeasibleSlack; });
    }

    double Cost(const dsp::Response& sum) const {
        const FitData& d = scene_.data;
        const double level = MeanLevel(scene_, sum);
        double cost = 0.0;
        for (std::size_t p = 0; p < d.points.size(); ++p) {
            const double r = CountDifference(d.base[p] + level + sum[d.points[p]] - d.target[p], d).value;
            cost += r * r;
        }
        return cost;
    }

    std::vector<BandSetting> Neighbours(const BandSetting& b) const {
        if (b.IsFlat()) {
            return {};
        }
        std::vector<BandSetting> out = GridNeighbours(b);
        for (int step : {-3, -1, 1, 3}) {
            BandSetting n = b;
            n.bandwidthCode = b.bandwidthCode + step;
            if (n.bandwidthCode >= kBandwidthCodeMin && n.bandwidthCode <= kBandwidthCodeMax) {
                out.push_back(n);
            }
        }
        for (int step : {-1, 1}) {
            BandSetting n = b;
            n.gainCode = b.gainCode + step;
            if (n.gainCode >= 0 && n.gainCode <= scene_.maxBandCodeGain) {
                out.push_back(n);  // reaching 0 dB makes the band flat: a band saved
            }
        }
        return out;
    }

    const Scene& scene_;
    std::vector<BandSetting> bands_;
    std::vector<dsp::Response> curves_;
    dsp::Response sum_{};
};

dsp::Response SettingsSum(const std::vector<BandSetting>& bands) {
    dsp::Response sum{};
    for (const BandSetting& b : bands) {
        const dsp::Response c = ModelCurve(b);
        for (std::size_t i = 0; i < kGridPoints; ++i) {
            sum[i] += c[i];
        }
    }
    return sum;
}

std::optional<MeasureError> CheckSettings(const AutoEqSettings& s, std::size_t usable) {
    if (!ValidSmoothing(s.smoothing)) {
        return FileError("smoothing must be 3, 6, 12 or 24 (fractions of an octave) or 0 for none",
                         "平滑必须是 3、6、12 或 24 (倍频程分数), 或 0 表示不平滑");
    }
    if (!(s.range.lowHz >= kMinFrequency && s.range.highHz <= kMaxFrequency &&
          s.range.lowHz < s.range.highHz)) {
        return FileError("the correction range must lie within 20..20000 Hz, low below high",
                         "校正范围必须在 20..20000 Hz 之内, 下限低于上限");
    }
    if (!(s.maxBoostDb >= 0.0 && s.maxBoostDb <= 20.0)) {
        return FileError("the maximum boost must be 0..20 dB", "最大提升必须为 0..20 dB");
    }
    if (s.maxBands < -1 || s.maxBands > static_cast<int>(usable)) {
        return FileError(fmt::format("the channel has {} bands", usable),
                         fmt::format("该通道有 {} 个频段", usable));
    }
    return std::nullopt;
}

}  // namespace

std::variant<AutoEqResult, MeasureError> FitAutoEq(const AutoEqInput& input, const AutoEqSettings& settings) {
    const std::size_t usable = input.current.size();
    if (auto error = CheckSettings(settings, usable)) {
        return *error;
    }
    Scene scene;
    scene.measurement = ResampleToGrid(input.measurement, settings.smoothing);
    const GridSpan span = settings.range.Span();
    FitData& d = scene.data;
    for (std::size_t i = span.first; i <= span.last && i < kGridPoints; ++i) {
        if (scene.measurement.valid[i] && input.target.valid[i]) {
            d.points.push_back(i);
            d.base.push_back(scene.measurement.db[i] + input.fixedDb[i]);
            d.target.push_back(input.target.db[i]);
        }
    }
    if (d.points.size() < kMinFitPoints) {
        return FileError(
            fmt::format("the measurement and the target do not cover {}..{} Hz",
                        FormatFixed(settings.range.lowHz, 0), FormatFixed(settings.range.highHz, 0)),
            fmt::format("测量和目标未覆盖 {}..{} Hz", FormatFixed(settings.range.lowHz, 0),
                        FormatFixed(settings.range.highHz, 0)));
    }
    AutoEqResult result;
    result.range = {kFrequencyGrid[d.points.front()], kFrequencyGrid[d.points.back()]};
    const GridSpan fitted = result.range.Span();
    for (std::size_t i = 0; i < kGridPoints; i += kLimitPointStep) {
        d.limitPoints.push_back(i);
    }
    d.maxBoostDb = settings.maxBoostDb;
    d.lowLog2Hz = std::log2(result.range.lowHz);
    d.highLog2Hz = std::log2(result.range.highHz);
    d.minOctaves = kMinOctaves;
    d.maxOctaves = kMaxOctaves;
    d.maxGain = std::min(20.0, settings.maxBoostDb);
    d.minGain = -20.0;
    if (d.maxGain <= d.minGain) {
        d.maxGain = d.minGain + 1e-3;
    }
    scene.maxBandCodeGain = kGainCodeZero + static_cast<int>(std::floor(settings.maxBoostDb * 10.0 + 1e-9));

    // Bands kept as a start: peaking bands are fitted further, shelves stay as they are.
    SmoothBandSet free;
    if (settings.keep) {
        for (const BandSetting& b : input.current) {
            if (b.IsFlat()) {
                continue;
            }
            if (b.kind == kKindPeaking) {
                const double hz =
                    kFrequencyGrid[static_cast<std::size_t>(dsp::NearestGridPoint(b.frequency))];
                free.Push({std::clamp(std::log2(hz), d.lowLog2Hz, d.highLog2Hz),
                           BandwidthFromCode(b.bandwidthCode), std::clamp(b.GainDb(), d.minGain, d.maxGain)});
            } else {
                scene.keptFixed.push_back(b);
            }
        }
    }
    d.fixedBands = SettingsSum(scene.keptFixed);
    const std::size_t limit =
        std::max(settings.maxBands < 0 ? usable : static_cast<std::size_t>(settings.maxBands),
                 free.Size() + scene.keptFixed.size());

    // Greedy placement, each new band followed by a short joint fit.
    double level = MeanLevel(scene, free.Sum(d.fixedBands));
    SolveWindows(scene, free, level);
    while (free.Size() + scene.keptFixed.size() < limit) {
        SmoothBand next;
        const dsp::Response sum = free.Sum(d.fixedBands);
        if (!NextBand(scene, sum, level, next)) {
            break;
        }
        const double cost = Cost(scene, sum, level);
        const double levelBefore = level;
        free.Push(next);
        SolveSome(scene, free, free.Size() - 1, 1, level, kNewBandEvaluations);
        if (Cost(scene, free.Sum(d.fixedBands), level) > cost * (1.0 - kMinGain)) {
            free.Pop();  // the band brings next to nothing: the rest is beyond what bands can do
            level = levelBefore;
            break;
        }
        if (free.Size() % kJointEvery == 0) {
            SolveWindows(scene, free, level);
        }
    }
    for (int pass = 0; pass < kFinalPasses; ++pass) {
        SolveWindows(scene, free, level);
    }

    // Onto the unit's values.
    std::vector<BandSetting> snapped;
    for (const SmoothBand& b : free.Bands()) {
        snapped.push_back(Snap(b, scene.maxBandCodeGain));
    }
    SnappedFit fit(scene, snapped);
    fit.MakeFeasible();
    fit.Refine();
    fit.MakeFeasible();

    std::vector<BandSetting> used = scene.keptFixed;
    for (const BandSetting& b : fit.Bands()) {
        if (!b.IsFlat()) {
            used.push_back(b);
        }
    }
    std::stable_sort(used.begin(), used.end(),
                     [](const BandSetting& a, const BandSetting& b) { return a.frequency < b.frequency; });
    result.bandsUsed = static_cast<int>(used.size());
    result.bands = used;
    for (std::size_t j = used.size(); j < usable; ++j) {
        BandSetting rest = input.current[j];
        rest.gainCode = kGainCodeZero;
        result.bands.push_back(rest);
    }

    const GridCurve withFixed = Plus(scene.measurement, input.fixedDb);
    std::vector<BandSetting> current(input.current.begin(), input.current.end());
    result.before = AlignedDeviation(Plus(withFixed, SettingsSum(current)), input.target, fitted);
    const dsp::Response after = SettingsSum(result.bands);
    result.after = AlignedDeviation(Plus(withFixed, after), input.target, fitted);
    result.levelDb = AlignmentOffset(Plus(withFixed, after), input.target, fitted).value_or(0.0);
    return result;
}

}  // namespace measure
