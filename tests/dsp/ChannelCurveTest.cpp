// The channel sum follows its filters and does no work while none of them changed; its points land
// where the pixel mapping puts them.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "dsp/ChannelCurve.h"
#include "dsp/CurvePixels.h"
#include "dsp/FilterResponse.h"
#include "dsp/PixelMap.h"

namespace {

using dsp::FilterParams;

// Every third centre of the 31-band EQ.
constexpr std::array<int, 8> kCentres = {20, 40, 80, 160, 315, 630, 1250, 2500};

// A peaking band with bandwidth 1; it is marked flat exactly when its gain is zero.
FilterParams Band(int hz, double gain) {
    FilterParams p;
    p.frequency = hz;
    p.gain = gain;
    p.flat = gain == 0.0;
    p.bandwidth = 1.0;
    return p;
}

class ChannelCurveTest : public testing::Test {
protected:
    // Every filter starts flat at its own centre. The curve holds pointers into filters_, which
    // live as long as the fixture, and Update runs once so Sum() is valid before any test reads
    // it.
    void SetUp() override {
        for (std::size_t k = 0; k < filters_.size(); ++k) {
            filters_[k].SetParams(Band(kCentres[k], 0.0));
            pointers_.push_back(&filters_[k]);
        }
        curve_.Attach(pointers_);
        curve_.Update();
    }

    // The sum mapped onto a plot of the current size.
    const dsp::CurvePoints& Points() {
        Map();
        return points_;
    }
    const dsp::CurvePointsF& PointsF() {
        Map();
        return pointsF_;
    }
    // X depends only on width_ and y on the sum and height_. Both are recomputed on each call, so
    // changing width_ or height_ takes effect without an Update.
    void Map() {
        dsp::MapCurveX(width_, points_, pointsF_);
        dsp::MapCurveY(curve_.Sum(), height_, points_, pointsF_);
    }

    int width_ = 700;
    int height_ = 400;
    dsp::CurvePoints points_{};
    dsp::CurvePointsF pointsF_{};

    std::array<dsp::FilterResponse, 8> filters_;
    std::vector<dsp::FilterResponse*> pointers_;
    dsp::ChannelCurve curve_;
};

TEST_F(ChannelCurveTest, SumsTheFiltersAndMapsToPixels) {
    for (std::size_t i = 0; i < kGridPoints; ++i) {
        EXPECT_EQ(curve_.Sum()[i], 0.0);
        EXPECT_EQ(Points()[i].y, 210);
        // With every band flat the sum is 0 dB everywhere, which maps to y 210 for a 400-pixel
        // plot. The points are offset by 35 pixels in x and 10 in y from the raw pixel mapping.
        EXPECT_EQ(Points()[i].x, dsp::FreqToX(kFrequencyGrid[i], 700) + 35);
    }
    filters_[3].SetParams(Band(1000, 6.0));
    filters_[5].SetParams(Band(1000, 6.0));
    EXPECT_TRUE(curve_.Update());
    // The two 6 dB bands at 1000 Hz add to 12 dB at grid point 136.
    EXPECT_NEAR(curve_.Sum()[136], 12.0, 0.01);
    EXPECT_EQ(Points()[136].y, dsp::DbToY(curve_.Sum()[136], 400) + 10);
    EXPECT_FLOAT_EQ(PointsF()[136].y, static_cast<float>(dsp::DbToYF(curve_.Sum()[136], 400) + 10));
}

// Update returns false and leaves Version() alone when nothing that draws has changed. That covers
// setting identical parameters, which also leaves the filter's own version unchanged, and moving a
// band that is flat.
TEST_F(ChannelCurveTest, NothingChangedMeansNothingRecomputed) {
    filters_[2].SetParams(Band(500, 4.0));
    EXPECT_TRUE(curve_.Update());
    const std::uint64_t version = curve_.Version();
    const std::uint64_t filterVersion = filters_[2].Version();
    EXPECT_FALSE(curve_.Update());
    filters_[2].SetParams(Band(500, 4.0));  // same parameters
    EXPECT_FALSE(curve_.Update());
    filters_[4].SetParams(Band(777, 0.0));  // a flat band moved: draws the same
    EXPECT_FALSE(curve_.Update());
    EXPECT_EQ(curve_.Version(), version);
    EXPECT_EQ(filters_[2].Version(), filterVersion);
}

TEST_F(ChannelCurveTest, ManyEditsBetweenUpdatesAreAllTaken) {
    for (int step = 0; step < 5; ++step) {
        for (std::size_t k = 0; k < filters_.size(); ++k) {
            filters_[k].SetParams(Band(1000, 1.0 + step));
        }
        filters_[0].SetParams(Band(1000, 2.0 + step));  // twice between two updates
        curve_.Update();
        // Only the last edit of each filter counts: with step 0, seven bands at 1 dB and band 0 at
        // 2 dB give 9 dB, that is 8 * 1 + 1.
        EXPECT_NEAR(curve_.Sum()[136], 8 * (1.0 + step) + 1.0, 0.01);
    }
}

TEST_F(ChannelCurveTest, ResizeMovesEveryPoint) {
    filters_[1].SetParams(Band(100, -6.0));
    curve_.Update();
    width_ = 1012;
    height_ = 290;
    // Grid point 240 is at 20000 Hz, mapped with the new width without another Update.
    EXPECT_EQ(Points()[240].x, dsp::FreqToX(20000, 1012) + 35);
    EXPECT_EQ(Points()[64].y, dsp::DbToY(curve_.Sum()[64], 290) + 10);
}

}  // namespace
