// Every family and row gives a finite curve of the expected shape.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "dsp/FilterDesign.h"
#include "dsp/FilterResponse.h"

namespace {

using dsp::FilterParams;

// The grid point nearest a frequency (the grid is 24 points per octave).
std::size_t At(double hz) {
    return static_cast<std::size_t>(dsp::NearestGridPoint(hz));
}

dsp::Response Curve(const FilterParams& p) {
    dsp::FilterResponse r;
    r.SetParams(p);
    return r.Values();
}

FilterParams Crossover(int kind, int hz, int family, int slope) {
    FilterParams p;
    p.kind = kind;
    p.frequency = hz;
    p.family = family;
    p.slope = slope;
    p.layoutMode = FilterLayout::kCrossover;
    return p;
}

std::string Name(int kind, int family, int row) {
    return std::string(kind == kKindHighPass ? "high-pass" : "low-pass") + " family " +
           std::to_string(family) + " row " + std::to_string(row);
}

TEST(CrossoverShape, PassBandNearZeroStopBandFallingSteeperWithTheRow) {
    // The crossover's angular factor moves the drawn corner somewhat below the set frequency, and
    // the Bessel divisors lower it further, so the bands are judged three octaves away.
    const int corner = 800;
    for (const int kind : {kKindHighPass, kKindLowPass}) {
        const bool high = kind == kKindHighPass;
        const double pass = high ? corner * 8.0 : corner / 8.0;
        const double stop = high ? corner / 8.0 : corner * 8.0;
        for (const int family : {kFamilyLinkwitzRiley, kFamilyBessel, kFamilyButterworth}) {
            double previousStop = 0.0;
            for (int row = 0; row < 7; ++row) {
                const dsp::Response r = Curve(Crossover(kind, corner, family, row));
                const std::string name = Name(kind, family, row);
                for (const double v : r) {
                    ASSERT_TRUE(std::isfinite(v)) << name;
                    ASSERT_LT(v, 0.5) << name;  // a crossover never boosts
                }
                EXPECT_NEAR(r[At(pass)], 0.0, 0.5) << name;
                EXPECT_LT(r[At(high ? corner / 2.0 : corner * 2.0)], -3.0) << name;
                // 12 dB/Oct and up: well down three octaves into the stop band.
                EXPECT_LT(r[At(stop)], -24.0) << name;
                // The stop band deepens monotonically toward its end.
                const std::size_t from = At(stop);
                if (high) {
                    for (std::size_t i = 1; i <= from; ++i) {
                        EXPECT_LT(r[i - 1], r[i]) << name << " at " << i;
                    }
                } else {
                    for (std::size_t i = from; i + 1 < kGridPoints; ++i) {
                        EXPECT_GT(r[i], r[i + 1]) << name << " at " << i;
                    }
                }
                // Higher rows are steeper.
                EXPECT_LT(r[At(stop)], previousStop - 5.0) << name;
                previousStop = r[At(stop)];
            }
        }
    }
}

TEST(BandShape, PeakingBandPeaksAtItsGainOnItsGridFrequency) {
    for (const double gain : {-12.0, -3.5, 2.0, 20.0}) {
        for (const int hz : {40, 1000, 5040, 16000}) {
            FilterParams p;
            p.frequency = hz;
            p.gain = gain;
            p.flat = false;
            p.bandwidth = 0.5;
            const dsp::Response r = Curve(p);
            const std::size_t centre = At(hz);
            EXPECT_NEAR(r[centre], gain, 0.01) << gain << " at " << hz;
            for (std::size_t i = 0; i < kGridPoints; ++i) {
                EXPECT_LE(std::abs(r[i]), std::abs(r[centre]) + 1e-9) << gain << " at " << hz;
                EXPECT_GE(r[i] * gain, 0.0) << "never on the other side of 0 dB";
            }
            EXPECT_LT(std::abs(r[At(hz < 1000 ? hz * 16.0 : hz / 16.0)]), std::abs(gain) * 0.1);
        }
    }
}

TEST(BandShape, ShelvesReachTheirGainOnTheirSideAndZeroOnTheOther) {
    for (const int slope : {0, 1}) {
        FilterParams low;
        low.kind = kKindLowShelf;
        low.frequency = 200;
        low.gain = 6.0;
        low.flat = false;
        low.slope = slope;
        const dsp::Response l = Curve(low);
        EXPECT_NEAR(l.front(), 6.0, 0.3) << slope;
        EXPECT_NEAR(l.back(), 0.0, 0.1) << slope;

        FilterParams high = low;
        high.kind = kKindHighShelf;
        high.frequency = 5000;
        high.gain = -8.0;
        const dsp::Response h = Curve(high);
        EXPECT_NEAR(h.front(), 0.0, 0.1) << slope;
        EXPECT_NEAR(h.back(), -8.0, 0.6) << slope;
        // Half way at the corner, give or take the shelf's shape.
        EXPECT_NEAR(l[At(low.frequency * (slope == 0 ? 2.0 : 1.2727272727))], 3.0, 1.0) << slope;
        EXPECT_NEAR(h[At(high.frequency * (slope == 0 ? 0.4545454546 : 0.76923076923))], -4.0, 1.0) << slope;
    }
}

}  // namespace
