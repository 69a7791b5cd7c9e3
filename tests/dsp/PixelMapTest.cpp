// Pixel mappings of the graph.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "dsp/PixelMap.h"

namespace {

// FreqToX puts 20 Hz at pixel 0 and adds one decade width, W div 3, for each tenfold step,
// truncating toward zero. So 20000 Hz lands on 3 x 233 = 699, not on the last column 700.
TEST(PixelMap, FrequencyAxisSpansThreeDecades) {
    // W = 700: one decade is 700 div 3 = 233 pixels.
    EXPECT_EQ(dsp::FreqToX(20, 700), 0);
    EXPECT_EQ(dsp::FreqToX(200, 700), 233);
    EXPECT_EQ(dsp::FreqToX(2000, 700), 466);
    EXPECT_EQ(dsp::FreqToX(20000, 700), 699);
    EXPECT_EQ(dsp::FreqToX(1000, 700), 395);  // log10(50) x 233 = 395.86, truncated
    EXPECT_NEAR(dsp::FreqToXF(1000, 700), std::log10(50.0) * 233, 1e-12);
    EXPECT_EQ(dsp::FreqToX(19.7, 700), -1);  // -1.53 truncates toward zero
    EXPECT_EQ(dsp::FreqToX(1000, 0), 0);     // before the graph has a size
}

// XToFreq inverts the axis as 20 x 10^(x / decade width), clamps the result to 20..20000 and
// truncates it to an int. For example, x = 233 gives 20 x 10 = 200.
TEST(PixelMap, PixelToFrequencyIsClampedAndTruncated) {
    EXPECT_EQ(dsp::XToFreq(0, 700), 20);
    EXPECT_EQ(dsp::XToFreq(233, 700), 200);
    EXPECT_EQ(dsp::XToFreq(699, 700), 20000);
    EXPECT_EQ(dsp::XToFreq(-50, 700), 20);
    EXPECT_EQ(dsp::XToFreq(5000, 700), 20000);
    EXPECT_EQ(dsp::XToFreq(100, 700), static_cast<int>(20 * std::pow(10.0, 100.0 / 233)));
    // A width of 2 gives a decade width of 2 div 3 = 0.
    EXPECT_EQ(dsp::XToFreq(100, 2), 20);  // no decade width yet
}

TEST(PixelMap, GainAxisRunsFromPlusTwentyAtTheTop) {
    EXPECT_EQ(dsp::DbToY(20, 400), 0);
    EXPECT_EQ(dsp::DbToY(-20, 400), 400);
    EXPECT_EQ(dsp::DbToY(0, 400), 200);
    EXPECT_EQ(dsp::DbToY(0, 290), 145);
    EXPECT_EQ(dsp::DbToY(3.3, 290), 121);  // 7.25 x 16.7 + 0.5 = 121.575
    EXPECT_DOUBLE_EQ(dsp::DbToYF(3.3, 290), 7.25 * 16.7);
    EXPECT_EQ(dsp::DbToY(30, 400), -99);  // -99.5 truncates toward zero
}

// The result is rounded to whole dB. At y = 203, H = 400, v = 20 - 20.3 = -0.3, which rounds to 0.
TEST(PixelMap, PixelToGainRoundsHalvesAwayFromZero) {
    // v = 20 - 40 y / H.
    EXPECT_EQ(dsp::YToDb(41, 80), -1.0);  // v = -0.5
    EXPECT_EQ(dsp::YToDb(39, 80), 1.0);   // v = +0.5
    EXPECT_EQ(dsp::YToDb(0, 400), 20.0);
    EXPECT_EQ(dsp::YToDb(400, 400), -20.0);
    EXPECT_EQ(dsp::YToDb(203, 400), 0.0);  // -0.3
    // A zero height gives 0 dB instead of dividing by zero.
    EXPECT_EQ(dsp::YToDb(10, 0), 0.0);
}

// Infinite or huge inputs must give pixels far outside the graph, never values that wrap back onto
// it. NaN may also give 0.
TEST(PixelMap, ValuesThatCannotBePixelsStayInRange) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_GT(dsp::DbToY(-inf, 400), 1000000);
    EXPECT_LT(dsp::DbToY(inf, 400), -1000000);
    EXPECT_GT(dsp::DbToY(-1e300, 400), 1000000);
    const int fromNan = dsp::DbToY(std::numeric_limits<double>::quiet_NaN(), 400);
    EXPECT_TRUE(fromNan > 1000000 || fromNan < -1000000 || fromNan == 0);
    // The logarithm of 0 Hz is minus infinity, which must map far to the left.
    EXPECT_LT(dsp::FreqToX(0.0, 700), -1000000);
}

}  // namespace
