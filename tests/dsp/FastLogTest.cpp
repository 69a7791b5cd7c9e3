// The vectorised logarithm agrees with the C library's over the whole normal range.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "dsp/FastLog.h"

namespace {

// The tolerance is relative to |log x|, so wherever x is 1 the result must be exactly zero.
void ExpectClose(const dsp::Response& x) {
    dsp::Response out;
    dsp::LogGrid(x, 1.0, out);
    for (std::size_t i = 0; i < kGridPoints; ++i) {
        const double expected = std::log(x[i]);
        EXPECT_NEAR(out[i], expected, std::abs(expected) * 4e-16) << "x = " << x[i];
    }
}

TEST(FastLog, MatchesTheLibraryAcrossTheNormalRange) {
    dsp::Response x;
    for (std::size_t i = 0; i < kGridPoints; ++i) {
        // The exponent runs evenly from -307 to 307 across the grid.
        x[i] = std::pow(10.0, -307.0 + 614.0 * static_cast<double>(i) / (kGridPoints - 1));
    }
    ExpectClose(x);
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> mantissa(0.5, 2.0);
    // Random mantissas in [0.5, 2) scaled by 2^-60 to 2^60. The fixed seed 7 makes every run use
    // the same values.
    std::uniform_int_distribution<int> exponent(-60, 60);
    for (int round = 0; round < 20; ++round) {
        for (double& v : x) {
            v = std::ldexp(mantissa(rng), exponent(rng));
        }
        ExpectClose(x);
    }
}

TEST(FastLog, NearOneAndAtTheEdges) {
    dsp::Response x;
    x.fill(1.0);
    const double eps = std::numeric_limits<double>::epsilon();
    // Values next to 1, on either side of sqrt(2), at sqrt(0.5), and at the smallest normal and
    // largest double; the other grid entries stay 1.0.
    const double near[] = {1.0,
                           1.0 + eps,
                           1.0 - eps / 2,
                           1.0 + 1e-9,
                           1.0 - 1e-9,
                           std::sqrt(2.0),
                           std::nextafter(std::sqrt(2.0), 0.0),
                           std::sqrt(0.5),
                           std::numeric_limits<double>::min(),
                           std::numeric_limits<double>::max(),
                           2.0,
                           0.5};
    for (std::size_t i = 0; i < std::size(near); ++i) {
        x[i] = near[i];
    }
    ExpectClose(x);
    dsp::Response out;
    dsp::LogGrid(x, 1.0, out);
    // log(1) must come out exactly 0, not merely within the tolerance.
    EXPECT_EQ(out[0], 0.0);
}

}  // namespace
