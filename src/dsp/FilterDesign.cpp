/*
 * Turns one filter's parameters into a cascade of normalised biquad sections for the response
 * graph. DesignFilter picks a design by kind, and returns an empty cascade for switched-off or
 * unknown settings. Crossovers take a row of per-section design values chosen by slope. Most
 * crossovers become second-order sections, with a first-order section first on odd rows. The
 * Bessel low-pass instead maps analog section pairs through the bilinear substitution with k =
 * tan(w0/2). Each design that reaches its frequency step records that frequency in
 * designFrequency.
 */
#include "dsp/FilterDesign.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "dsp/FilterVocabulary.h"

namespace dsp {
namespace {

using Values4 = std::array<double, 4>;

// Design values d = 1 / (2Q) per row; 0 means no section.
constexpr std::array<Values4, kCrossoverRows> kLinkwitzRiley = {{
    {1.0, 0, 0, 0},
    {1.0, 0.70422535211, 0, 0},
    {0.70422535211, 0.70422535211, 0, 0},
    {1.0, 0.62, 0.62, 0},
    {1.0, 0.5, 0.5, 0},
    {1.0, 0.453134315, 0.92592592593, 0.453134315},
    {0.92592592593, 0.373134315, 0.92592592593, 0.373134315},
}};

// Same layout as the Linkwitz-Riley rows: up to four values per row, a zero slot skipped. On odd
// rows the first value drives the first-order section, so row 3 gives one first-order and two
// second-order sections.
constexpr std::array<Values4, kCrossoverRows> kButterworth = {{
    {0.70422535, 0, 0, 0},
    {1.0, 0.5, 0, 0},
    {0.92592593, 0.38167939, 0, 0},
    {1.0, 0.8064616129, 0.3086417953, 0},
    {0.96153846, 0.70422535211, 0.2590673575, 0},
    {1.0, 0.90909090909, 0.625, 0.2222222222},
    {0.98039216, 0.83333333, 0.55555556, 0.1953125},
}};

// Used by DesignSecondOrderCrossover like the other families, but at the set frequency divided by
// this row's kBesselHighPassDivisor entry.
constexpr std::array<Values4, kCrossoverRows> kBesselHighPass = {{
    {0.70422535, 0, 0, 0},
    {0.756, 0.72463768, 0, 0},
    {0.96153846, 0.61728395, 0, 0},
    {0.6656, 0.8928571428, 0.54347826, 0},
    {0.980392156, 0.819672131, 0.490196, 0},
    {0.5937, 0.943396226415, 0.757575757576, 0.4424778761},
    {0.98039216, 0.89285714, 0.70422535, 0.40650406},
}};

// Indexed by the same row as kBesselHighPass. DesignCrossover also stores the divided frequency as
// designFrequency.
constexpr std::array<double, kCrossoverRows> kBesselHighPassDivisor = {
    1.2683112435, 1.2854981442, 1.5006420029, 1.3854981442, 1.5554981442, 1.5554981442, 1.679120141};

// Bessel low-pass: analog sections 1 / (v s^2 + u s + 1); u = 0 means no section.
struct AnalogPair {
    // Coefficient of s. Zero makes DesignBesselLowPass skip the pair, so unused trailing slots,
    // which default to zero, add nothing.
    double u = 0.0;
    // Coefficient of s^2. With v = 0, as in {0.6656, 0}, numerator and denominator of the mapped
    // section share a (1 + z^-1) factor, so the section behaves as first order.
    double v = 0.0;
};
using Pairs4 = std::array<AnalogPair, 4>;

// One row per crossover row, up to four analog pairs each, cascaded in order.
constexpr std::array<Pairs4, kCrossoverRows> kBesselLowPass = {{
    {{{1.0, 0.3333333333}}},
    {{{0.5693712514, 0.154812441}, {0.430628846, 0}}},
    {{{0.369, 0.087858766}, {0.6278294896, 0.109408}}},
    {{{0.6656, 0}, {1.1402, 0.4128}, {0.6216, 0.3245}}},
    {{{1.2217, 0.3887}, {0.9686, 0.3505}, {0.5131, 0.2756}}},
    {{{0.5937, 0}, {1.0944, 0.3395}, {0.8304, 0.3011}, {0.4332, 0.2381}}},
    {{{0.117235677, 0.02064747},
      {0.226516664, 0.0259273886},
      {0.3067559, 0.0294683265},
      {0.3494916166, 0.031272257}}},
}};

// Applied to the low-pass frequency before design. Rows holding 1.0 leave it unchanged, e.g. row 0
// at 1000 Hz designs at about 734.4 Hz.
constexpr std::array<double, kCrossoverRows> kBesselLowPassDivisor = {
    1.3616541287, 1.75567236868, 2.1139176749, 1.0, 1.0, 1.0, 3.17961723751};

// Shelf corner factor and shelf slope S by kind and slope.
struct ShelfShape {
    int kind;
    int slope;
    // Multiplies the set frequency to give the shelf corner, e.g. a 1000 Hz low shelf at
    // kShelfSlope6 is designed and reported at 2000 Hz.
    double cornerFactor;
    // Enters alpha through (1/s - 1): 0.5 makes that factor 1, 1.3 makes it negative and narrows
    // alpha.
    double s;
};
// Only these four (kind, slope) pairs have a design; any other slope code leaves DesignShelf with
// an empty cascade.
constexpr std::array<ShelfShape, 4> kShelfShapes = {{
    {kKindLowShelf, kShelfSlope6, 2.0, 0.5},
    {kKindLowShelf, kShelfSlope12, 1.2727272727, 1.3},
    {kKindHighShelf, kShelfSlope6, 0.4545454546, 0.5},
    {kKindHighShelf, kShelfSlope12, 0.76923076923, 1.3},
}};

// True for rows 1, 3 and 5. Callers pass rows CrossoverRow has already checked to be non-negative.
bool OddRow(int row) {
    return row % 2 == 1;
}

// One section per nonzero entry of d, in table order. Slot 0 of an odd row becomes a first-order
// section, and every other nonzero slot becomes a second-order section at the same w0.
Cascade DesignSecondOrderCrossover(int kind, int row, const Values4& d, double w0) {
    Cascade out;
    const double c = std::cos(w0);
    const double sn = std::sin(w0);
    // Prewarp constant used only by the first-order section.
    const double k = std::tan(w0 / 2.0);
    const bool highPass = kind == kKindHighPass;
    for (std::size_t i = 0; i < d.size(); ++i) {
        if (d[i] == 0.0) {
            continue;
        }
        if (i == 0 && OddRow(row)) {
            // Odd orders start with a first-order section.
            if (highPass) {
                // Numerator 1, -1 puts a zero at DC, so the section passes high frequencies and
                // blocks DC.
                out.Add(Biquad::Normalised(d[0] * k + 1.0, d[0] * k - 1.0, 0.0, 1.0, -1.0, 0.0));
            } else {
                // Numerator k, k puts a zero at z = -1 (Nyquist); at DC the gain is 2k / 2k = 1.
                out.Add(Biquad::Normalised(k + d[0], k - d[0], 0.0, k, k, 0.0));
            }
            continue;
        }
        // alpha scales with the design value, e.g. d = 0.5 gives alpha = 0.5 sin w0; a smaller d
        // narrows the resonance.
        const double alpha = sn * d[i];
        if (highPass) {
            // Unity gain at Nyquist: at z = -1 the numerator is 2b + (1 + c) = 2(1 + c), matching
            // the denominator 2 + 2c.
            const double b = (1.0 + c) / 2.0;
            out.Add(Biquad::Normalised(1.0 + alpha, -2.0 * c, 1.0 - alpha, b, -(1.0 + c), b));
        } else {
            // Unity gain at DC: at z = 1 the numerator is 2b + (1 - c) = 2(1 - c), matching the
            // denominator 2 - 2c.
            const double b = (1.0 - c) / 2.0;
            out.Add(Biquad::Normalised(1.0 + alpha, -2.0 * c, 1.0 - alpha, b, 1.0 - c, b));
        }
    }
    return out;
}

Cascade DesignBesselLowPass(const Pairs4& pairs, double w0) {
    Cascade out;
    // Each pair maps with s = (1/k)(1 - z^-1)/(1 + z^-1), so w0 is hit exactly where the analog
    // section has its unit frequency.
    const double k = std::tan(w0 / 2.0);
    const double k2 = k * k;
    for (const AnalogPair& p : pairs) {
        if (p.u == 0.0) {
            continue;
        }
        // Multiplying 1/(v s^2 + u s + 1) through by k^2(1 + z^-1)^2 gives these terms:
        // denominator v + uk + k^2, 2k^2 - 2v, v - uk + k^2, numerator k^2(1 + z^-1)^2.
        out.Add(Biquad::Normalised(p.u * k + k2 + p.v, 2.0 * k2 - 2.0 * p.v, k2 - p.u * k + p.v, k2, 2.0 * k2,
                                   k2));
    }
    return out;
}

}  // namespace

int NearestGridPoint(double hz) {
    // The grid rises strictly, so the first point at or above hz is a binary search away.
    const auto above = std::lower_bound(kFrequencyGrid.begin(), kFrequencyGrid.end(), hz);
    // Above the last grid point (20000 Hz) the last index, 240, is the nearest.
    if (above == kFrequencyGrid.end()) {
        return static_cast<int>(kFrequencyGrid.size()) - 1;
    }
    const auto i = static_cast<int>(above - kFrequencyGrid.begin());
    // At or below the first grid point (19.7 Hz) nothing lies to the left, so index 0 is taken.
    if (i == 0) {
        return 0;
    }
    // Compares the distances to both neighbours. For 1015 Hz both are 15 Hz, so the upper point,
    // 1030 Hz at index 137, wins.
    return hz - *(above - 1) >= *above - hz ? i : i - 1;
}

int CrossoverRow(int slope, bool altSlopeList) {
    // The remap comes before the range check, so slope 1 on that list always gets row 2.
    if (altSlopeList && slope == 1) {
        return 2;
    }
    // Any other slope code is used as the row directly when it lies in 0 .. kCrossoverRows - 1.
    if (slope < 0 || slope >= kCrossoverRows) {
        return -1;
    }
    return slope;
}

Cascade DesignPeaking(int frequency, double gain, double bandwidth) {
    // Snaps first, e.g. 1010 Hz designs at 1000 Hz (index 136), since 10 Hz is nearer than 20 Hz.
    return DesignPeakingAt(kFrequencyGrid[static_cast<std::size_t>(NearestGridPoint(frequency))], gain,
                           bandwidth);
}

Cascade DesignPeakingAt(double f0, double gain, double bandwidth) {
    // Amplitude root of the gain: 12 dB gives a of about 1.995, and the peak gain at f0 is a^2.
    const double a = std::pow(10.0, gain / 40.0);
    const double w0 = f0 * kBandRadPerHz;
    const double s = std::sin(w0);
    // Bandwidth in octaves is scaled by kBandwidthFactor and by w0 / sin w0 before the sinh, so
    // one bandwidth gives a similar width across the grid.
    const double alpha = s * std::sinh(kBandwidthFactor * bandwidth * w0 / s);
    const double c = std::cos(w0);
    Cascade out;
    out.Add(Biquad::Normalised(1.0 + alpha / a, -2.0 * c, 1.0 - alpha / a, 1.0 + alpha * a, -2.0 * c,
                               1.0 - alpha * a));
    // Records the grid frequency actually designed at, not the value passed in.
    out.designFrequency = f0;
    return out;
}

Cascade DesignShelf(int kind, int frequency, double gain, int slope) {
    const ShelfShape* shape = nullptr;
    // The loop keeps the last match, but the table's pairs are distinct, so at most one entry
    // matches.
    for (const ShelfShape& candidate : kShelfShapes) {
        if (candidate.kind == kind && candidate.slope == slope) {
            shape = &candidate;
        }
    }
    Cascade out;
    if (shape == nullptr) {
        return out;
    }
    const double corner = frequency * shape->cornerFactor;
    out.designFrequency = corner;
    // Zero gain draws flat yet still reports the corner in designFrequency.
    if (gain == 0.0) {
        return out;
    }
    const double w0 = corner * kBandRadPerHz;
    const double a = std::pow(10.0, gain / 40.0);
    // The slope term (a + 1/a)(1/s - 1) + 2 stays positive for the table's s values at moderate
    // gains; it sets how quickly the shelf turns.
    const double alpha = std::sin(w0) / 2.0 * std::sqrt((a + 1.0 / a) * (1.0 / shape->s - 1.0) + 2.0);
    const double b = 2.0 * std::sqrt(a) * alpha;
    const double c = std::cos(w0);
    // Low shelf with the cos terms signed so that a > 1 lifts the low end. The high-shelf branch
    // flips those signs to lift the top.
    if (kind == kKindLowShelf) {
        out.Add(Biquad::Normalised((a + 1) + (a - 1) * c + b, -2.0 * ((a - 1) + (a + 1) * c),
                                   (a + 1) + (a - 1) * c - b, a * ((a + 1) - (a - 1) * c + b),
                                   2.0 * a * ((a - 1) - (a + 1) * c), a * ((a + 1) - (a - 1) * c - b)));
    } else {
        out.Add(Biquad::Normalised((a + 1) - (a - 1) * c + b, 2.0 * ((a - 1) - (a + 1) * c),
                                   (a + 1) - (a - 1) * c - b, a * ((a + 1) + (a - 1) * c + b),
                                   -2.0 * a * ((a - 1) + (a + 1) * c), a * ((a + 1) + (a - 1) * c - b)));
    }
    return out;
}

Cascade DesignCrossover(int kind, int frequency, int family, int slope, bool altSlopeList) {
    Cascade out;
    const int row = CrossoverRow(slope, altSlopeList);
    // Returns empty when the slope has no row or the kind is not a crossover; designFrequency is
    // then left unset.
    if (row < 0 || (kind != kKindHighPass && kind != kKindLowPass)) {
        return out;
    }
    const auto r = static_cast<std::size_t>(row);
    // Held as double so the Bessel divisors keep their fraction in both the design and the
    // reported frequency.
    double f = frequency;
    switch (family) {
        case kFamilyLinkwitzRiley:
            out = DesignSecondOrderCrossover(kind, row, kLinkwitzRiley[r], f * kCrossoverRadPerHz);
            break;
        case kFamilyButterworth:
            out = DesignSecondOrderCrossover(kind, row, kButterworth[r], f * kCrossoverRadPerHz);
            break;
        case kFamilyBessel:
            if (kind == kKindHighPass) {
                f = f / kBesselHighPassDivisor[r];
                out = DesignSecondOrderCrossover(kind, row, kBesselHighPass[r], f * kCrossoverRadPerHz);
            } else {
                f = f / kBesselLowPassDivisor[r];
                out = DesignBesselLowPass(kBesselLowPass[r], f * kCrossoverRadPerHz);
            }
            break;
        // An unknown family returns the empty cascade without setting designFrequency.
        default:
            return out;
    }
    // For Bessel this is the divided frequency, not the one the user set.
    out.designFrequency = f;
    return out;
}

Cascade DesignFilter(const FilterParams& p) {
    switch (p.kind) {
        case kKindPeaking:
        case kKindLowShelf:
        case kKindHighShelf:
            // A flat or bypassed band draws nothing, whatever its gain.
            if (p.BypassedOrFlat()) {
                return {};
            }
            return p.kind == kKindPeaking ? DesignPeaking(p.frequency, p.gain, p.bandwidth)
                                          : DesignShelf(p.kind, p.frequency, p.gain, p.slope);
        case kKindHighPass:
            // A high-pass at its off frequency, or with slope kSlopeOff, draws nothing.
            if (p.frequency == kHighPassOffHz || p.slope == kSlopeOff) {
                return {};
            }
            return DesignCrossover(p.kind, p.frequency, p.family, p.slope, p.altSlopeList);
        case kKindLowPass:
            // Likewise a low-pass at its off frequency or with slope kSlopeOff.
            if (p.frequency == kLowPassOffHz || p.slope == kSlopeOff) {
                return {};
            }
            return DesignCrossover(p.kind, p.frequency, p.family, p.slope, p.altSlopeList);
        default:
            return {};
    }
}

}  // namespace dsp
