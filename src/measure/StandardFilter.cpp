/*
 * Turns one filter-text filter into a biquad cascade at kStandardSampleRate using the audio EQ
 * cookbook's peaking and shelf formulas, and into its dB response at the grid points. EffectiveQ
 * supplies the Q those formulas need, converting a shelf's slope when no Q is given. StandardCurve
 * designs the cascade and then evaluates it.
 */
#include "measure/StandardFilter.h"

#include <cmath>
#include <numbers>

#include "dsp/ResponseEval.h"

namespace measure {
namespace {

// A shelf slope of 12 dB per octave is the cookbook's shelf slope S = 1.
constexpr double kDbPerShelfSlope = 12.0;

}  // namespace

double EffectiveQ(const TextFilter& filter) {
    // A given Q takes precedence over a slope; with neither set, the stored non-positive q is
    // returned unchanged.
    if (filter.q > 0.0 || filter.slopeDb <= 0.0) {
        return filter.q;
    }
    const double a = std::pow(10.0, filter.gain / 40.0);
    const double s = filter.slopeDb / kDbPerShelfSlope;
    // This is the cookbook relation 1/Q² = (A + 1/A)(1/S - 1) + 2. Example: 12 dB/octave gives S =
    // 1, so inner = 2 and Q ≈ 0.707 at any gain.
    const double inner = (a + 1.0 / a) * (1.0 / s - 1.0) + 2.0;
    return inner > 0.0 ? 1.0 / std::sqrt(inner) : 1e3;  // steeper than the shelf can be: nearly a step
}

dsp::Cascade DesignStandard(const TextFilter& filter) {
    dsp::Cascade out;
    out.designFrequency = filter.fc;
    // A zero-gain filter is an empty cascade, which gives a flat 0 dB response; designFrequency is
    // set all the same.
    if (filter.gain == 0.0) {
        return out;
    }
    const double w0 = 2.0 * std::numbers::pi * filter.fc / kStandardSampleRate;
    // A is the square root of the linear gain: +6 dB gives 10^(6/40) ≈ 1.41.
    const double a = std::pow(10.0, filter.gain / 40.0);
    const double c = std::cos(w0);
    const double alpha = std::sin(w0) / (2.0 * EffectiveQ(filter));
    switch (filter.type) {
        case TextFilterType::Peaking:
            // The arguments are the cookbook's denominator terms a0, a1, a2 followed by its
            // numerator terms b0, b1, b2; both shelf cases below pass them in the same order.
            out.Add(dsp::Biquad::Normalised(1.0 + alpha / a, -2.0 * c, 1.0 - alpha / a, 1.0 + alpha * a,
                                            -2.0 * c, 1.0 - alpha * a));
            break;
        case TextFilterType::LowShelf: {
            // b is the cookbook's 2·sqrt(A)·alpha term shared by the shelf coefficients.
            const double b = 2.0 * std::sqrt(a) * alpha;
            out.Add(dsp::Biquad::Normalised((a + 1) + (a - 1) * c + b, -2.0 * ((a - 1) + (a + 1) * c),
                                            (a + 1) + (a - 1) * c - b, a * ((a + 1) - (a - 1) * c + b),
                                            2.0 * a * ((a - 1) - (a + 1) * c),
                                            a * ((a + 1) - (a - 1) * c - b)));
            break;
        }
        case TextFilterType::HighShelf: {
            const double b = 2.0 * std::sqrt(a) * alpha;
            out.Add(dsp::Biquad::Normalised((a + 1) - (a - 1) * c + b, 2.0 * ((a - 1) - (a + 1) * c),
                                            (a + 1) - (a - 1) * c - b, a * ((a + 1) + (a - 1) * c + b),
                                            -2.0 * a * ((a - 1) + (a + 1) * c),
                                            a * ((a + 1) + (a - 1) * c - b)));
            break;
        }
    }
    return out;
}

dsp::Response StandardCurve(const TextFilter& filter) {
    dsp::Response out{};
    dsp::EvaluateCascade(DesignStandard(filter), out);
    return out;
}

}  // namespace measure
