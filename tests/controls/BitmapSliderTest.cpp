/*
 * Tests a fader control built on a 212-by-20 horizontal channel picture with a 12-pixel thumb and
 * range 0..100, paired both ways with a numeric field, while a log records its moved and settled
 * signals. The cases cover the mapping between positions and thumb centres, clamping by every
 * setter, click-stepping, dragging with a timer that limits moved reports, keys and wheel, focus
 * marking shared with the partner field, and a vertical fader without pictures that ignores input
 * when disabled.
 */
#include <QElapsedTimer>
#include <QWheelEvent>

#include "ControlTestSupport.h"
#include "controls/BitmapSlider.h"
#include "controls/ControlIds.h"
#include "controls/NumEdit.h"

namespace {

// The id every report from the slider must carry.
constexpr int kFaderId = 5105;

// A horizontal fader 212 pixels wide with a 12-pixel thumb: 200 pixels of travel for 0..100.
class BitmapSliderTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        slider_ = new BitmapSlider(kFaderId, &window_);
        QPixmap channel(212, 20);
        channel.fill(Qt::darkGray);
        QPixmap thumb(12, 16);
        thumb.fill(Qt::lightGray);
        // The channel picture sets the widget's size, as the first geometry test checks.
        slider_->SetChannelBitmaps(channel);
        slider_->SetThumbBitmaps(thumb);
        slider_->move(10, 10);
        slider_->SetRange(0, 100);
        edit_ = new NumEdit(5005, &window_);
        edit_->setGeometry(10, 60, 80, 22);
        // Partnering both ways lets focus on either control change the field's look.
        slider_->SetPartner(edit_);
        edit_->SetPartner(slider_);
        log_.Watch(slider_, &BitmapSlider::moved, Signal::kMoved);
        log_.Watch(slider_, &BitmapSlider::settled, Signal::kSettled);
    }
    // y 10 lies inside the 20-pixel-high channel; only x matters for a horizontal fader.
    QPoint At(int x) const { return {x, 10}; }
    std::vector<Report> Only(Signal signal) const { return log_.Only(signal); }

    BitmapSlider* slider_ = nullptr;
    NumEdit* edit_ = nullptr;
    ReportLog log_;
};

}  // namespace

TEST_F(BitmapSliderTest, GeometryMapsPositionsToThumbCentresAndBack) {
    EXPECT_EQ(slider_->size(), QSize(212, 20)) << "sized by the channel picture";
    // Centre is half the thumb plus position times 2 pixels: 6 + 0, 6 + 100, 6 + 200.
    EXPECT_EQ(slider_->CentreFor(0), 6);
    EXPECT_EQ(slider_->CentreFor(50), 106);
    EXPECT_EQ(slider_->CentreFor(100), 206);
    for (int p = 0; p <= 100; ++p) {
        // Every position must survive the round trip through its centre.
        EXPECT_EQ(slider_->PositionFor(slider_->CentreFor(p)), p);
    }
    slider_->SetMargins(10, 10, 0, 0);  // 180 pixels of travel
    EXPECT_EQ(slider_->CentreFor(0), 16);
    EXPECT_EQ(slider_->CentreFor(100), 196);
    // 33 * 180 / 100 = 59.4, and 59 pixels past the start are expected.
    EXPECT_EQ(slider_->CentreFor(33), 16 + 59);
}

TEST_F(BitmapSliderTest, PositionsAreAlwaysLimitedToTheRange) {
    // Each setter clamps into the range instead of refusing.
    slider_->SetPosition(150);
    EXPECT_EQ(slider_->Position(), 100);
    slider_->SetPosition(-5);
    EXPECT_EQ(slider_->Position(), 0);
    // With direct off the mirrored value is reversed, 100 - 30 = 70; with direct on 130 is taken
    // as is and clamped to 100.
    slider_->SetDirect(false);
    slider_->SetValueMirrored(30);
    EXPECT_EQ(slider_->Position(), 70);
    slider_->SetDirect(true);
    slider_->SetValueMirrored(130);
    EXPECT_EQ(slider_->Position(), 100);
    // Narrowing the range pulls the position 100 down to 60, and following a frequency of 1000
    // still ends at 60.
    slider_->SetRange(0, 60);
    EXPECT_EQ(slider_->Position(), 60);
    slider_->FollowFrequency(1000);
    EXPECT_EQ(slider_->Position(), 60);
}

