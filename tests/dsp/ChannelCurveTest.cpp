// The channel sum follows its filters and does no work while none of them changed.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "dsp/ChannelCurve.h"
#include "dsp/FilterResponse.h"
#include "dsp/PixelMap.h"

namespace {

using dsp::FilterParams;

FilterParams Band(int hz, double gain) {
    FilterParams p;
    p.frequency = hz;
    p.gain = gain;
    p.flat = gain == 0.0 ? 1 : 0;
    p.bandwidth = 1.0;
    return p;
}

class ChannelCurveTest : public testing::Test {
protected:
    void SetUp() override {
        for (std::size_t k = 0; k < m_filters.size(); ++k) {
            m_filters[k].SetParams(Band(kOutputBandCentres[k * 3], 0.0));
            m_pointers.push_back(&m_filters[k]);
        }
        m_curve.Attach(m_pointers);
        m_curve.SetGraphSize(700, 400);
        m_curve.Update();
    }

    std::array<dsp::FilterResponse, 8> m_filters;
    std::vector<dsp::FilterResponse*> m_pointers;
    dsp::ChannelCurve m_curve;
};

TEST_F(ChannelCurveTest, SumsTheFiltersAndMapsToPixels) {
    for (std::size_t i = 0; i < kGridPoints; ++i) {
        EXPECT_EQ(m_curve.Sum()[i], 0.0);
        EXPECT_EQ(m_curve.Points()[i].y, 210);
        EXPECT_EQ(m_curve.Points()[i].x, dsp::FreqToX(kFrequencyGrid[i], 700) + 35);
    }
    m_filters[3].SetParams(Band(1000, 6.0));
    m_filters[5].SetParams(Band(1000, 6.0));
    EXPECT_TRUE(m_curve.Update());
    EXPECT_NEAR(m_curve.Sum()[136], 12.0, 0.01);
    EXPECT_EQ(m_curve.Points()[136].y, dsp::DbToY(m_curve.Sum()[136], 400) + 10);
    EXPECT_FLOAT_EQ(m_curve.PointsF()[136].y, static_cast<float>(dsp::DbToYF(m_curve.Sum()[136], 400) + 10));
}

TEST_F(ChannelCurveTest, NothingChangedMeansNothingRecomputed) {
    m_filters[2].SetParams(Band(500, 4.0));
    EXPECT_TRUE(m_curve.Update());
    const std::uint64_t version = m_curve.Version();
    const std::uint64_t filterVersion = m_filters[2].Version();
    EXPECT_FALSE(m_curve.Update());
    m_filters[2].SetParams(Band(500, 4.0));  // same parameters
    EXPECT_FALSE(m_curve.Update());
    m_filters[4].SetParams(Band(777, 0.0));  // a flat band moved: draws the same
    EXPECT_FALSE(m_curve.Update());
    EXPECT_EQ(m_curve.Version(), version);
    EXPECT_EQ(m_filters[2].Version(), filterVersion);
}

TEST_F(ChannelCurveTest, ManyEditsBetweenUpdatesAreAllTaken) {
    for (int step = 0; step < 5; ++step) {
        for (std::size_t k = 0; k < m_filters.size(); ++k) {
            m_filters[k].SetParams(Band(1000, 1.0 + step));
        }
        m_filters[0].SetParams(Band(1000, 2.0 + step));  // twice between two updates
        m_curve.Update();
        EXPECT_NEAR(m_curve.Sum()[136], 8 * (1.0 + step) + 1.0, 0.01);
    }
}

TEST_F(ChannelCurveTest, ResizeMovesEveryPoint) {
    m_filters[1].SetParams(Band(100, -6.0));
    m_curve.Update();
    m_curve.SetGraphSize(1012, 290);
    EXPECT_EQ(m_curve.Points()[240].x, dsp::FreqToX(20000, 1012) + 35);
    EXPECT_EQ(m_curve.Points()[64].y, dsp::DbToY(m_curve.Sum()[64], 290) + 10);
}

}  // namespace
