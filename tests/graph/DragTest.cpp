// Dragging handles of the response graph with real mouse input: bands, shelves, bandwidth handles
// and crossovers edit their filter through the setters, and the view hears of it once per period.
#include "GraphTestSupport.h"

namespace {

// Indices of the high-pass and low-pass filters in a channel's EQ; the hit tests find the
// crossover handles at these same indices.
constexpr int kHighPass = 31;
constexpr int kLowPass = 32;

using GraphDrag = GraphFixture;

// Each case drags band 11 from 200 Hz and +6 dB to one target. Gain is held to ±20 dB when the
// pointer leaves the plot, and GetFlat reads 1 only when the gain lands on 0 dB.
TEST_F(GraphDrag, BandFollowsThePointerInFrequencyAndWholeDecibels) {
    struct Case {
        const char* what;
        QPoint to;
        int hz;
        double gain;
        int flat;
    };
    // For a target inside the plot, the expected frequency is the pixel's round trip through
    // XToFreq, not the nominal 1000 Hz. XOf gives a whole pixel, and the drag reads the frequency
    // back from that pixel.
    const Case cases[] = {
        {"to the 0 dB line", {XOf(200), YOf(0)}, 200, 0.0, 1},
        {"above the plot top", {XOf(200), -40}, 200, 20.0, 0},
        {"below the plot bottom", {XOf(200), kHeight + 40}, 200, -20.0, 0},
        {"to 1 kHz at -7 dB", {XOf(1000), YOf(-7)}, dsp::XToFreq(XOf(1000) - 35, kPlotW), -7.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case reuses the same band, so its frequency and gain are set again before each
        // drag to keep the cases independent.
        CFilter& band = Filter(0, 10);
        band.SetFrequency(200, false);
        band.SetGainCode(260);  // +6 dB
        band.StepFrequency(0);  // nothing pending before the drag
        std::vector<int> told;
        // The follower receives the band's gain code. It is cleared at the end of each case
        // because the lambda captures a vector that lives only for that loop pass.
        graph_->Followers().Follow(band, [&told](int v) { told.push_back(v); });

        Drag(HandleCentre(0, 10), c.to);

        EXPECT_EQ(band.GetFrequency(), c.hz);
        EXPECT_DOUBLE_EQ(band.GetGain(), c.gain);
        EXPECT_EQ(band.GetFlat(), c.flat);
        EXPECT_EQ(band.GetChanged(), 1) << "the edit waits for the change tracker";
        ASSERT_FALSE(told.empty());
        EXPECT_EQ(told.back(), band.GetGainCode()) << "the band's fader follows";
        EXPECT_FALSE(graph_->DragState(10).bandDrag) << "released";
        graph_->Followers().Follow(band, nullptr);
    }
}

// In EQ mode 1 the horizontal part of a drag is ignored. Band 18 stays at 1000 Hz even though the
// pointer goes to the 5 kHz pixel, while its gain follows the pointer to 8 dB.
TEST_F(GraphDrag, GraphicBandMovesOnlyInGain) {
    Out(0).SetEQMode(1);
    CFilter& band = Filter(0, 17);
    Drag(HandleCentre(0, 17), {XOf(5000), YOf(8)});
    EXPECT_EQ(band.GetFrequency(), 1000);
    EXPECT_DOUBLE_EQ(band.GetGain(), 8.0);
}

// A low shelf may not go above 2 kHz and a high shelf may not go below it. Within its own side, a
// shelf follows the pointer just as a band does.
TEST_F(GraphDrag, ShelvesStayOnTheirSideOf2kHz) {
    struct Case {
        const char* what;
        int band;
        int kind;
        int startHz;
        int toHz;
        int expectedHz;
    };
    const Case cases[] = {
        {"low shelf dragged to 5 kHz", 5, kKindLowShelf, 200, 5000, 2000},
        {"low shelf dragged to 500 Hz", 5, kKindLowShelf, 200, 500, dsp::XToFreq(XOf(500) - 35, kPlotW)},
        {"high shelf dragged to 500 Hz", 25, kKindHighShelf, 8000, 500, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFilter& shelf = Filter(0, c.band);
        shelf.SetKind(c.kind);
        shelf.SetFrequency(c.startHz, false);
        // By the same scale (code 260 is +6 dB), code 240 is +4 dB. The drag's vertical target
        // keeps that gain, so only the frequency is under test.
        shelf.SetGainCode(240);
        Drag(HandleCentre(0, c.band), {XOf(c.toHz), YOf(4)});
        EXPECT_EQ(shelf.GetFrequency(), c.expectedHz);
        EXPECT_DOUBLE_EQ(shelf.GetGain(), 4.0);
    }
}

// Dragging either width handle past the plot edge stops at code 295. By octaves = code × 0.01 +
// 0.05, that is 3.0 octaves, which the caption shows as Q 0.404.
TEST_F(GraphDrag, BandwidthHandlesStopAtThreeOctaves) {
    struct Case {
        const char* what;
        bool left;
        int toX;
    };
    const Case cases[] = {{"right handle to the right edge", false, kWidth + 30},
                          {"left handle to the left edge", true, -30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFilter& band = Filter(0, 17);  // 1000 Hz
        band.SetGainCode(260);
        // Code 15 is 0.2 octaves, so both width handles start close to the centre.
        band.SetBandwidthCode(15);
        Hover(HandleCentre(0, 17));  // the band becomes hot; its width handles show
        ASSERT_EQ(graph_->HotIndex(), 17);
        const dsp::FilterBoxes boxes = graph_->Plot().Boxes(band);
        const dsp::Point h = (c.left ? boxes.leftWidth : boxes.rightWidth).Center();
        Drag({h.x, h.y}, {c.toX, h.y + 30});
        EXPECT_EQ(band.GetBandwidthCode(), 295);
        EXPECT_NEAR(band.GetBandwidth(), 3.0, 1e-9);
        EXPECT_NE(graph_->Plot().Caption(band).find("Q:0.404"), std::string::npos)
            << graph_->Plot().Caption(band);
        EXPECT_EQ(band.GetFrequency(), 1000) << "a width drag leaves the centre";
    }
}

// The new width is the distance in octaves from the centre to the pointer. A pointer at exactly 2
// kHz gives log2(2) = 1, then (1 − 0.05) / 0.01 + 0.05 = 95.05, which truncates to code 95.
TEST_F(GraphDrag, BandwidthFollowsThePointerBetweenTheLimits) {
    CFilter& band = Filter(0, 17);  // 1000 Hz
    band.SetGainCode(250);
    // Band 18 must be hot before its rightWidth box can be grabbed. Drag's own hover then passes
    // by the corner, but a band that the pointer leaves stays hot, as the hit tests show.
    QTest::mouseMove(graph_, HandleCentre(0, 17));
    const dsp::Point h = graph_->Plot().Boxes(band).rightWidth.Center();
    Drag({h.x, h.y}, {XOf(2000), h.y});
    // The pointer's frequency is read back from its pixel, so the octave count comes out near 1
    // but not exactly 1.
    const double octaves = std::log2(dsp::XToFreq(XOf(2000) - 35, kPlotW) / 1000.0);
    // The added 0.05 keeps a quotient such as 94.99 from truncating to 94.
    EXPECT_EQ(band.GetBandwidthCode(), static_cast<int>((octaves - 0.05) / 0.01 + 0.05));
}

// Each case sets both crossovers of one channel and drags one of them. Range classes 7 and 8 stop
// a high-pass at the low-pass. Class 9 lets it pass only when dropped past the right edge, where
// it reads 20000 Hz. Class 5 does not move at all.
TEST_F(GraphDrag, CrossoversKeepTheirRangeClass) {
    struct Case {
        const char* what;
        int channel;
        int filter;
        int rangeClass;  // 0: the channel's own
        int highPassHz;
        int lowPassHz;
        int toX;
        int expectedHz;
    };
    const Case cases[] = {
        {"SL (class 7) high-pass stops at the low-pass", 2, kHighPass, 0, 20, 2000, kWidth + 30, 2000},
        {"SL high-pass to the left edge is off", 2, kHighPass, 0, 200, 2000, -30, 20},
        {"FR (class 8) high-pass stops at the low-pass", 1, kHighPass, 0, 20, 3000, kWidth, 3000},
        {"FL (class 9) high-pass at the right edge passes the low-pass", 0, kHighPass, 0, 20, 5000,
         kWidth + 30, 20000},
        {"FL high-pass short of the edge stops at the low-pass", 0, kHighPass, 0, 20, 5000, XOf(10000), 5000},
        {"SR (class 9) high-pass at the right edge", 3, kHighPass, 0, 100, 8000, kWidth + 30, 20000},
        {"low-pass stops at the high-pass", 2, kLowPass, 0, 300, 20000, XOf(100), 300},
        {"low-pass follows the pointer", 5, kLowPass, 0, 20, 20000, XOf(80),
         dsp::XToFreq(XOf(80) - 35, kPlotW)},
        {"class 5 does not move", 4, kHighPass, 5, 200, 20000, XOf(2000), 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case's channel is selected so that its crossover handles are the ones under the
        // pointer.
        graph_->SelectOutput(c.channel);
        CFilter& hp = Filter(c.channel, kHighPass);
        CFilter& lp = Filter(c.channel, kLowPass);
        hp.SetFrequency(c.highPassHz, false);
        lp.SetFrequency(c.lowPassHz, false);
        CFilter& moved = Filter(c.channel, c.filter);
        // The old range class is restored after each case because the record lasts for the whole
        // test and later cases reuse channel 2.
        const int oldClass = moved.GetRangeClass();
        if (c.rangeClass != 0) {
            moved.SetRangeClass(c.rangeClass);
        }
        const QPoint from = HandleCentre(c.channel, c.filter);
        Drag(from, {c.toX, from.y() + 5});
        EXPECT_EQ(moved.GetFrequency(), c.expectedHz);
        moved.SetRangeClass(oldClass);
    }
}

// Setting the frequency through the setter calls no follower, whichever flag is passed. Only a
// drag reports, and it reports the very frequency it set.
TEST_F(GraphDrag, CrossoverFollowerHearsOnlyTheFrequencyADragSets) {
    graph_->SelectOutput(5);
    CFilter& lp = Filter(5, kLowPass);
    std::vector<int> told;
    graph_->Followers().Follow(lp, [&told](int hz) { told.push_back(hz); });
    lp.SetFrequency(400, true);  // set elsewhere (a panel, a file): its control knows already
    lp.SetFrequency(450, false);
    EXPECT_TRUE(told.empty());

    const QPoint from = HandleCentre(5, kLowPass);
    Drag(from, {XOf(500), from.y() + 5});
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), lp.GetFrequency());
    EXPECT_EQ(lp.GetFrequency(), dsp::XToFreq(XOf(500) - 35, kPlotW));

    // Clearing the follower with nullptr stops the reports. The next drag still moves the filter
    // but calls nothing.
    graph_->Followers().Follow(lp, nullptr);
    told.clear();
    Drag(HandleCentre(5, kLowPass), {XOf(800), from.y() + 5});
    EXPECT_TRUE(told.empty()) << "no follower, nobody told";
}

// A high-pass dropped at x 0 reads 20 Hz, and its response is then exactly 0 dB at every grid
// point, so it draws as if switched off.
TEST_F(GraphDrag, HighPassAtTheLeftEdgeDrawsFlat) {
    graph_->SelectOutput(2);
    CFilter& hp = Filter(2, kHighPass);
    hp.SetFrequency(250, false);
    Drag(HandleCentre(2, kHighPass), {0, 200});
    EXPECT_EQ(hp.GetFrequency(), 20);
    for (double db : hp.GetResponse()) {
        ASSERT_EQ(db, 0.0);
    }
}

// Drag edits are batched. Nothing is posted until the notification tick, which posts one
// filterMoved for the filter that changed, and then nothing more until another edit.
TEST_F(GraphDrag, HundredMovesInOnePeriodPostOneMessage) {
    // SetUp records whether the timer was running before it stopped it, so this checks what Attach
    // did.
    EXPECT_TRUE(timerWasRunning_) << "Attach starts the notification timer";
    EXPECT_EQ(graph_->NotifyTimer().interval(), 50);
    graph_->SelectOutput(3);
    const QPoint from = HandleCentre(3, 4);
    QTest::mouseMove(graph_, from);
    QTest::mousePress(graph_, Qt::LeftButton, {}, from);
    for (int k = 1; k <= 100; ++k) {
        // Each move goes to a different point, k % 7 pixels across and up to 59 pixels up, so
        // every move is a real change of position.
        QTest::mouseMove(graph_, from + QPoint(k % 7, -(k % 60)));
    }
    QTest::mouseRelease(graph_, Qt::LeftButton, {}, from);
    EXPECT_TRUE(moves_.posted.empty()) << "nothing before the timer";
    graph_->OnNotifyTimer();
    ASSERT_EQ(moves_.posted.size(), 1U);
    // The message carries the filter index and the selection id, which is 768 plus the channel
    // (see SelectionIdAndViewMode).
    EXPECT_EQ(moves_.posted[0], (MoveLog::Posted{4, 768 + 3}));
    graph_->OnNotifyTimer();
    EXPECT_EQ(moves_.posted.size(), 1U) << "nothing changed since";

    // Hovering without a drag changes nothing and reports nothing.
    QTest::mouseMove(graph_, HandleCentre(3, 9));
    graph_->OnNotifyTimer();
    EXPECT_EQ(moves_.posted.size(), 1U);
}

// With the timer running, events are processed in 10 ms steps for up to 2 s, so a real tick posts
// channel 0's low-pass move with selection id 768 + 0.
TEST_F(GraphDrag, RunningTimerDeliversTheNotification) {
    graph_->NotifyTimer().start();
    Drag(HandleCentre(0, kLowPass), {XOf(8000), 200});
    for (int waited = 0; moves_.posted.empty() && waited < 2000; waited += 10) {
        QTest::qWait(10);
    }
    ASSERT_EQ(moves_.posted.size(), 1U);
    EXPECT_EQ(moves_.posted[0], (MoveLog::Posted{kLowPass, 768}));
}

// A second view that is attached but never given an output stays in view mode 0. It finds no
// handle and edits nothing, so band 11 keeps its starting gain code 200, which is 0 dB.
TEST_F(GraphDrag, BlankViewIgnoresThePointer) {
    CFStatic blank(&window_);
    blank.setGeometry(10, 10, kWidth, kHeight);
    blank.Attach(*program_);
    blank.show();
    // The point is taken from graph_, which has the same geometry inside the same window, so it is
    // where band 11's handle would be.
    const QPoint at = HandleCentre(0, 10);
    QTest::mouseMove(&blank, at);
    QTest::mousePress(&blank, Qt::LeftButton, {}, at);
    QTest::mouseMove(&blank, at + QPoint(0, -50));
    QTest::mouseRelease(&blank, Qt::LeftButton, {}, at);
    EXPECT_EQ(blank.ViewMode(), 0);
    EXPECT_EQ(blank.HotIndex(), -1);
    EXPECT_EQ(Filter(0, 10).GetGainCode(), 200);
}

}  // namespace
