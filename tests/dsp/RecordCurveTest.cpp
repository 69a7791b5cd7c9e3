// The records carry the response: a setter on a band changes its channel's curve, and the curve
// the records give equals the plain sum of the plain filter curves.

#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "ReferenceResponse.h"
#include "dsp/PixelMap.h"
#include "model/DataDefine.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"

namespace {

// The plot is 700 x 400 with its top-left corner at (35, 10), so the 0 dB row is 10 + 400 / 2 =
// 210.
constexpr dsp::Rect kPlot{35, 10, 35 + 700, 10 + 400};

// Each test gets one output channel with its bands built and the plot rect set. Model globals are
// reset before and after each test, so one test's state cannot leak into the next.
class RecordCurveTest : public testing::Test {
protected:
    void SetUp() override {
        ResetModelGlobals();
        m_out.GetEQ().BuildOutputBands(7);
        m_out.SetGraphRect(kPlot);
    }
    void TearDown() override { ResetModelGlobals(); }

    // The channel's curve computed plainly from the filters' parameters.
    ref::Curve PlainSum() {
        // The sum starts at zero, so each filter's dB curve is simply added to it.
        ref::Curve sum{};
        for (int k = 0; k < m_out.GetEQ().GetCount(); ++k) {
            ref::Curve c;
            // Each filter is evaluated by the reference code from its current parameters,
            // independent of any curve the record has cached.
            ref::FilterResponseDb(m_out.GetEQ().GetFilter(k).GetParams(), c);
            for (std::size_t i = 0; i < kGridPoints; ++i) {
                sum[i] += c[i];
            }
        }
        return sum;
    }

    // The record's dB sum must match the plain sum to 1e-9. Pixel x is FreqToX of the grid
    // frequency plus the plot's left edge 35. Pixel y is the rounded DbToY plus the top edge 10,
    // and the float y is the unrounded DbToYF plus 10.
    void ExpectCurveIsPlainSum() {
        // The record's curve is recomputed first, so that it reflects every setter call made since
        // the last update.
        m_out.UpdateCurve();
        const ref::Curve expected = PlainSum();
        const dsp::Response got = m_out.GetResponseDb();
        for (std::size_t i = 0; i < kGridPoints; ++i) {
            ASSERT_NEAR(got[i], expected[i], 1e-9) << i;
            ASSERT_EQ(m_out.GetCurve()[i].x, dsp::FreqToX(kFrequencyGrid[i], 700) + 35);
            ASSERT_EQ(m_out.GetCurve()[i].y, dsp::DbToY(got[i], 400) + 10) << i;
            ASSERT_FLOAT_EQ(m_out.GetCurveF()[i].y, static_cast<float>(dsp::DbToYF(got[i], 400) + 10)) << i;
        }
    }

    CKTV_OutData m_out;
};

// A fresh channel lies on row 210, and UpdateCurve reports false because there is nothing to
// recompute.
TEST_F(RecordCurveTest, NewChannelIsFlatOnTheZeroLine) {
    for (const dsp::Point& p : m_out.GetCurve()) {
        EXPECT_EQ(p.y, 210);
    }
    EXPECT_FALSE(m_out.UpdateCurve());
}

TEST_F(RecordCurveTest, BandSetterChangesTheChannelCurve) {
    CFilter& band = m_out.GetBand(17);  // 1000 Hz
    // Gain codes run 0..400 in 0.1 dB steps from -20 dB, so code 260 gives 26 - 20 = +6 dB.
    band.SetGainCode(260);              // +6 dB
    EXPECT_TRUE(m_out.UpdateCurve());
    EXPECT_NEAR(m_out.GetResponseDb()[136], 6.0, 0.01);
    EXPECT_EQ(m_out.GetCurve()[136].y, dsp::DbToY(m_out.GetResponseDb()[136], 400) + 10);
    // Pixel y grows downward, so a boost puts the point above row 210.
    EXPECT_LT(m_out.GetCurve()[136].y, 210);
    ExpectCurveIsPlainSum();

    band.SetBandwidthCode(95);
    m_out.GetHighPass().SetFrequency(120, true);
    m_out.GetLowPass().SetSlope(6, true);
    m_out.GetLowPass().SetFrequency(8000, true);
    EXPECT_TRUE(m_out.UpdateCurve());
    // The 120 Hz high-pass and the 8 kHz low-pass pull both ends of the grid below -20 dB.
    EXPECT_LT(m_out.GetResponseDb().front(), -20.0);
    EXPECT_LT(m_out.GetResponseDb().back(), -20.0);
    ExpectCurveIsPlainSum();

    // Bypassing the EQ leaves only the crossovers; the handle of the bypassed band drops to 0 dB.
    m_out.SetBypassAll(1);
    EXPECT_TRUE(m_out.UpdateCurve());
    // With the EQ bypassed, grid point 136 keeps only the crossovers, which lie far from 1000 Hz.
    EXPECT_NEAR(m_out.GetResponseDb()[136], 0.0, 0.05);
    EXPECT_EQ(band.GetBoxes().handle.Center().y, 210);
    ExpectCurveIsPlainSum();
    m_out.SetBypassAll(0);
    EXPECT_NEAR(m_out.GetResponseDb()[136], 6.0, 0.05);
}

// The generator is seeded with 17, so the 300 edits are the same on every run. The picks cover
// each setter's code range.
TEST_F(RecordCurveTest, RandomEditsThroughTheSettersKeepTheCurveExact) {
    std::mt19937 rng(17);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int step = 0; step < 300; ++step) {
        const int k = pick(0, m_out.GetEQ().GetCount() - 1);
        CFilter& f = m_out.GetEQ().GetFilter(k);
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
        // The check runs on every seventh step and once at the end. This catches a running sum
        // that drifts across many edits.
        if (step % 7 == 0) {
            ExpectCurveIsPlainSum();
        }
    }
    ExpectCurveIsPlainSum();
}

