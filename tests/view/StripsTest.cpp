// The channel strips and the selection, on the real view connected to the simulated unit.
#include "ViewTestSupport.h"

#include "controls/BitmapSlider.h"
#include "graph/FStatic.h"
#include "model/LinkGroupTable.h"
#include "view/SpeakerLayout.h"
#include "view/ViewIds.h"

namespace view_test {
namespace {

using StripTest = ViewFixture;

// The braces release the model lock before the view is driven. SetGroup(1, 0) links channel 1 with
// channel 0: the checks below expect strip 1 to follow strip 0, while channel 2 stays unlinked.
TEST_F(StripTest, GainFaderReachesTheUnitAsItem31AndTheLinkedStripFollows) {
    {
        ModelLock lock(ModelMutex());
        LinkGroups().SetGroup(1, 0);
    }
    const ChannelStrip& s0 = view_->Strips().Strip(0);
    const ChannelStrip& s1 = view_->Strips().Strip(1);
    // Channel 2's gain is taken before any input so the end of the test can show that an unlinked
    // channel is left alone.
    const int gainOf2 = Output(2).GetGainStep();
    // Typing -10 dB gives gain step 50 and fader position 10. Six Down keys below give step 44,
    // "-16dB" and position 16, so each key moves one step, one dB.
    TypeInto(s0.gainEntry, "-10");
    ASSERT_EQ(Output(0).GetGainStep(), 50);
    EXPECT_EQ(s0.fader->Position(), 10);

    // Down moves the thumb down: 6 steps of 1 dB.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(s0.fader, Qt::Key_Down);
    }
    // The key clicks are followed by a wait instead of a direct check; the model reaches step 44
    // only after events have been delivered.
    ASSERT_TRUE(WaitFor([&] { return Output(0).GetGainStep() == 44; }));
    EXPECT_EQ(s0.gainEntry->text(), "-16dB");
    ASSERT_TRUE(WaitFor([&] {
        // Word reads the two bytes at kGain low byte first. The unit must hold 44 for channel 1 as
        // well, so the link carries the new gain to the device and not only to the model.
        return Word(UnitOutput(0), OutBlock::kGain) == 44 && Word(UnitOutput(1), OutBlock::kGain) == 44;
    }));
    // EXPECT_GE accepts any number of write frames addressed to channel 0's basic item, as long as
    // at least one arrived.
    EXPECT_GE(FramesLike(kClassWrite, kBlockOutput, 0, OutBlock::kBasicItem), 1);

