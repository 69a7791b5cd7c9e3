/*
 * Finds the unit band setting whose model curve is closest to a text filter's standard curve, and
 * turns a band back into filter text. Matcher scores a setting by CurveDistance over ImportSpan
 * and ranks by root mean square, then by largest difference. A peaking filter starts from the grid
 * point nearest Fc and the nearest gain code, scans bandwidth codes coarsely, then descends
 * through PeakingNeighbours. A shelf scans 49 frequencies per slope, then descends through
 * ShelfNeighbours. ExportBand keeps the designed frequency and the gain and fits Q by
 * golden-section search.
 */
#include "measure/BandMatcher.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "dsp/FilterDesign.h"
#include "measure/StandardFilter.h"

namespace measure {
namespace {

// Local search stops after this many improvements; a match needs a few dozen.
constexpr int kMaxMoves = 2000;

struct Scored {
    BandSetting band;
    Distance distance;
};

class Matcher {
public:
    explicit Matcher(const dsp::Response& target) : target_(target) {}

    Scored Score(const BandSetting& band) const {
        return {band, CurveDistance(ModelCurve(band), target_, ImportSpan())};
    }

    // Takes a candidate when it is closer (root mean square first, then the largest difference).
    static bool Better(const Scored& a, const Scored& b) {
        // Differences below 1e-12 count as equal, so rounding noise in rms leaves the decision to
        // max.
        constexpr double kTie = 1e-12;
        if (a.distance.rms < b.distance.rms - kTie) {
            return true;
        }
        return a.distance.rms <= b.distance.rms + kTie && a.distance.max < b.distance.max - kTie;
    }