TEST_F(BitmapSliderTest, ClickOnTheChannelStepsOnceTowardsItWithoutDragging) {
    ShowWindow();
    slider_->SetPosition(50);
    // x 190 is right of the centre 106 for position 50, so one step up to 51; no drag begins, so
    // the later move to 200 changes nothing.
    QTest::mousePress(slider_, Qt::LeftButton, {}, At(190));
    EXPECT_EQ(slider_->Position(), 51);
    EXPECT_FALSE(slider_->IsDragging());
    QTest::mouseMove(slider_, At(200));
    EXPECT_EQ(slider_->Position(), 51) << "no drag after a click-step";
    QTest::mouseRelease(slider_, Qt::LeftButton, {}, At(200));
    // x 3 lies left of the centre for 51 (108), so one step back to 50.
    QTest::mouseClick(slider_, Qt::LeftButton, {}, At(3));
    Deliver();
    EXPECT_EQ(slider_->Position(), 50);
    const auto settled = Only(Signal::kSettled);
    // Each click-step settles once, with the position it reached.
    ASSERT_EQ(settled.size(), 2u);
    EXPECT_EQ(settled[0], (Report{kFaderId, Signal::kSettled, 51}));
    EXPECT_EQ(settled[1], (Report{kFaderId, Signal::kSettled, 50}));
}

TEST_F(BitmapSliderTest, DraggingTheThumbReportsMovingAtMostPerTimerPeriodAndSettledOnce) {
    ShowWindow();
    slider_->SetPosition(50);
    // Pressing on the thumb starts a drag without moving it; the 2-pixel grab offset stays, so x
    // 168 puts the centre at 166, position (166 - 6) / 2 = 80.
    QTest::mousePress(slider_, Qt::LeftButton, {}, At(108));  // 2 pixels right of the centre
    EXPECT_TRUE(slider_->IsDragging());
    EXPECT_EQ(slider_->Position(), 50);
    QElapsedTimer clock;
    clock.start();
    for (int x = 108; x <= 168; x += 2) {
        QTest::mouseMove(slider_, At(x));
        // The waits let the report timer fire during the drag.
        QTest::qWait(5);
    }
    const qint64 elapsed = clock.elapsed();
    EXPECT_EQ(slider_->Position(), 80) << "the grab offset is kept while dragging";
    // Dragging past the end clamps to 100.
    QTest::mouseMove(slider_, At(400));
    EXPECT_EQ(slider_->Position(), 100);
    QTest::mouseRelease(slider_, Qt::LeftButton, {}, At(400));
    Deliver();
    EXPECT_FALSE(slider_->IsDragging());
    // One moving report comes from taking the focus; the timer adds at most one per period.
    const int moving = static_cast<int>(Only(Signal::kMoved).size());
    EXPECT_GE(moving, 2);
    // Upper bound: one report from taking the focus, one per whole kFaderTimerMs elapsed, and one
    // more for a partial period.
    EXPECT_LE(moving, 1 + elapsed / kFaderTimerMs + 1);
    ASSERT_EQ(Only(Signal::kSettled).size(), 1u);
    EXPECT_EQ(Only(Signal::kSettled)[0].value, 100);
}