    // The linked strip shows the same gain; an unlinked one keeps its own.
    EXPECT_EQ(Output(1).GetGainStep(), 44);
    EXPECT_EQ(s1.gainEntry->text(), "-16dB");
    EXPECT_EQ(s1.fader->Position(), 16);
    EXPECT_EQ(Output(2).GetGainStep(), gainOf2);
}

TEST_F(StripTest, OnOffAndPolarityStayPerChannelAndReachTheUnit) {
    {
        ModelLock lock(ModelMutex());
        LinkGroups().SetGroup(1, 0);
    }
    const ChannelStrip& s0 = view_->Strips().Strip(0);
    // Channel 1's on, phase and channel 0's on state are recorded first. The on/off check below
    // then works from whatever state the fixture started in.
    const int on1 = Output(1).GetOn();
    const int phase1 = Output(1).GetPhase();
    const int on0 = Output(0).GetOn();

    QTest::mouseClick(s0.polarity, Qt::LeftButton);
    EXPECT_EQ(Output(0).GetPhase(), 1);
    EXPECT_TRUE(s0.polarity->isChecked());
    QTest::mouseClick(s0.onOff, Qt::LeftButton);
    // The click toggles: a channel that was on reads 0 afterwards, and one that was off reads 1.
    EXPECT_EQ(Output(0).GetOn(), on0 ? 0 : 1);
    EXPECT_EQ(s0.onOff->isChecked(), on0 == 0);

    ASSERT_TRUE(WaitFor([&] {
        const auto block = UnitOutput(0);
        return block[OutBlock::kPhase] == 1 && block[OutBlock::kOn] == (on0 ? 0 : 1);
    }));
    // Channel 1 shares channel 0's link group, yet its on state and polarity stay as recorded,
    // unlike the gain in the test above.
    EXPECT_EQ(Output(1).GetOn(), on1);
    EXPECT_EQ(Output(1).GetPhase(), phase1);
    EXPECT_EQ(view_->Strips().Strip(1).polarity->isChecked(), phase1 != 0);
}

TEST_F(StripTest, SelectionFollowsTheHeadersAndTheCurrentHeaderChangesNothing) {
    const ChannelStrip& s0 = view_->Strips().Strip(0);
    const ChannelStrip& s3 = view_->Strips().Strip(3);
    ASSERT_EQ(view_->CurrentChannel(), 0);
    EXPECT_TRUE(s0.header->isChecked());

    // Clicking the header of the channel that is already current leaves it checked; it does not
    // turn into a deselect.
    QTest::mouseClick(s0.header, Qt::LeftButton);
    EXPECT_EQ(view_->CurrentChannel(), 0);
    EXPECT_TRUE(s0.header->isChecked());

    // Selecting channel 3 moves everything tied to the selection at once: the selection kind and
    // index, the graph's channel, the checked header and curve toggle, and the highlighted
    // position on the car.
    QTest::mouseClick(s3.header, Qt::LeftButton);
    EXPECT_EQ(view_->CurrentChannel(), 3);
    EXPECT_EQ(view_->SelectionKind(), kSelectOutput);
    EXPECT_EQ(view_->SelectedIndex(), 3);
    EXPECT_EQ(view_->Graph()->Channel(), 3);
    EXPECT_TRUE(s3.header->isChecked());
    EXPECT_FALSE(s0.header->isChecked());
    EXPECT_TRUE(s3.curveToggle->isChecked());
    EXPECT_FALSE(s0.curveToggle->isChecked());
    // Channel 3 is "FR-M&WF" in the default layout: its position on the car is highlighted.
    EXPECT_TRUE(view_->Layout().PositionButton(5)->isChecked());
    EXPECT_FALSE(view_->Layout().PositionButton(0)->isChecked());
}

TEST_F(StripTest, CurveTogglesOverlayOtherChannelsOnlyAndNeverTheCurrentOne) {
    const ChannelStrip& s0 = view_->Strips().Strip(0);
    const ChannelStrip& s2 = view_->Strips().Strip(2);
    for (int c = 1; c < 7; ++c) {
        EXPECT_FALSE(view_->Graph()->IsCurveVisible(c)) << c;
    }
    // The current channel's toggle shows as checked, but CurveVisible(0) stays false: the current
    // curve is never counted as an overlay.
    QTest::mouseClick(s0.curveToggle, Qt::LeftButton);
    EXPECT_TRUE(s0.curveToggle->isChecked());
    EXPECT_FALSE(view_->Strips().CurveVisible(0));

    // For a channel that is not current, the toggle shows or hides its curve on the graph on each
    // click.
    QTest::mouseClick(s2.curveToggle, Qt::LeftButton);
    EXPECT_TRUE(s2.curveToggle->isChecked());
    EXPECT_TRUE(view_->Graph()->IsCurveVisible(2));
    QTest::mouseClick(s2.curveToggle, Qt::LeftButton);
    EXPECT_FALSE(s2.curveToggle->isChecked());
    EXPECT_FALSE(view_->Graph()->IsCurveVisible(2));
}

TEST_F(StripTest, DelayEntrySetsItsChannelsDelayAndSelectsIt) {
    // Channel 1 is "FR-Tweeter": position 1 ("CH4").
    NumEdit* entry = view_->Layout().DelayEntry(1);
    ASSERT_TRUE(entry->isVisible());
    // Typing 2.5 stores delay 120, which is 48 per unit of the entry. The entry then shows three
    // decimals, and the channel becomes current.
    TypeInto(entry, "2.5");
    EXPECT_EQ(Output(1).GetDelay(), 120);
    EXPECT_EQ(view_->CurrentChannel(), 1);
    EXPECT_EQ(entry->text(), "2.500");
    ASSERT_TRUE(WaitFor([&] { return Word(UnitOutput(1), OutBlock::kDelay) == 120; }));
}

}  // namespace
}  // namespace view_test