    // Steps to neighbouring settings while one is closer.
    template <typename Neighbours>
    Scored Descend(Scored best, Neighbours neighbours) const {
        for (int move = 0; move < kMaxMoves; ++move) {
            bool improved = false;
            // The neighbour list is built once per pass from the setting at the pass's start, and
            // the pass keeps the closest of them. The loop ends when a pass finds nothing closer
            // or after kMaxMoves passes.
            for (const BandSetting& candidate : neighbours(best.band)) {
                const Scored s = Score(candidate);
                if (Better(s, best)) {
                    best = s;
                    improved = true;
                }
            }
            if (!improved) {
                break;
            }
        }
        return best;
    }

private:
    const dsp::Response& target_;
};

int ClampGainCode(int code) {
    return std::clamp(code, 0, kGainCodeMax);
}

int NearestGainCode(double db) {
    // Rounds to 0.1 dB steps around kGainCodeZero and clamps to 0..kGainCodeMax. A gain that
    // rounds to zero is pushed one step away from flat: 0.03 dB gives kGainCodeZero + 1, -0.04 dB
    // gives kGainCodeZero - 1, and exactly 0 goes up.
    const int code = ClampGainCode(static_cast<int>(std::lround(db * 10.0)) + kGainCodeZero);
    if (code != kGainCodeZero) {
        return code;
    }
    return db < 0.0 ? kGainCodeZero - 1 : kGainCodeZero + 1;  // a band at 0 dB would be flat
}

// Peaking neighbours: the next reachable grid points, bandwidth codes one and eight away, gain codes
// one away (never 0 dB).
std::vector<BandSetting> PeakingNeighbours(const BandSetting& b) {
    std::vector<BandSetting> out = GridNeighbours(b);
    for (int step : {-8, -1, 1, 8}) {
        const int code = b.bandwidthCode + step;
        if (code >= kBandwidthCodeMin && code <= kBandwidthCodeMax) {
            BandSetting n = b;
            n.bandwidthCode = code;
            out.push_back(n);
        }
    }
    for (int step : {-1, 1}) {
        const int code = ClampGainCode(b.gainCode + step);
        // A step is dropped when it would land on flat or when clamping left the code where it
        // was.
        if (code != kGainCodeZero && code != b.gainCode) {
            BandSetting n = b;
            n.gainCode = code;
            out.push_back(n);
        }
    }
    return out;
}

int ShelfFrequency(double hz) {
    return std::clamp(static_cast<int>(std::lround(hz)), kMinFrequency, kMaxFrequency);
}

std::vector<BandSetting> ShelfNeighbours(const BandSetting& b) {
    std::vector<BandSetting> out;
    // Shelf frequencies need not sit on the grid. These factors move 1000 Hz to 970, 995, 1005 and
    // 1030 Hz, and the loop below adds 999 and 1001 Hz as fine steps.
    for (double factor : {0.97, 0.995, 1.005, 1.03}) {
        BandSetting n = b;
        n.frequency = ShelfFrequency(b.frequency * factor);
        if (n.frequency != b.frequency) {
            out.push_back(n);
        }
    }
    for (int step : {-1, 1}) {
        BandSetting n = b;
        n.frequency = std::clamp(b.frequency + step, kMinFrequency, kMaxFrequency);
        out.push_back(n);
        n = b;
        n.gainCode = ClampGainCode(b.gainCode + step);
        if (n.gainCode != kGainCodeZero) {
            out.push_back(n);
        }
    }
    return out;
}

BandMatch MatchPeaking(const TextFilter& filter, const Matcher& matcher) {
    BandSetting start;
    start.kind = kKindPeaking;
    int index = dsp::NearestGridPoint(filter.fc);
    // Grid points that no whole-hertz frequency reaches read 0, so the start moves up to the next
    // point that can be set.
    while (GridPointFrequency(index) == 0) {
        ++index;
    }
    start.frequency = GridPointFrequency(index);
    start.gainCode = NearestGainCode(filter.gain);
    // A coarse pass over the bandwidth codes finds the right region; the descent does the rest.
    Scored best = matcher.Score(start);
    for (int code = kBandwidthCodeMin; code <= kBandwidthCodeMax; code += 6) {
        BandSetting b = start;
        b.bandwidthCode = code;
        const Scored s = matcher.Score(b);
        if (Matcher::Better(s, best)) {
            best = s;
        }
    }
    best = matcher.Descend(best, PeakingNeighbours);
    return {best.band, best.distance};
}

BandMatch MatchShelf(const TextFilter& filter, const Matcher& matcher) {
    const int kind = filter.type == TextFilterType::LowShelf ? kKindLowShelf : kKindHighShelf;
    Scored best{};
    bool have = false;
    for (int slope : {0, 1}) {
        // The model's corner lies some way from the centre the text gives: scan two octaves each way.
        for (int k = -24; k <= 24; ++k) {
            BandSetting b;
            b.kind = kind;
            b.slope = slope;
            b.gainCode = NearestGainCode(filter.gain);
            b.frequency = ShelfFrequency(filter.fc * std::exp2(k / 12.0));
            const Scored s = matcher.Score(b);
            // have makes the first candidate the starting best, since best begins as a
            // default-constructed value.
            if (!have || Matcher::Better(s, best)) {
                best = s;
                have = true;
            }
        }
    }
    best = matcher.Descend(best, ShelfNeighbours);
    return {best.band, best.distance};
}

// Q of the standard curve closest to a model curve: golden-section search on log Q.
double FitQ(const TextFilter& base, const dsp::Response& model) {
    const GridSpan all{};
    auto cost = [&](double logQ) {
        TextFilter f = base;
        f.q = std::exp(logQ);
        f.slopeDb = 0.0;
        return CurveDistance(StandardCurve(f), model, all).rms;
    };
    double lo = std::log(0.02);
    double hi = std::log(60.0);
    const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
    // Golden-section search: ratio is about 0.618, and each step drops the side with the higher
    // cost and reuses one evaluation. The log interval starts about 8.0 wide (ln 3000), so
    // shrinking it below 1e-9 takes about 48 steps.
    double x1 = hi - ratio * (hi - lo);
    double x2 = lo + ratio * (hi - lo);
    double f1 = cost(x1);
    double f2 = cost(x2);
    for (int i = 0; i < 100 && hi - lo > 1e-9; ++i) {
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - ratio * (hi - lo);
            f1 = cost(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + ratio * (hi - lo);
            f2 = cost(x2);
        }
    }
    return std::exp((lo + hi) / 2.0);
}

}  // namespace

BandMatch MatchFilter(const TextFilter& filter) {
    const dsp::Response target = StandardCurve(filter);
    const Matcher matcher(target);
    // Any type other than Peaking is matched as a shelf.
    return filter.type == TextFilterType::Peaking ? MatchPeaking(filter, matcher)
                                                  : MatchShelf(filter, matcher);
}

TextFilter ExportBand(const BandSetting& band) {
    TextFilter f;
    // Kinds other than the two shelves are exported as peaking.
    f.type = band.kind == kKindLowShelf    ? TextFilterType::LowShelf
             : band.kind == kKindHighShelf ? TextFilterType::HighShelf
                                           : TextFilterType::Peaking;
    // The centre is the frequency DesignFilter designs the band at, not band.frequency.
    f.fc = dsp::DesignFilter(band.Params()).designFrequency;
    f.gain = band.GainDb();
    f.q = FitQ(f, ModelCurve(band));
    return f;
}

}  // namespace measure