TEST_F(BitmapSliderTest, KeysAndWheelMoveByTheirStepsAndReportSettled) {
    ShowWindow();
    slider_->setFocus();
    slider_->SetPosition(50);
    struct Case {
        Qt::Key key;
        int expected;
    };
    // PageUp and PageDown step by 20 and arrows by 1; Right and Down raise, Left and Up lower; End
    // and Home go to the ends, and steps stop there.
    const Case keys[] = {{Qt::Key_PageDown, 70}, {Qt::Key_PageUp, 50},    {Qt::Key_Right, 51},
                         {Qt::Key_Down, 52},     {Qt::Key_Left, 51},      {Qt::Key_Up, 50},
                         {Qt::Key_End, 100},     {Qt::Key_PageDown, 100}, {Qt::Key_Home, 0},
                         {Qt::Key_Left, 0}};
    for (const Case& c : keys) {
        QTest::keyClick(slider_, c.key);
        EXPECT_EQ(slider_->Position(), c.expected) << c.key;
    }
    // Reversed keys make Left raise, 0 to 1.
    slider_->SetKeysReversed(true);
    QTest::keyClick(slider_, Qt::Key_Left);
    EXPECT_EQ(slider_->Position(), 1);

    auto wheel = [this](int delta) {
        QWheelEvent e(QPointF(50, 10), slider_->mapToGlobal(QPointF(50, 10)), {}, QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(slider_, &e);
    };
    // One notch of -120 raises by one, 1 to 2; three notches the other way lower it to 0, the last
    // one held at the end.
    wheel(-120);  // towards the user
    EXPECT_EQ(slider_->Position(), 2);
    wheel(120);
    wheel(120);
    wheel(120);
    EXPECT_EQ(slider_->Position(), 0);
    Deliver();
    // Ten keys plus the reversed Left make 11 settled reports and the four wheel notches 4 more,
    // those that could not move it included.
    EXPECT_EQ(static_cast<int>(Only(Signal::kSettled).size()), 11 + 4);
}

TEST_F(BitmapSliderTest, FocusSwitchesThePartnerFieldsLookAndTheMessageMarksIt) {
    ShowWindow();
    edit_->setFocus();
    Deliver();
    // Drops the reports caused by focusing the field, so only the marking's reports are counted.
    log_.reports.clear();
    // Marking takes the focus, gives the partner its focus look and sends exactly one moved
    // report.
    slider_->SetFocusMark();
    Deliver();
    EXPECT_TRUE(slider_->hasFocus());
    EXPECT_TRUE(slider_->IsFocusMarked());
    EXPECT_TRUE(edit_->FocusLook());
    EXPECT_EQ(Only(Signal::kMoved).size(), 1u);
    // Moving the focus to the partner clears the mark; the partner keeps its look while either
    // control has the focus and loses it when the window takes it.
    edit_->setFocus();
    EXPECT_FALSE(slider_->IsFocusMarked());
    slider_->setFocus();
    EXPECT_TRUE(edit_->FocusLook());
    window_.setFocus();
    EXPECT_FALSE(edit_->FocusLook());
}

TEST_F(BitmapSliderTest, VerticalFaderGrowsDownwardsAndADisabledOneIgnoresInput) {
    ShowWindow();
    // Empty pictures leave the size to setFixedSize and the fader draws its own 12-pixel thumb, so
    // 212 pixels along y give the same centre 6 + 50 * 2 = 106.
    slider_->SetChannelBitmaps({});
    slider_->SetThumbBitmaps({});
    slider_->setFixedSize(24, 212);
    slider_->SetVertical(true);  // procedural thumb of 12 pixels along the travel
    slider_->SetPosition(50);
    EXPECT_EQ(slider_->CentreFor(50), 106);
    // y 200 is below the centre 106 and steps up to 51: the vertical fader grows downwards, and
    // Down raises it too.
    QTest::mouseClick(slider_, Qt::LeftButton, {}, QPoint(12, 200));
    EXPECT_EQ(slider_->Position(), 51);
    QTest::keyClick(slider_, Qt::Key_Down);
    EXPECT_EQ(slider_->Position(), 52);
    slider_->setEnabled(false);
    // Once disabled, neither the click nor the key moves it from 52.
    QTest::mouseClick(slider_, Qt::LeftButton, {}, QPoint(12, 200));
    QTest::keyClick(slider_, Qt::Key_Down);
    EXPECT_EQ(slider_->Position(), 52);
}
