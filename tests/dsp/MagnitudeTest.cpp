// The magnitude formula used on the grid (transfer function multiplied through by e^jw) equals
// |H(e^jw)| evaluated directly with complex arithmetic, for every kind of section the designs make.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "dsp/FilterDesign.h"
#include "dsp/ResponseEval.h"

namespace {

using dsp::FilterParams;

// In long double, so that the comparison measures the grid formula's own rounding, which in the
// stop band (1 - cos w of order 1e-7) is of order 1e-10 relative.
std::complex<long double> H(const dsp::Biquad& s, double w) {
    using C = std::complex<long double>;
    const C z1 = std::polar(1.0L, static_cast<long double>(-w));
    const C z2 = z1 * z1;
    const auto b0 = static_cast<long double>(s.b0);
    const auto b1 = static_cast<long double>(s.b1);
    const auto b2 = static_cast<long double>(s.b2);
    const auto a1 = static_cast<long double>(s.a1);
    const auto a2 = static_cast<long double>(s.a2);
    return (b0 + b1 * z1 + b2 * z2) / (1.0L + a1 * z1 + a2 * z2);
}

constexpr double kRelative = 1e-8;
constexpr double kDecibels = 1e-7;

struct Kind {
    const char* name;
    FilterParams params;
};

std::vector<Kind> SectionKinds() {
    std::vector<Kind> kinds;
    FilterParams p;
    p.flat = false;
    p.gain = 7.5;
    p.frequency = 1200;
    p.bandwidth = 0.7;
    kinds.push_back({"peaking", p});
    p.gain = -9.0;
    p.kind = kKindLowShelf;
    p.slope = 1;
    kinds.push_back({"low shelf", p});
    p.kind = kKindHighShelf;
    p.slope = 0;
    kinds.push_back({"high shelf", p});
    FilterParams x;
    x.layoutMode = FilterLayout::kCrossover;
    x.frequency = 700;
    x.family = kFamilyButterworth;
    x.slope = 3;  // a first-order and two second-order sections
    x.kind = kKindHighPass;
    kinds.push_back({"high-pass first and second order", x});
    x.kind = kKindLowPass;
    kinds.push_back({"low-pass first and second order", x});
    x.family = kFamilyBessel;
    x.slope = 5;  // bilinear pairs, one of them first order
    kinds.push_back({"Bessel low-pass pairs", x});
    x.kind = kKindHighPass;
    kinds.push_back({"Bessel high-pass", x});
    return kinds;
}

TEST(Magnitude, GridFormulaEqualsComplexTransferFunction) {
    const dsp::GridTrig& trig = dsp::GridTrig::Get();
    for (const Kind& kind : SectionKinds()) {
        const dsp::Cascade c = dsp::DesignFilter(kind.params);
        ASSERT_GT(c.count, 0) << kind.name;
        for (int k = 0; k < c.count; ++k) {
            const dsp::Biquad& s = c.sections[static_cast<std::size_t>(k)];
            for (std::size_t i = 0; i < kGridPoints; ++i) {
                const double w = 6.2831852 * kFrequencyGrid[i] / 96000.0;
                const auto expected = static_cast<double>(std::norm(H(s, w)));
                EXPECT_NEAR(dsp::MagnitudeSquared(s, trig.Cos()[i], trig.Sin()[i]), expected,
                            expected * kRelative)
                    << kind.name << " section " << k << " point " << i;
            }
        }
    }
}

TEST(Magnitude, CascadeCurveIsTheSumOfSectionDecibels) {
    for (const Kind& kind : SectionKinds()) {
        const dsp::Cascade c = dsp::DesignFilter(kind.params);
        dsp::Response curve;
        dsp::EvaluateCascade(c, curve);
        for (std::size_t i = 0; i < kGridPoints; ++i) {
            const double w = 6.2831852 * kFrequencyGrid[i] / 96000.0;
            double db = 0.0;
            for (int k = 0; k < c.count; ++k) {
                db += 20.0 * static_cast<double>(
                                 std::log10(std::abs(H(c.sections[static_cast<std::size_t>(k)], w))));
            }
            EXPECT_NEAR(curve[i], db, kDecibels) << kind.name << " point " << i;
        }
    }
}

TEST(Magnitude, EmptyCascadeIsZeroDecibels) {
    dsp::Response curve;
    curve.fill(5.0);
    dsp::EvaluateCascade(dsp::Cascade{}, curve);
    for (const double v : curve) {
        EXPECT_EQ(v, 0.0);
    }
}

}  // namespace