TEST_F(RecordCurveTest, ChannelCopyCarriesTheCurve) {
    CKTV_OutData other;
    other.GetEQ().BuildOutputBands(7);
    other.SetGraphRect(kPlot);
    m_out.GetBand(5).SetGainCode(100);  // -10 dB at 63 Hz
    m_out.GetLowPass().SetFrequency(3000, true);
    other.CopyFrom(m_out);  // recomputes the target's curve itself
    // The source's own edits are folded into its curve here, while CopyFrom has already recomputed
    // the target's.
    m_out.UpdateCurve();
    const dsp::Response a = m_out.GetResponseDb();
    const dsp::Response b = other.GetResponseDb();
    for (std::size_t i = 0; i < kGridPoints; ++i) {
        EXPECT_DOUBLE_EQ(a[i], b[i]);
        EXPECT_EQ(other.GetCurve()[i], m_out.GetCurve()[i]);
    }
}

TEST_F(RecordCurveTest, FilterCarriesItsOwnCurveHandlesAndCaption) {
    CFilter& band = m_out.GetBand(17);
    // Code 230 gives +3 dB.
    band.SetGainCode(230);  // +3 dB
    band.SetBandwidthCode(95);
    EXPECT_EQ(band.GetCaption(), "G:3.0-F:1000-Q:1.414");
    // The handle is a 16-pixel box centred on (430, 180). Its x is 35 + FreqToX(1000, 700) = 35 +
    // 395, and its y is 10 + DbToY(3, 400) = 10 + 170.
    EXPECT_EQ(band.GetBoxes().handle, (dsp::Rect{422, 172, 438, 188}));
    EXPECT_EQ(band.GetGraphWidth(), 700);
    EXPECT_EQ(band.GetGraphHeight(), 400);
    EXPECT_NEAR(band.GetResponse()[136], 3.0, 0.01);
    const dsp::FilterOutline outline = band.GetOutline();
    // Outline point i + 1 carries grid point i. The first and last outline points sit on the 0 dB
    // row at the plot's left and right edges.
    EXPECT_EQ(outline[137].y, dsp::DbToY(band.GetResponse()[136], 400) + 10);
    EXPECT_EQ(outline.front(), (dsp::Point{35, 210}));
    EXPECT_EQ(outline.back(), (dsp::Point{735, 210}));
    EXPECT_EQ(m_out.GetHighPass().GetCaption(), "F:20");
}

// A single SetGraphRect on the program reaches the filters of outputs, mics, music and effect
// alike.
TEST(ProgramRecordCurves, GraphRectReachesEveryRecord) {
    ResetModelGlobals();
    auto data = std::make_unique<CKTV_Data>();
    data->SetGraphRect(kPlot);
    EXPECT_EQ(data->GetOutput(7).GetBand(0).GetGraphWidth(), 700);
    EXPECT_EQ(data->GetMic(0).GetEQ().GetFilter(3).GetGraphHeight(), 400);
    EXPECT_EQ(data->GetMusic(0).GetHighPass().GetGraphWidth(), 700);
    EXPECT_EQ(data->GetEffect().GetLowPass().GetGraphWidth(), 700);
    EXPECT_EQ(data->GetOutput(3).GetCurve()[0].y, 210);
    ResetModelGlobals();
}

}  // namespace
