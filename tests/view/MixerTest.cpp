// The input mixer window: one instance, its place, cell edits that reach the unit, refreshes by
// the view, the keyboard, dragging and closing; on the real view and the simulated unit.
#include "ViewTestSupport.h"

#include "controls/BitmapSlider.h"
#include "skin/MixerLayout.h"
#include "skin/Skin.h"
#include "view/LimiterDlg.h"
#include "view/MixerHost.h"
#include "view/SpeakerLayout.h"
#include "view/ViewIds.h"

namespace view_test {
namespace {

// Each test opens the window through the view's mixer button, so every case also covers how the
// window comes up. Cell (column, row) addresses level `row` of output `column`.
class MixerTest : public ViewFixture {
protected:
    MixerHost& Host() { return *view_->findChild<MixerHost*>(); }
    // Clicks the view's mixer button, then makes the window active and waits for it, so that typed
    // keys and Enter reach its entries. The reference comes from the host, not from the click.
    LimiterDlg& Open() {
        QTest::mouseClick(view_->Button(kIdMixer), Qt::LeftButton);
        LimiterDlg* mixer = Host().Mixer();
        EXPECT_NE(mixer, nullptr);
        // The user's first click in it activates it; entries take the focus only then.
        QApplication::setActiveWindow(mixer);
        EXPECT_TRUE(QTest::qWaitForWindowActive(mixer));
        return *mixer;
    }
    // Reads one cell from the model. For example, Level(2, 1) is item 1 of the array that output
    // 2's GetMix returns.
    int Level(int output, int input) { return Output(output).GetMix()[static_cast<std::size_t>(input)]; }

    // Drags a horizontal fader's thumb to the position wanted.
    static void DragFader(BitmapSlider* fader, int position) {
        // The press goes at half the fader's height and at the centre of the thumb's current
        // position, so it grabs the thumb rather than the track. The move then ends at the pixel
        // centre of the wanted position.
        const int y = fader->height() / 2;
        const QPoint from(fader->CentreFor(fader->Position()), y);
        const QPoint to(fader->CentreFor(position), y);
        QTest::mousePress(fader, Qt::LeftButton, {}, from);
        QTest::mouseMove(fader, to);
        QTest::mouseRelease(fader, Qt::LeftButton, {}, to);
    }
};

TEST_F(MixerTest, TheButtonOpensOneWindowBesideTheStripsAndItsCloseButtonEndsIt) {
    LimiterDlg& mixer = Open();
    EXPECT_TRUE(mixer.isVisible());
    EXPECT_EQ(mixer.size(), MixerLayout::kSize);
    const QPoint header = view_->Strips().Strip(0).header->mapToGlobal(QPoint(0, 0));
    // The window's top-left lies 200 px right of and 280 px above strip 0's header. For example, a
    // header at global (10, 500) puts the window at (210, 220).
    EXPECT_EQ(mixer.pos(), header + QPoint(200, -280));

    // A second click while the window is open hands back the same window, and no second LimiterDlg
    // child appears.
    QTest::mouseClick(view_->Button(kIdMixer), Qt::LeftButton);
    EXPECT_EQ(Host().Mixer(), &mixer);
    EXPECT_EQ(view_->findChildren<LimiterDlg*>().size(), 1);

    // The QPointer turns null only when the dialog is deleted. The wait therefore proves that
    // closing destroys the window rather than hiding it.
    QPointer<LimiterDlg> closed = &mixer;
    QTest::mouseClick(mixer.CloseButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return closed.isNull(); }));
    EXPECT_EQ(Host().Mixer(), nullptr);
    EXPECT_EQ(Open().OpeningChannel(), 0) << "it opens again";
}

TEST_F(MixerTest, ThirdColumnSecondRowAt75IsLevelOneOfOutputTwoAndReachesTheUnit) {
    LimiterDlg& mixer = Open();
    const int untouched = Level(2, 0);
    // A drag moves in steps of the pixels' worth; the arrow key gives the last level.
    DragFader(mixer.Fader(2, 1), 74);
    // The drag stops at 74, and one Right step gives 74 + 1 = 75. The model, the entry and then
    // the unit must all agree on 75.
    QTest::keyClick(mixer.Fader(2, 1), Qt::Key_Right);
    ASSERT_TRUE(WaitFor([&] { return Level(2, 1) == 75; }));
    EXPECT_EQ(mixer.Entry(2, 1)->text(), "75");
    EXPECT_EQ(Level(2, 0), untouched);
    // The unit's output block holds the mix from OutBlock::kMix, so input 1 of output 2 sits at
    // kMix + 1. The write reaches the simulated unit later, hence the wait.
    ASSERT_TRUE(WaitFor([&] { return UnitOutput(2)[OutBlock::kMix + 1] == 75; }));
    EXPECT_GE(FramesLike(kClassWrite, kBlockOutput, 2, OutBlock::kMixItemA), 1);
}

