/*
 * Tests the measurement path from text to the common frequency grid. ParseMeasurement reads
 * frequency and level pairs in several export layouts or returns an error naming the line;
 * ResampleToGrid reads the parsed points onto the grid with optional fractional-octave smoothing
 * and marks which grid points the data covers; the alignment and built-in target helpers then work
 * on those grid curves. Parsed turns a parse error into a test failure, and Lines builds
 * measurement text from a level function so smoothing can be checked against known shapes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "measure/GridCurve.h"
#include "measure/LevelAlign.h"
#include "measure/Measurement.h"
#include "measure/TargetCurve.h"

namespace {

using measure::GridCurve;
using measure::MeasuredCurve;
using measure::MeasureError;

MeasuredCurve Parsed(const std::string& text) {
    auto result = measure::ParseMeasurement(text);
    // A parse error becomes a non-fatal failure and an empty curve is returned.
    if (const auto* error = std::get_if<MeasureError>(&result)) {
        ADD_FAILURE() << error->en;
        return {};
    }
    return std::get<MeasuredCurve>(result);
}

// Points 1/n octave apart from lowHz to highHz with level f(hz), as "hz<TAB>dB" lines.
template <typename Level>
std::string Lines(double lowHz, double highHz, int n, Level level) {
    std::string text;
    // Steps by a factor of 2^(1/n), so n = 48 gives 48 points per octave; the 1.0001 slack keeps
    // highHz itself despite rounding in the repeated multiplication.
    for (double hz = lowHz; hz <= highHz * 1.0001; hz *= std::exp2(1.0 / n)) {
        // std::to_string prints six decimals, so the levels are rounded to 1e-6.
        text += std::to_string(hz) + "\t" + std::to_string(level(hz)) + "\n";
    }
    return text;
}

TEST(MeasurementTest, ReadsTheCommonExportFormats) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<double> hz;
        std::vector<double> db;
    };
    // The expected pairs show what is read: the first two numbers of each data line, with a phase
    // column ignored; a comma inside a number is a decimal mark (1000,5 becomes 1000.5) and after
    // one a separator; points below 10 Hz or above 24 kHz are dropped while 10 Hz and 24 kHz
    // themselves are kept.
    const std::vector<Case> cases = {
        {"REW text export",
         "* Measurement data measured by REW V5.20\n* Source: car\n* Format: 1/48 octave\n"
         "* Freq(Hz) SPL(dB) Phase(degrees)\n20.000 75.5 -120.1\n40.000 80.25 10.0\n",
         {20, 40},
         {75.5, 80.25}},
        {"plain pairs with a comment and blank lines",
         "# mic at driver\n\n100 -3\n\n200 -1.5\n",
         {100, 200},
         {-3, -1.5}},
        {"CSV with a header",
         "Frequency (Hz),SPL (dB),Phase\n100,-3.5,12\n1000,0,0\n",
         {100, 1000},
         {-3.5, 0}},
        {"semicolons and decimal commas", "; exported\n100;-3,5\n1000,5;2,25\n", {100, 1000.5}, {-3.5, 2.25}},
        {"blanks and decimal commas", "100,5 -3,5 12,0\n200 -1\n", {100.5, 200}, {-3.5, -1}},
        {".frd with tabs", "10.5\t80.0\t-45.0\r\n24000\t70.0\t-90.0\r\n", {10.5, 24000}, {80, 70}},
        {"comma after a number", "100, -3.5\n200, -3\n", {100, 200}, {-3.5, -3}},
        {"points outside 10 Hz .. 24 kHz dropped",
         "5 60\n9.99 61\n10 62\n20000 63\n24001 64\n30000 65\n",
         {10, 20000},
         {62, 63}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MeasuredCurve curve = Parsed(c.text);
        // Exact equality: the parsed doubles must equal the decimal literals.
        EXPECT_EQ(curve.hz, c.hz);
        EXPECT_EQ(curve.db, c.db);
    }
}

TEST(MeasurementTest, RefusesBadLinesByNumber) {
    struct Case {
        std::string text;
        int line;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"* REW\n20 70\n40 71\nforty 72\n", 4, "not a frequency and a level"},
        {"Freq,SPL\nHz,dB\n20,70\n", 2, "not a frequency and a level"},
        {"20 70\n40\n", 2, "not a frequency and a level"},
        {"20 70\n40 71 x\n", 2, "third column"},
        {"20 70\n40 71\n30 72\n", 3, "must rise"},
        {"20 70\n20 71\n", 2, "must rise"},
        {"20 70\n-40 71\n", 2, "out of range"},
        {"20 70\n40 1e9\n", 2, "out of range"},
        {std::string("20 70\n40 7\0 1\n", 14), 2, "binary"},
        {"Filter 1: ON PK Fc 100 Hz Gain -3 dB Q 2\n", 0, "fewer than two points"},
        {"30000 70\n40000 71\n", 0, "fewer than two points"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto result = measure::ParseMeasurement(c.text);
        const auto* error = std::get_if<MeasureError>(&result);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->line, c.line);
        EXPECT_NE(error->en.find(c.says), std::string::npos) << error->en;
    }
}

TEST(MeasurementTest, GridResamplingReadsLinesAndSmoothsOverFractionsOfAnOctave) {
    // A straight line in log frequency: every smoothing leaves it as it is (away from the ends).
    const MeasuredCurve slope =
        Parsed(Lines(15, 22000, 48, [](double hz) { return 3.0 * std::log2(hz / 1000); }));
    // Fraction 0 means no smoothing; 3, 6 and 12 give windows of 1/3, 1/6 and 1/12 octave.
    for (int fraction : {0, 3, 6, 12}) {
        const GridCurve g = measure::ResampleToGrid(slope, fraction);
        for (std::size_t i = 0; i < kGridPoints; ++i) {
            ASSERT_TRUE(g.valid[i]);
            // Only 30 Hz..14 kHz is checked, since the data stops at 15 Hz and 22 kHz.
            if (kFrequencyGrid[i] > 30 && kFrequencyGrid[i] < 14000) {
                EXPECT_NEAR(g.db[i], 3.0 * std::log2(kFrequencyGrid[i] / 1000), 1e-3) << fraction << " " << i;
            }
        }
    }
    // A 1/24-octave spike of +12 dB at 1 kHz in dense data: wider windows flatten it more.
    const MeasuredCurve spike = Parsed(Lines(
        15, 22000, 96, [](double hz) { return std::fabs(std::log2(hz / 1000)) < 1.0 / 48 ? 12.0 : 0.0; }));
    // The spike covers |log2(hz/1000)| < 1/48, 1/24 octave in all, and at 96 points per octave
    // about four points lie inside it.
    const std::size_t k = 136;  // 1000 Hz
    // Starts above the 12 dB spike, so the unsmoothed peak must already be below 13 dB and each
    // wider window must give a lower one.
    double previous = 13.0;
    for (int fraction : {0, 12, 6, 3}) {
        const double peak = measure::ResampleToGrid(spike, fraction).db[k];
        EXPECT_LT(peak, previous) << fraction;
        previous = peak;
    }
    EXPECT_NEAR(previous, 12.0 / 24 * 3, 1.0);  // about 1/8 of a third-octave window
    // A sparse third-octave file is read off its straight lines; the grid outside it is not valid.
    const MeasuredCurve sparse = Parsed("100 0\n125 3\n160 0\n");
    const GridCurve g = measure::ResampleToGrid(sparse, 0);
    EXPECT_FALSE(g.valid[56]);  // 99.2 Hz
    ASSERT_TRUE(g.valid[57]);   // 102 Hz
    // 102 Hz is 1.02 times 100 Hz on the rise to 3 dB at 125 Hz, so read linearly in log frequency
    // it is 3*log2(1.02)/log2(1.25), about 0.27 dB.
    EXPECT_NEAR(g.db[57], 3.0 * std::log2(1.02) / std::log2(1.25), 1e-9);
    EXPECT_DOUBLE_EQ(g.db[64], 3.0);  // 125 Hz
    // Past the last point at 160 Hz nothing is extrapolated, so the grid point is left invalid.
    EXPECT_FALSE(g.valid[73]);        // 162 Hz
}

TEST(MeasurementTest, LevelAlignmentAndDeviationUseTheSharedPointsOfTheRange) {
    GridCurve a = GridCurve::Flat();
    GridCurve b = GridCurve::Flat();
    for (std::size_t i = 0; i < kGridPoints; ++i) {
        // a alternates 81 and 79 dB against a flat b, so the aligning offset is about -80 dB and
        // what remains is ±1 dB, giving an RMS and a maximum of 1 dB.
        a.db[i] = 80.0 + (i % 2 == 0 ? 1.0 : -1.0);
    }
    const measure::GridSpan range = measure::CorrectionRange{}.Span();
    EXPECT_NEAR(*measure::AlignmentOffset(a, b, range), -80.0, 0.05);
    const measure::Distance d = measure::AlignedDeviation(a, b, range);
    EXPECT_NEAR(d.rms, 1.0, 0.01);
    EXPECT_NEAR(d.max, 1.0, 0.05);
    GridCurve none;
    // A default GridCurve shares no valid points with b in the range, so no offset can be found.
    EXPECT_FALSE(measure::AlignmentOffset(none, b, range).has_value());
}

TEST(MeasurementTest, BuiltInTargetsAreFlatAndACarCurve) {
    const GridCurve flat = measure::BuiltInTargetCurve(measure::BuiltInTarget::Flat);
    const GridCurve car = measure::BuiltInTargetCurve(measure::BuiltInTarget::Car);
    for (std::size_t i = 0; i < kGridPoints; ++i) {
        EXPECT_TRUE(flat.valid[i] && car.valid[i]);
        EXPECT_EQ(flat.db[i], 0.0);
        if (i > 0) {
            EXPECT_LE(car.db[i], car.db[i - 1] + 1e-12) << "the car curve only falls";
        }
    }
    EXPECT_NEAR(car.db[0], 6.0, 0.1);       // bass lift
    EXPECT_NEAR(car.db[136], -0.28, 0.05);  // 1 kHz, easing into the fall
    EXPECT_NEAR(car.db[240], -3.5, 0.2);    // 20 kHz
    // The upper-case name "CAR" still finds the car curve; an unknown name gives no value.
    EXPECT_EQ(measure::BuiltInTargetNamed("CAR"), measure::BuiltInTarget::Car);
    EXPECT_FALSE(measure::BuiltInTargetNamed("room").has_value());
}

}  // namespace
