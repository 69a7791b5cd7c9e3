// The records carry the response and the graph maps it: a setter on a band changes its channel's
// curve, the curve the records give equals the plain sum of the plain filter curves, and the
// graph's points and handles follow it.

#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "ReferenceResponse.h"
#include "dsp/PixelMap.h"
#include "graph/CurvePlot.h"
#include "graph/FilterPlot.h"
#include "model/DataDefine.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"

namespace {

// The rect is left, top, right, bottom: a 700 × 400 plot with its top-left corner at (35, 10).
constexpr dsp::Rect kPlot{35, 10, 35 + 700, 10 + 400};

class RecordCurveTest : public testing::Test {
protected:
    // BuildOutputBands(7) fills the channel's EQ. The curve is then sized and updated once, so
    // every test starts from an already computed curve.
    void SetUp() override {
        ResetModelGlobals();
        out_.GetEQ().BuildOutputBands(7);
        curve_.SetPlotSize(kPlot.Width(), kPlot.Height());
        curve_.Update(out_.GetEQ());
    }
    void TearDown() override { ResetModelGlobals(); }

    // The channel's curve computed plainly from the filters' parameters.
    ref::Curve PlainSum() {
        // Cascaded filters multiply in amplitude, so their dB responses add point by point.
        ref::Curve sum{};
        for (int k = 0; k < out_.GetEQ().GetCount(); ++k) {
            ref::Curve c;
            ref::FilterResponseDb(out_.GetEQ().GetFilter(k).GetParams(), c);
            for (std::size_t i = 0; i < kGridPoints; ++i) {
                sum[i] += c[i];
            }
        }
        return sum;
    }

    // This brings the pixel curve up to date, then checks the record's response against the plain
    // sum within 1e-9. It also checks each point's x, integer y and float y against the pixel
    // maps.
    void ExpectCurveIsPlainSum() {
        UpdateCurve();
        const ref::Curve expected = PlainSum();
        const dsp::Response got = out_.GetResponseDb();
        for (std::size_t i = 0; i < kGridPoints; ++i) {
            ASSERT_NEAR(got[i], expected[i], 1e-9) << i;
            ASSERT_EQ(Curve()[i].x, dsp::FreqToX(kFrequencyGrid[i], 700) + 35);
            ASSERT_EQ(Curve()[i].y, dsp::DbToY(got[i], 400) + 10) << i;
            ASSERT_FLOAT_EQ(curve_.PointsF()[i].y, static_cast<float>(dsp::DbToYF(got[i], 400) + 10)) << i;
        }
    }

    // The graph's state: out_'s curve in pixels, the plot the filters sit on.
    bool UpdateCurve() { return curve_.Update(out_.GetEQ()); }
    const dsp::CurvePoints& Curve() const { return curve_.Points(); }