TEST_F(MixerTest, TypedLevelsAreHeldToTheRangeAndEnterMovesOn) {
    LimiterDlg& mixer = Open();
    const struct {
        const char* typed;
        int stored;
    } cases[] = {{"150", 100}, {"42", 42}, {"-5", 0}, {"100", 100}};
    for (const auto& c : cases) {
        TypeInto(mixer.Entry(4, 3), c.typed);
        EXPECT_EQ(Level(4, 3), c.stored) << c.typed;
        // The fader and the entry show the clamped value, not the typed text.
        EXPECT_EQ(mixer.Fader(4, 3)->Position(), c.stored) << c.typed;
        EXPECT_EQ(mixer.Entry(4, 3)->text(), QString::number(c.stored)) << c.typed;
        // Enter went on to the entry with the next id: the first row of the next column.
        EXPECT_EQ(QApplication::focusWidget(), mixer.Entry(5, 0)) << c.typed;
    }
    // The last case leaves 100 in cell (4, 3), and that value must reach mix item 3 of the unit's
    // output 4.
    ASSERT_TRUE(WaitFor([&] { return UnitOutput(4)[OutBlock::kMix + 3] == 100; }));

    // Return and keypad Enter both move on. Row 2 goes to row 3 in the same column, and row 3 goes
    // to row 0 of the next column.
    mixer.Entry(1, 2)->setFocus();
    QTest::keyClick(mixer.Entry(1, 2), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), mixer.Entry(1, 3));
    QTest::keyClick(mixer.Entry(1, 3), Qt::Key_Enter);
    EXPECT_EQ(QApplication::focusWidget(), mixer.Entry(2, 0));
    mixer.Entry(6, 3)->setFocus();
    QTest::keyClick(mixer.Entry(6, 3), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), mixer.Entry(0, 0)) << "the last entry wraps to the first";
    QTest::keyClick(mixer.Entry(0, 0), Qt::Key_Escape);
    EXPECT_TRUE(mixer.isVisible()) << "Escape does not close the mixer";
}

TEST_F(MixerTest, SpeakerTypeAssignmentAndTheLayoutResetAreShownInTheOpenMixer) {
    LimiterDlg& mixer = Open();
    // 30 is put into row 1 first, so that the speaker type assignment visibly overwrites it.
    TypeInto(mixer.Entry(0, 1), "30");
    ASSERT_EQ(Level(0, 1), 30);

    // Assigning a type to output 0 rewrites its whole column in the open window: row 0 shows 100
    // and every other row shows 0.
    view_->Layout().AssignSpeakerType(0, 1);  // "FL-Tweeter"
    EXPECT_EQ(mixer.Entry(0, 0)->text(), "100");
    EXPECT_EQ(mixer.Fader(0, 0)->Position(), 100);
    for (int row = 1; row < LimiterDlg::kRows; ++row) {
        EXPECT_EQ(mixer.Entry(0, row)->text(), "0") << row;
        EXPECT_EQ(mixer.Fader(0, row)->Position(), 0) << row;
    }

    view_->Layout().ResetSpeakerLayout(kSpekEmpty);
    for (int column = 0; column < LimiterDlg::kColumns; ++column) {
        for (int row = 0; row < LimiterDlg::kRows; ++row) {
            // After the reset, every cell's spinner must match the model's level, checked column
            // by column and row by row.
            EXPECT_EQ(mixer.Spin(column, row)->GetValue(), Level(column, row)) << column << "," << row;
        }
    }
}

TEST_F(MixerTest, OnlyTheTopBandDragsTheWindow) {
    LimiterDlg& mixer = Open();
    const QPoint start = mixer.pos();
    // A press at y = 60 lies below the top band, so the following move leaves the window where it
    // was.
    QTest::mousePress(&mixer, Qt::LeftButton, {}, {400, 60});
    QTest::mouseMove(&mixer, {450, 100});
    QTest::mouseRelease(&mixer, Qt::LeftButton, {}, {450, 100});
    EXPECT_EQ(mixer.pos(), start);

    QTest::mousePress(&mixer, Qt::LeftButton, {}, {400, 10});
    EXPECT_TRUE(mixer.IsDragging());
    QTest::mouseMove(&mixer, {450, 50});
    QTest::mouseRelease(&mixer, Qt::LeftButton, {}, {450, 50});
    EXPECT_FALSE(mixer.IsDragging());
    // A press in the band starts a drag. Moving from (400, 10) to (450, 50) shifts the window by
    // the same (50, 40).
    EXPECT_EQ(mixer.pos(), start + QPoint(50, 40));
}

TEST_F(MixerTest, BothLanguagesAreGrabbed) {
    LimiterDlg& mixer = Open();
    TypeInto(mixer.Entry(3, 2), "64");
    mixer.grab().save(ScreensDir() + "/mixer_en.png");
    // The pixel at (300, 5) of the grab must match the English skin bitmap, so the background is
    // drawn from the skin for the current language.
    EXPECT_EQ(mixer.grab().toImage().pixel(300, 5), Skin::Image(IDB_MIXER_EN, kLangEnglish).pixel(300, 5));
    // The language command switches the global language. The assert stops the test if it did not
    // land on Chinese, since the later pixel check depends on it.
    view_->Commands().Run(kCmdLanguage);
    ASSERT_EQ(g_nLanguage.load(), kLangChinese);
    mixer.grab().save(ScreensDir() + "/mixer_zh.png");
    EXPECT_EQ(mixer.grab().toImage().pixel(60, 15), Skin::Image(IDB_MIXER_ZH, kLangChinese).pixel(60, 15));
    view_->grab().save(ScreensDir() + "/eq_main_with_mixer_zh.png");
}

}  // namespace
}  // namespace view_test
