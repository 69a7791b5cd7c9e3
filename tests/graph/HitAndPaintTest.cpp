// Which handle the pointer finds, what stays hot when it leaves, and what the graph paints.
#include <QImage>

#include "GraphTestSupport.h"

namespace {

using GraphHit = GraphFixture;

// Case names count channels and bands from 1, while the indices count from 0. A hot handle also
// turns the cursor into a pointing hand and sets its bandHover flag.
TEST_F(GraphHit, PointerFindsTheHandleUnderIt) {
    struct Case {
        const char* what;
        int channel;
        QPoint at;
        int hotIndex;  // -1: none
    };
    // A handle box reaches 7 pixels from its centre: +7 on both axes still hits band 6, while +8
    // across misses it.
    const std::vector<Case> cases = {
        {"band 1 at 20 Hz", 0, HandleCentre(0, 0), 0},
        {"band 18 at 1 kHz", 0, HandleCentre(0, 17), 17},
        {"band 31 at the right edge", 0, HandleCentre(0, 30), 30},
        {"high-pass", 0, HandleCentre(0, 31), 31},
        {"low-pass", 0, HandleCentre(0, 32), 32},
        {"corner of a handle box", 0, HandleCentre(0, 5) + QPoint(7, 7), 5},
        {"just outside a handle box", 0, HandleCentre(0, 5) + QPoint(8, 0), -1},
        {"empty plot", 0, {500, 30}, -1},
        {"channel 7 hides band 21", 6, HandleCentre(6, 20), -1},
        {"channel 7 shows band 15", 6, HandleCentre(6, 14), 14},
        {"channel 7 keeps its crossovers", 6, HandleCentre(6, 32), 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Selecting each case's channel decides which handles can be hit. On channel index 6, band
        // index 20 is not shown, but band 14 and the crossovers are.
        graph_->SelectOutput(c.channel);
        QTest::mouseMove(graph_, c.at);
        EXPECT_EQ(graph_->HotIndex(), c.hotIndex);
        EXPECT_EQ(graph_->IsHot(), c.hotIndex >= 0);
        EXPECT_EQ(graph_->cursor().shape(), c.hotIndex >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        if (c.hotIndex >= 0) {
            EXPECT_EQ(graph_->IndexUnderPointer(), c.hotIndex);
            EXPECT_TRUE(graph_->DragState(c.hotIndex).bandHover);
        }
    }
}

// Bands 13 and 18 are put at the same frequency with the same gain, so their handles coincide and
// the lower index wins.
TEST_F(GraphHit, LowerIndexWinsWhereHandlesOverlap) {
    Filter(0, 12).SetFrequency(1000, false);
    Filter(0, 17).SetFrequency(1000, false);
    QTest::mouseMove(graph_, HandleCentre(0, 17));
    EXPECT_EQ(graph_->HotIndex(), 12);
}

// After the pointer leaves every handle, the last band stays the hot index and keeps its caption
// and width handles. IsHot and the cursor, however, drop back.
TEST_F(GraphHit, LeavingAllHandlesKeepsTheLastHotFilter) {
    Filter(0, 17).SetGainCode(280);
    QTest::mouseMove(graph_, HandleCentre(0, 17));
    ASSERT_EQ(graph_->HotIndex(), 17);
    QTest::mouseMove(graph_, {800, 40});
    EXPECT_EQ(graph_->HotIndex(), 17) << "its caption and width handles stay";
    EXPECT_FALSE(graph_->IsHot());
    EXPECT_EQ(graph_->cursor().shape(), Qt::ArrowCursor);

    // A press away from every handle grabs nothing, even though the band was hovered last.
    const dsp::Point w = graph_->Plot().Boxes(Filter(0, 17)).rightWidth.Center();
    QTest::mouseMove(graph_, {w.x, w.y});
    // The pointer leaves the width handle again before the press, so the press finds nothing there
    // and the bandwidth code stays the same.
    ASSERT_TRUE(graph_->DragState(17).rightHover);
    QTest::mouseMove(graph_, {800, 40});
    const int code = Filter(0, 17).GetBandwidthCode();
    Drag({800, 40}, {1000, 40});
    EXPECT_EQ(Filter(0, 17).GetBandwidthCode(), code);
}

// Unlike a band, a crossover loses the hot index as soon as the pointer leaves it.
TEST_F(GraphHit, CrossoverStopsBeingHotWhenThePointerLeavesIt) {
    QTest::mouseMove(graph_, HandleCentre(0, 31));
    ASSERT_EQ(graph_->HotIndex(), 31);
    QTest::mouseMove(graph_, {600, 40});
    EXPECT_EQ(graph_->HotIndex(), -1);
}

// Channel 5 gives view mode 4 and selection id 773. The plot rect is left, top, right, bottom: 35
// to 1039 across is the 1004-pixel plot width, and 10 to 242 down is its 232-pixel height.
TEST_F(GraphHit, SelectionIdAndViewMode) {
    EXPECT_EQ(graph_->objectName(), "ctl_1000");
    graph_->SelectOutput(5);
    EXPECT_EQ(graph_->ViewMode(), 4);
    EXPECT_EQ(graph_->SelectionId(), 768 + 5);
    EXPECT_EQ(graph_->Channel(), 5);
    EXPECT_EQ(graph_->PlotRect(), (dsp::Rect{35, 10, kWidth - 10, kHeight - 20}));
    EXPECT_EQ(graph_->GridXs()[0], 35);
    EXPECT_EQ(graph_->GridXs()[26], XOf(10000));
    EXPECT_EQ(graph_->Plot().Width(), kPlotW) << "Attach gave the plot its size";
    EXPECT_EQ(graph_->Plot().Height(), kPlotH);
    EXPECT_EQ(graph_->Curve(7).Points()[0].y, YOf(0)) << "and every channel's curve";
    // Grid point 240 maps to 20 kHz on every channel's curve.
    EXPECT_EQ(graph_->Curve(3).Points()[240].x, XOf(20000));
}

// The colour at a pixel is that of the curve when all three channels are within a tolerance.
bool Near(QRgb got, QColor want, int tolerance = 48) {
    return std::abs(qRed(got) - want.red()) <= tolerance &&
           std::abs(qGreen(got) - want.green()) <= tolerance &&
           std::abs(qBlue(got) - want.blue()) <= tolerance;
}

// A grid point of a channel curve at least 30 pixels from the 0 dB line and from every handle the
// graph draws (those of the shown channel).
int ClearPoint(const CurvePlot& curve, const FilterPlot& plot, const CKTV_OutData& shown, int from) {
    // The scan runs from `from` onward and returns the first clear index, or -1 if there is none.
    // The 232 and 10 are the fixture's plot height and top, so the first check is the pixel
    // distance from the 0 dB line.
    for (int i = from; i < static_cast<int>(kGridPoints); ++i) {
        const dsp::PointF p = curve.PointsF()[i];
        bool clear = std::abs(p.y - (dsp::DbToYF(0, 232) + 10)) > 30;
        // Each handle box is grown by 30 pixels on every side. Only the shown channel's handles
        // are checked, even for an overlay curve, since those are the ones drawn.
        for (int k = 0; k < shown.GetEQ().GetCount() && clear; ++k) {
            const dsp::Rect r = plot.Boxes(shown.GetEQ().GetFilter(k)).handle;
            clear = p.x < r.left - 30 || p.x > r.right + 30 || p.y < r.top - 30 || p.y > r.bottom + 30;
        }
        if (clear) {
            return i;
        }
    }
    return -1;
}

TEST_F(GraphHit, CurvesArePaintedInTheirColours) {
    // Current channel FL: a broad +12 dB boost at 1 kHz. Overlay FR: a -12 dB cut at 100 Hz.
    CFilter& boost = Filter(0, 17);
    // Gain code 320 is +12 dB and bandwidth code 195 is two octaves, so the curve rises well clear
    // of the 0 dB line over a wide span.
    boost.SetGainCode(320);
    boost.SetBandwidthCode(195);
    CFilter& cut = Filter(1, 7);
    cut.SetGainCode(80);
    cut.SetBandwidthCode(195);
    // FR is drawn as an overlay beside the selected FL, and Redraw(-1) repaints everything before
    // the grab.
    graph_->SetCurveVisible(1, true);
    graph_->Redraw(-1);
    const QImage shot = graph_->grab().toImage();

    const int i = ClearPoint(graph_->Curve(0), graph_->Plot(), Out(0), 120);
    ASSERT_GE(i, 0);
    const dsp::PointF p = graph_->Curve(0).PointsF()[i];
    EXPECT_TRUE(Near(shot.pixel(static_cast<int>(p.x), static_cast<int>(p.y)), QColor(255, 14, 198)))
        << "FL's curve at grid point " << i;

    const int j = ClearPoint(graph_->Curve(1), graph_->Plot(), Out(0), 40);
    ASSERT_GE(j, 0);
    const dsp::PointF q = graph_->Curve(1).PointsF()[j];
    // Overlays are drawn grey (83, 83, 83) and are checked at half the default tolerance.
    EXPECT_TRUE(Near(shot.pixel(static_cast<int>(q.x), static_cast<int>(q.y)), QColor(83, 83, 83), 24))
        << "FR's overlay at grid point " << j;

    // Above the boost, out of the curve's way: the plot is black.
    EXPECT_TRUE(Near(shot.pixel(static_cast<int>(p.x), 20), Qt::black, 24));
    // The band's handle is the accent red.
    const QPoint h = HandleCentre(0, 17) + QPoint(0, -8);  // above its label
    EXPECT_TRUE(Near(shot.pixel(h), QColor(186, 3, 0), 16));
}

// A grey overlay that has already been drawn once must follow a later edit of its channel, not
// keep the earlier shape.
TEST_F(GraphHit, GrayCurveFollowsEditsAfterItWasDrawn) {
    graph_->SetCurveVisible(2, true);
    graph_->Redraw(-1);
    QImage before = graph_->grab().toImage();
    const int i = ClearPoint(graph_->Curve(2), graph_->Plot(), Out(0), 0);
    EXPECT_EQ(i, -1) << "a flat overlay lies on the 0 dB line";

    Filter(2, 20).SetGainCode(60);  // -14 dB at 2 kHz, drawn already once without it
    graph_->Redraw(-1);
    const QImage after = graph_->grab().toImage();
    const int j = ClearPoint(graph_->Curve(2), graph_->Plot(), Out(0), 0);
    ASSERT_GE(j, 0);
    const dsp::PointF q = graph_->Curve(2).PointsF()[j];
    const QPoint at(static_cast<int>(q.x), static_cast<int>(q.y));
    EXPECT_TRUE(Near(after.pixel(at), QColor(83, 83, 83), 24));
    // The same pixel in the first shot was not grey, so the grey there comes from the edit.
    EXPECT_FALSE(Near(before.pixel(at), QColor(83, 83, 83), 24));

    graph_->SetCurveVisible(2, false);
    graph_->Redraw(-1);
    EXPECT_FALSE(Near(graph_->grab().toImage().pixel(at), QColor(83, 83, 83), 24)) << "hidden again";
}

TEST_F(GraphHit, ChannelCurveIsClippedToThePlot) {
    // Nine bands at code 400, +20 dB each, push the FL curve far above the plot. Rows 0 to 9 lie
    // above the plot top at y 10, so the curve's pink must not reach them.
    for (int b = 12; b <= 20; ++b) {
        Filter(0, b).SetGainCode(400);  // far beyond +20 dB together
    }
    graph_->Redraw(-1);
    const QImage shot = graph_->grab().toImage();
    for (int x = 300; x < 800; ++x) {
        for (int y = 0; y < 10; ++y) {
            ASSERT_FALSE(Near(shot.pixel(x, y), QColor(255, 14, 198), 60)) << x << "," << y;
        }
    }
}

}  // namespace