    CKTV_OutData out_;
    CurvePlot curve_;
    FilterPlot plot_{kPlot.Width(), kPlot.Height()};
};

// 0 dB sits at y 210: DbToY(0, 400) is 200, half the plot height, plus the top of 10. Update
// returns false because nothing has changed since SetUp's update.
TEST_F(RecordCurveTest, NewChannelIsFlatOnTheZeroLine) {
    for (const dsp::Point& p : Curve()) {
        EXPECT_EQ(p.y, 210);
    }
    EXPECT_FALSE(UpdateCurve());
}

// Grid point 136 is 1000 Hz, where band 18's +6 dB peaks. A higher gain maps to a smaller y.
TEST_F(RecordCurveTest, BandSetterChangesTheChannelCurve) {
    CFilter& band = out_.GetBand(17);  // 1000 Hz
    band.SetGainCode(260);             // +6 dB
    EXPECT_TRUE(UpdateCurve());
    EXPECT_NEAR(out_.GetResponseDb()[136], 6.0, 0.01);
    EXPECT_EQ(Curve()[136].y, dsp::DbToY(out_.GetResponseDb()[136], 400) + 10);
    EXPECT_LT(Curve()[136].y, 210);
    ExpectCurveIsPlainSum();

    // Code 95 is one octave. A 120 Hz high-pass and a low-pass at 8 kHz pull both ends of the grid
    // below −20 dB.
    band.SetBandwidthCode(95);
    out_.GetHighPass().SetFrequency(120, true);
    out_.GetLowPass().SetSlope(6, true);
    out_.GetLowPass().SetFrequency(8000, true);
    EXPECT_TRUE(UpdateCurve());
    EXPECT_LT(out_.GetResponseDb().front(), -20.0);
    EXPECT_LT(out_.GetResponseDb().back(), -20.0);
    ExpectCurveIsPlainSum();

    // Bypassing the EQ leaves only the crossovers; the handle of the bypassed band drops to 0 dB.
    out_.SetBypassAll(1);
    EXPECT_TRUE(UpdateCurve());
    EXPECT_NEAR(out_.GetResponseDb()[136], 0.0, 0.05);
    EXPECT_EQ(plot_.Boxes(band).handle.Center().y, 210);
    ExpectCurveIsPlainSum();
    out_.SetBypassAll(0);
    // There is no UpdateCurve here: SetBypassAll itself recomputes the record's response, which
    // returns to +6 dB.
    EXPECT_NEAR(out_.GetResponseDb()[136], 6.0, 0.05);
}

TEST_F(RecordCurveTest, RandomEditsThroughTheSettersKeepTheCurveExact) {
    // A fixed seed makes the 300 edits the same on every run. The full check runs every seventh
    // step and once more at the end.
    std::mt19937 rng(17);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int step = 0; step < 300; ++step) {
        const int k = pick(0, out_.GetEQ().GetCount() - 1);
        CFilter& f = out_.GetEQ().GetFilter(k);
        // The five cases reach every setter across its whole code range, on any filter of the
        // channel.
        switch (pick(0, 4)) {
            case 0:
                f.SetFrequency(pick(20, 20000), true);
                break;
            case 1:
                f.SetGainCode(pick(0, 400));
                break;
            case 2:
                f.SetBandwidthCode(pick(0, 295));
                break;
            case 3:
                f.SetSlope(pick(0, 7), true);
                break;
            default:
                f.SetFamily(pick(0, 2), true);
                break;
        }
        if (step % 7 == 0) {
            ExpectCurveIsPlainSum();
        }
    }
    ExpectCurveIsPlainSum();
}

TEST_F(RecordCurveTest, ChannelCopyCarriesTheCurve) {
    CKTV_OutData other;
    other.GetEQ().BuildOutputBands(7);
    CurvePlot otherCurve;
    otherCurve.SetPlotSize(kPlot.Width(), kPlot.Height());
    out_.GetBand(5).SetGainCode(100);  // -10 dB at 63 Hz
    out_.GetLowPass().SetFrequency(3000, true);
    other.CopyFrom(out_);  // recomputes the target's curve itself
    UpdateCurve();
    const dsp::Response a = out_.GetResponseDb();
    const dsp::Response b = other.GetResponseDb();
    otherCurve.Update(other.GetEQ());
    // The responses must match exactly, not within a tolerance, and so must the pixel points.
    for (std::size_t i = 0; i < kGridPoints; ++i) {
        EXPECT_DOUBLE_EQ(a[i], b[i]);
        EXPECT_EQ(otherCurve.Points()[i], Curve()[i]);
    }
}

TEST_F(RecordCurveTest, FilterCurveHandlesAndCaptionOnThePlot) {
    CFilter& band = out_.GetBand(17);
    band.SetGainCode(230);  // +3 dB
    band.SetBandwidthCode(95);
    EXPECT_EQ(plot_.Caption(band), "G:3.0-F:1000-Q:1.414");
    // At +3 dB the handle centre is (430, 180). That is 30 pixels above the 210 zero line, or 10
    // pixels per dB, so the 400-pixel plot spans ±20 dB; the box is 16 pixels square around the
    // centre.
    EXPECT_EQ(plot_.Boxes(band).handle, (dsp::Rect{422, 172, 438, 188}));
    EXPECT_EQ(plot_.Width(), 700);
    EXPECT_EQ(plot_.Height(), 400);
    EXPECT_NEAR(band.GetResponse()[136], 3.0, 0.01);
    // The outline starts on the 0 dB line at the plot's left edge, so grid point i is outline
    // point i + 1, and it ends on that line at the right edge.
    const dsp::FilterOutline outline = plot_.Outline(band);
    EXPECT_EQ(outline[137].y, dsp::DbToY(band.GetResponse()[136], 400) + 10);
    EXPECT_EQ(outline.front(), (dsp::Point{35, 210}));
    EXPECT_EQ(outline.back(), (dsp::Point{735, 210}));
    // A crossover's caption shows only its frequency, and a fresh high-pass sits at 20 Hz.
    EXPECT_EQ(plot_.Caption(out_.GetHighPass()), "F:20");
}

}  // namespace
