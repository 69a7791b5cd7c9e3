// The production curves (cached trigonometry, one logarithm per point, running channel sums) equal
// the plain evaluation of the formulas to within 1e-9 dB.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "ReferenceResponse.h"
#include "dsp/ChannelCurve.h"
#include "dsp/CurvePixels.h"
#include "dsp/FilterResponse.h"

namespace {

using dsp::FilterParams;

// This is the tolerance in dB between production and reference curves.
constexpr double kTolerance = 1e-9;

// Seeded random parameter sets span kinds 0..4, gains from -20 to +20 dB in 0.1 dB steps, and
// bandwidths from 0.09 to 3.0. Shelves and the alternate slope list get slopes 0..1, and other
// kinds get 0..7.
class RandomFilters {
public:
    explicit RandomFilters(unsigned seed) : rng_(seed) {}

    FilterParams Any() {
        FilterParams p;
        p.kind = Pick(0, 4);
        // One pick in ten lands exactly on a grid edge, 20 or 20000 Hz.
        p.frequency = Pick(0, 9) == 0 ? (Pick(0, 1) ? 20 : 20000) : Pick(20, 20000);
        p.gain = Pick(0, 400) * 0.1 - 20.0;
        p.flat = p.gain == 0.0;
        p.bypass = Pick(0, 9) == 0;
        p.bandwidth = 0.05 + 0.01 * Pick(4, 295);
        p.family = Pick(0, 2);
        p.altSlopeList = Pick(0, 3) == 0;
        p.slope = p.kind == kKindLowShelf || p.kind == kKindHighShelf ? Pick(0, 1)
                  : p.altSlopeList                                    ? Pick(0, 1)
                                                                      : Pick(0, 7);
        // Kinds numbered from kKindHighPass upward are laid out as crossovers.
        p.layoutMode = p.kind >= kKindHighPass ? FilterLayout::kCrossover : FilterLayout::kBand;
        return p;
    }
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

private:
    std::mt19937 rng_;
};

// Two thousand random filters are each compared point by point. A failure prints the parameters
// that produced it.
TEST(ProductionAgainstReference, RandomFiltersGiveTheSameCurve) {
    RandomFilters random(11);
    for (int n = 0; n < 2000; ++n) {
        const FilterParams p = random.Any();
        ref::Curve expected;
        ref::FilterResponseDb(p, expected);
        dsp::FilterResponse r;
        r.SetParams(p);
        const dsp::Response& got = r.Values();
        for (std::size_t i = 0; i < kGridPoints; ++i) {
            ASSERT_NEAR(got[i], expected[i], kTolerance)
                << "kind " << p.kind << " f " << p.frequency << " family " << p.family << " slope " << p.slope
                << " alt " << p.altSlopeList << " gain " << p.gain << " point " << i;
        }
    }
}

// One channel of 33 filters edited at random for many steps, mostly one filter at a time as a drag
// does, now and then many at once; after each step the curve equals the plain sum.
TEST(ProductionAgainstReference, ChannelCurveFollowsEveryEdit) {
    constexpr int kWidth = 700;
    constexpr int kHeight = 400;
    RandomFilters random(5);
    // The filters are held through unique_ptr, so their addresses stay fixed while the vector
    // grows. ChannelCurve keeps the raw pointers given to Attach.
    std::vector<std::unique_ptr<dsp::FilterResponse>> filters;
    std::vector<dsp::FilterResponse*> responses;
    ref::Channel plain;
    for (int k = 0; k < 33; ++k) {
        FilterParams p = random.Any();
        auto f = std::make_unique<dsp::FilterResponse>();
        f->SetParams(p);
        responses.push_back(f.get());
        filters.push_back(std::move(f));
        ref::Filter rf;
        rf.params = p;
        plain.filters.push_back(rf);
    }
    plain.SetGraphRect(kWidth, kHeight);
    dsp::ChannelCurve curve;
    curve.Attach(responses);
    dsp::CurvePoints points{};
    dsp::CurvePointsF pointsF{};
    // X depends only on the width, so it is mapped once. Y is remapped only when the sum changes.
    dsp::MapCurveX(kWidth, points, pointsF);

    for (int step = 0; step < 600; ++step) {
        // One step in twenty edits 2..12 filters at once, and every other step edits one.
        const int edits = random.Pick(0, 19) == 0 ? random.Pick(2, 12) : 1;
        for (int e = 0; e < edits; ++e) {
            const auto k = static_cast<std::size_t>(random.Pick(0, 32));
            FilterParams p = plain.filters[k].params;
            // One edit in three replaces the whole parameter set. The rest move only frequency and
            // gain, as a drag does.
            if (random.Pick(0, 2) == 0) {
                p = random.Any();
            } else {
                p.frequency = random.Pick(20, 20000);
                p.gain = random.Pick(1, 400) * 0.1 - 20.0;
                p.flat = p.gain == 0.0;
            }
            plain.filters[k].params = p;
            plain.filters[k].UpdateResponse();
            filters[k]->SetParams(p);
        }
        plain.UpdateCurve();
        // When Update reports no change, the points from the previous step must still match.
        if (curve.Update()) {
            dsp::MapCurveY(curve.Sum(), kHeight, points, pointsF);
        }
        for (std::size_t i = 0; i < kGridPoints; ++i) {
            ASSERT_NEAR(curve.Sum()[i], plain.sum[i], kTolerance) << "step " << step << " point " << i;
            ASSERT_EQ(points[i].x, plain.points[i].x);
            // The sums may differ by up to 1e-9, which can flip a rounding, so integer y may
            // differ by one pixel.
            ASSERT_NEAR(points[i].y, plain.points[i].y, 1) << "step " << step << " point " << i;
            ASSERT_FLOAT_EQ(pointsF[i].x, plain.pointsF[i].x);
            ASSERT_NEAR(pointsF[i].y, plain.pointsF[i].y, 1e-3) << "step " << step << " point " << i;
        }
    }
}

TEST(ProductionAgainstReference, FilterOutlineMatches) {
    RandomFilters random(3);
    for (int n = 0; n < 50; ++n) {
        const FilterParams p = random.Any();
        ref::Channel plain;
        ref::Filter rf;
        rf.params = p;
        plain.filters.push_back(rf);
        // This uses an odd width and a height that is not a multiple of 40.
        plain.SetGraphRect(1012, 290);
        dsp::FilterResponse d;
        d.SetParams(p);
        const dsp::FilterOutline outline = dsp::MapOutline(d.Values(), 1012, 290);
        const auto& expected = plain.filters[0].outline;
        EXPECT_EQ(outline.front(), expected.front());
        EXPECT_EQ(outline.back(), expected.back());
        // Indices 1..kGridPoints are the curve points, between the two end points checked above.
        for (std::size_t i = 1; i <= kGridPoints; ++i) {
            EXPECT_EQ(outline[i].x, expected[i].x);
            EXPECT_NEAR(outline[i].y, expected[i].y, 1);
        }
    }
}

}  // namespace
