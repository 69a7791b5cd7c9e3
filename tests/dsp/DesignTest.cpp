// The designs of the display filters: which frequency each is designed at, which sections it has,
// and when it draws flat.

#include <gtest/gtest.h>

#include <cmath>

#include "dsp/FilterDesign.h"
#include "dsp/FilterResponse.h"

namespace {

using dsp::Biquad;
using dsp::Cascade;
using dsp::FilterParams;

FilterParams Band(int hz, double gain, double bandwidth = 1.0) {
    FilterParams p;
    p.frequency = hz;
    p.gain = gain;
    p.flat = gain == 0.0;
    p.bandwidth = bandwidth;
    return p;
}

// Crossover parameters carry a family and a slope row; alt selects the short slope list.
FilterParams Crossover(int kind, int hz, int family, int slope, bool alt = false) {
    FilterParams p;
    p.kind = kind;
    p.frequency = hz;
    p.family = family;
    p.slope = slope;
    p.altSlopeList = alt;
    p.layoutMode = FilterLayout::kCrossover;
    return p;
}

bool AllZero(const dsp::Response& r) {
    for (const double v : r) {
        if (v != 0.0) {
            return false;
        }
    }
    return true;
}

TEST(PeakingDesign, IsDesignedAtTheNearestGridFrequency) {
    struct Case {
        int set;
        double designed;
    };
    // Each set frequency moves to the nearest grid frequency. 1015 lies nearer 1030 than 1000, and
    // 102 is on the grid. 10 and 25000 fall outside the grid and clamp to its first and last
    // points, 19.7 and 20000.
    const Case cases[] = {{5040, 5000}, {102, 102}, {1015, 1030}, {10, 19.7}, {25000, 20000}, {999, 1000}};
    for (const Case& c : cases) {
        const Cascade k = dsp::DesignFilter(Band(c.set, 6.0));
        ASSERT_EQ(k.count, 1) << c.set;
        EXPECT_DOUBLE_EQ(k.designFrequency, c.designed) << c.set;
    }
}

TEST(PeakingDesign, UsesTheUnitsBandwidthFactor) {
    // alpha = sin w0 * sinh(0.60314718 * N * w0 / sin w0), w0 = f0 * 6.544985e-05.
    const Cascade k = dsp::DesignPeaking(1000, 6.0, 1.0);
    // a is A = 10^(gain/40); every coefficient is divided by a0 = 1 + alpha/A, and b1 equals a1.
    const double a = std::pow(10.0, 6.0 / 40.0);
    const double w0 = 1000 * 6.544985e-05;
    const double alpha = std::sin(w0) * std::sinh(0.60314718 * 1.0 * w0 / std::sin(w0));
    const double a0 = 1 + alpha / a;
    const Biquad& s = k.sections[0];
    EXPECT_DOUBLE_EQ(s.b0, (1 + alpha * a) / a0);
    EXPECT_DOUBLE_EQ(s.b1, -2 * std::cos(w0) / a0);
    EXPECT_DOUBLE_EQ(s.b2, (1 - alpha * a) / a0);
    EXPECT_DOUBLE_EQ(s.a1, -2 * std::cos(w0) / a0);
    EXPECT_DOUBLE_EQ(s.a2, (1 - alpha / a) / a0);
}

TEST(FlatCurves, BypassedFlatAndOffFiltersDrawZeroEverywhere) {
    FilterParams bypassed = Band(1000, 6.0);
    bypassed.bypass = true;
    FilterParams flatShelf = Band(200, 0.0);
    flatShelf.kind = kKindLowShelf;
    FilterParams bypassedShelf = Band(5000, -4.0);
    bypassedShelf.kind = kKindHighShelf;
    bypassedShelf.bypass = true;
    // Zero gain, bypass, a 20 Hz high-pass, a 20000 Hz low-pass and kSlopeOff each draw flat.
    // IsFlat must be true and every value exactly zero.
    const FilterParams cases[] = {
        Band(1000, 0.0),
        bypassed,
        flatShelf,
        bypassedShelf,
        Crossover(kKindHighPass, 20, kFamilyButterworth, 2),
        Crossover(kKindLowPass, 20000, kFamilyBessel, 6),
        Crossover(kKindHighPass, 500, kFamilyLinkwitzRiley, kSlopeOff),
        Crossover(kKindLowPass, 500, kFamilyButterworth, kSlopeOff),
    };
    for (const FilterParams& p : cases) {
        dsp::FilterResponse r;
        r.SetParams(p);
        EXPECT_TRUE(r.IsFlat()) << "kind " << p.kind << " at " << p.frequency;
        EXPECT_TRUE(AllZero(r.Values())) << "kind " << p.kind << " at " << p.frequency;
    }
}

TEST(FlatCurves, CrossoversJustInsideTheBandAreNotFlat) {
    // Only a high-pass at 20 Hz or lower and a low-pass at 20000 Hz or higher are flat. One hertz
    // inside, or the opposite kind at the same edge, designs sections.
    for (const FilterParams& p : {Crossover(kKindHighPass, 21, kFamilyButterworth, 2),
                                  Crossover(kKindLowPass, 19999, kFamilyButterworth, 2),
                                  Crossover(kKindLowPass, 20, kFamilyButterworth, 2),
                                  Crossover(kKindHighPass, 20000, kFamilyButterworth, 2)}) {
        EXPECT_FALSE(dsp::DesignFilter(p).Empty()) << p.kind << " " << p.frequency;
    }
}

TEST(ShelfDesign, CornerFactorAndZeroGain) {
    struct Case {
        int kind;
        int slope;
        double factor;
    };
    // The shelf is designed at 1000 times a factor chosen by kind and slope, for example 2000 Hz
    // for a low shelf with slope 0.
    const Case cases[] = {{kKindLowShelf, 0, 2.0},
                          {kKindLowShelf, 1, 1.2727272727},
                          {kKindHighShelf, 0, 0.4545454546},
                          {kKindHighShelf, 1, 0.76923076923}};
    for (const Case& c : cases) {
        const Cascade k = dsp::DesignShelf(c.kind, 1000, 4.0, c.slope);
        EXPECT_EQ(k.count, 1);
        EXPECT_DOUBLE_EQ(k.designFrequency, 1000 * c.factor);
        // Zero gain gives an empty cascade for every kind and slope here.
        EXPECT_TRUE(dsp::DesignShelf(c.kind, 1000, 0.0, c.slope).Empty());
    }
}

TEST(CrossoverDesign, ButterworthThirtyDbHasAFirstOrderAndTwoSecondOrderSections) {
    // Slope row 3 gives three sections: a first-order one followed by two second-order ones.
    const Cascade k = dsp::DesignFilter(Crossover(kKindHighPass, 1000, kFamilyButterworth, 3));
    ASSERT_EQ(k.count, 3);
    const double w0 = 1000 * 5.544985e-05;
    const double kk = std::tan(w0 / 2);
    // First order from d0 = 1.0: a0 = K + 1, a1 = K - 1, b = 1, -1.
    const Biquad& first = k.sections[0];
    EXPECT_DOUBLE_EQ(first.b0, 1 / (kk + 1));
    EXPECT_DOUBLE_EQ(first.b1, -1 / (kk + 1));
    EXPECT_EQ(first.b2, 0.0);
    EXPECT_DOUBLE_EQ(first.a1, (kk - 1) / (kk + 1));
    EXPECT_EQ(first.a2, 0.0);
    // The damping of each second-order section; alpha = sin(w0) * d, and the numerators are
    // high-pass ones built from 1 + cos(w0).
    const double d[] = {0.8064616129, 0.3086417953};
    for (int i = 0; i < 2; ++i) {
        const double alpha = std::sin(w0) * d[i];
        const double a0 = 1 + alpha;
        const Biquad& s = k.sections[i + 1];
        EXPECT_DOUBLE_EQ(s.a2, (1 - alpha) / a0) << i;
        EXPECT_DOUBLE_EQ(s.a1, -2 * std::cos(w0) / a0) << i;
        EXPECT_DOUBLE_EQ(s.b0, (1 + std::cos(w0)) / 2 / a0) << i;
        EXPECT_DOUBLE_EQ(s.b1, -(1 + std::cos(w0)) / a0) << i;
    }
}

TEST(CrossoverDesign, LowPassFirstOrderSectionOfOddRows) {
    // Row 5 is odd, so its first of four sections is first order: a low-pass one with b0 = b1 = K
    // / (K + 1) and no second-order terms.
    const Cascade k = dsp::DesignFilter(Crossover(kKindLowPass, 2000, kFamilyLinkwitzRiley, 5));
    ASSERT_EQ(k.count, 4);
    const double kk = std::tan(2000 * 5.544985e-05 / 2);
    EXPECT_DOUBLE_EQ(k.sections[0].b0, kk / (kk + 1.0));
    EXPECT_DOUBLE_EQ(k.sections[0].b1, kk / (kk + 1.0));
    EXPECT_DOUBLE_EQ(k.sections[0].a1, (kk - 1.0) / (kk + 1.0));
    EXPECT_EQ(k.sections[0].a2, 0.0);
}

TEST(CrossoverDesign, BesselLowPassDividesTheFrequencyAndUsesAnalogPairs) {
    const Cascade k = dsp::DesignFilter(Crossover(kKindLowPass, 1000, kFamilyBessel, 0));
    ASSERT_EQ(k.count, 1);
    // The divisor is lowDivisor[0] from the row table in the next test.
    const double f = 1000 / 1.3616541287;
    EXPECT_DOUBLE_EQ(k.designFrequency, f);
    // Bilinear transform of 1 / (v s^2 + u s + 1), (u, v) = (1.0, 0.3333333333).
    const double kk = std::tan(f * 5.544985e-05 / 2);
    const double u = 1.0;
    const double v = 0.3333333333;
    const double a0 = u * kk + kk * kk + v;
    const Biquad& s = k.sections[0];
    EXPECT_DOUBLE_EQ(s.b0, kk * kk / a0);
    EXPECT_DOUBLE_EQ(s.b1, 2 * kk * kk / a0);
    EXPECT_DOUBLE_EQ(s.a1, (2 * kk * kk - 2 * v) / a0);
    EXPECT_DOUBLE_EQ(s.a2, (kk * kk - u * kk + v) / a0);
}

// Linkwitz-Riley is designed at the set frequency in every row. Bessel divides it by a per-row
// divisor that differs between high-pass and low-pass. A low-pass divisor of 1.0 in rows 3 to 5
// leaves those rows at 1000 Hz.
TEST(CrossoverDesign, SectionCountsAndDivisorsPerRow) {
    // Sections per row, the same for every family.
    const int counts[7] = {1, 2, 2, 3, 3, 4, 4};
    const double highDivisor[7] = {1.2683112435, 1.2854981442, 1.5006420029, 1.3854981442,
                                   1.5554981442, 1.5554981442, 1.679120141};
    const double lowDivisor[7] = {1.3616541287, 1.75567236868, 2.1139176749, 1.0, 1.0, 1.0, 3.17961723751};
    for (int row = 0; row < 7; ++row) {
        const Cascade lr = dsp::DesignFilter(Crossover(kKindHighPass, 1000, kFamilyLinkwitzRiley, row));
        const Cascade bw = dsp::DesignFilter(Crossover(kKindLowPass, 1000, kFamilyButterworth, row));
        const Cascade bh = dsp::DesignFilter(Crossover(kKindHighPass, 1000, kFamilyBessel, row));
        const Cascade bl = dsp::DesignFilter(Crossover(kKindLowPass, 1000, kFamilyBessel, row));
        EXPECT_EQ(lr.count, counts[row]) << row;
        EXPECT_EQ(bw.count, counts[row]) << row;
        EXPECT_EQ(bh.count, counts[row]) << row;
        EXPECT_EQ(bl.count, counts[row]) << row;
        EXPECT_DOUBLE_EQ(lr.designFrequency, 1000.0) << row;
        EXPECT_DOUBLE_EQ(bh.designFrequency, 1000.0 / highDivisor[row]) << row;
        EXPECT_DOUBLE_EQ(bl.designFrequency, 1000.0 / lowDivisor[row]) << row;
    }
}

TEST(CrossoverDesign, ShortSlopeListDrawsItsSecondSlopeWithTheTwentyFourDbRow) {
    for (const int kind : {kKindHighPass, kKindLowPass}) {
        for (const int family : {kFamilyLinkwitzRiley, kFamilyBessel, kFamilyButterworth}) {
            // With the short list, slope 1 designs exactly like row 2, while slope 0 is unaffected
            // by the flag.
            const Cascade alt = dsp::DesignFilter(Crossover(kind, 800, family, 1, 1));
            EXPECT_EQ(alt, dsp::DesignFilter(Crossover(kind, 800, family, 2, 0)));
            EXPECT_NE(alt, dsp::DesignFilter(Crossover(kind, 800, family, 1, 0)));
            EXPECT_EQ(dsp::DesignFilter(Crossover(kind, 800, family, 0, 1)),
                      dsp::DesignFilter(Crossover(kind, 800, family, 0, 0)));
        }
    }
    EXPECT_EQ(dsp::CrossoverRow(1, 1), 2);
    EXPECT_EQ(dsp::CrossoverRow(1, 0), 1);
    // kSlopeOff has no row and maps to -1.
    EXPECT_EQ(dsp::CrossoverRow(kSlopeOff, 0), -1);
}

TEST(CrossoverDesign, ParametersNoSetterProducesDrawFlat) {
    // Family 3, rows 9 and -1, shelf slope 2 and kind 5 are outside the designed cases, so each
    // gives an empty cascade and draws flat.
    EXPECT_TRUE(dsp::DesignFilter(Crossover(kKindHighPass, 1000, 3, 2)).Empty());
    EXPECT_TRUE(dsp::DesignFilter(Crossover(kKindLowPass, 1000, kFamilyButterworth, 9)).Empty());
    EXPECT_TRUE(dsp::DesignFilter(Crossover(kKindLowPass, 1000, kFamilyButterworth, -1)).Empty());
    FilterParams shelf = Band(1000, 3.0);
    shelf.kind = kKindLowShelf;
    shelf.slope = 2;
    EXPECT_TRUE(dsp::DesignFilter(shelf).Empty());
    FilterParams unknown = Band(1000, 3.0);
    unknown.kind = 5;
    EXPECT_TRUE(dsp::DesignFilter(unknown).Empty());
}

TEST(Sections, ZeroLeadingCoefficientIsTakenAsOneTenBillionth) {
    // The arguments are a0, a1, a2, b0, b1, b2. A zero a0 is replaced by 1e-10 before dividing, so
    // each remaining coefficient is multiplied by 1e10.
    const Biquad s = Biquad::Normalised(0.0, 1.0, 2.0, 3.0, 4.0, 5.0);
    EXPECT_DOUBLE_EQ(s.a1, 1e10);
    EXPECT_DOUBLE_EQ(s.a2, 2e10);
    EXPECT_DOUBLE_EQ(s.b0, 3e10);
    EXPECT_DOUBLE_EQ(s.b1, 4e10);
    EXPECT_DOUBLE_EQ(s.b2, 5e10);
}

}  // namespace
