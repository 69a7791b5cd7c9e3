// The EQ panel below the graph: band columns, band edits and their linked twins, the bypass
// display, EQ bypass, the PEQ/GEQ conversion and the keyboard, on the real view and the simulated
// unit.
#include "ViewTestSupport.h"

#include <QAction>
#include <QMenu>

#include "controls/BitmapSlider.h"
#include "controls/FontStatic.h"
#include "dsp/PixelMap.h"
#include "graph/FStatic.h"
#include "model/LinkGroupTable.h"
#include "model/OutputChannels.h"
#include "skin/EqPanelLayout.h"
#include "skin/Skin.h"
#include "view/ChannelCommands.h"
#include "view/OutputDlg.h"
#include "view/PopupMenu.h"
#include "view/ViewIds.h"

namespace view_test {
namespace {

// Drives the output EQ panel of the fixture's view. Band indexes passed to Band() count from 0, so
// Band(30) is the 31st and last column.
class EqPanelTest : public ViewFixture {
protected:
    OutputDlg& Panel() { return *view_->findChild<OutputDlg*>(); }
    const EqBandColumn& Band(int band) { return Panel().Band(band); }

    // Clicks the strip header instead of setting the channel directly, so the panel reaches the
    // channel through the view's own selection. The assert stops the test early if the click did
    // not select it.
    void Select(int channel) {
        QTest::mouseClick(view_->Strips().Strip(channel).header, Qt::LeftButton);
        ASSERT_EQ(view_->CurrentChannel(), channel);
    }
    // Changes the link table under the model lock, as the tests make every direct model change.
    // Band edits are then expected on each channel sharing the group.
    void Link(int channel, int group) {
        ModelLock lock(ModelMutex());
        LinkGroups().SetGroup(channel, group);
    }

    // Output block writes and master commands the unit received, in order: "B<channel>" a whole
    // block, "on<channel>=<flag>" a basic item, "M<flag>" the master settings with their on flag.
    std::vector<std::string> Sequence() const {
        std::vector<std::string> seen;
        for (const auto& f : unit_->Frames()) {
            // Frames shorter than 16 bytes or not of the write class are skipped. The fields read
            // below sit at fixed offsets: 7 the block, 8 the channel, 9 the item, 14 the first
            // data byte.
            if (f.size() < 16 || f[4] != kClassWrite) {
                continue;
            }
            // Checked before the basic item so that a whole output block longer than 100 bytes is
            // never read as a single item, whatever its byte 9 holds.
            if (f[7] == kBlockOutput && f.size() > 100) {
                seen.push_back("B" + std::to_string(f[8]));
            } else if (f[7] == kBlockOutput && f[9] == OutBlock::kBasicItem) {
                seen.push_back("on" + std::to_string(f[8]) + "=" + std::to_string(f[14]));
            } else if (f[7] == kBlockSystem && f[8] == kSysMaster) {
                // The master on flag is picked out by its offset inside the master settings,
                // counted from the data start at 14.
                seen.push_back("M" + std::to_string(f[14 + SystemArea::kMasterOn]));
            }
        }
        return seen;
    }
};

// Starts on a 31-band channel. The tick point is first proven to differ between the two skin
// pictures, so the later pixel checks can tell which picture the panel draws.
TEST_F(EqPanelTest, ChannelSixShowsFifteenBandsOnTheFifteenBandPicture) {
    EXPECT_EQ(Panel().VisibleBands(), 31);
    EXPECT_TRUE(Band(30).gain->isVisible());
    // A point of band 21's fader scale: drawn on the 31-band picture, not on the 15-band one.
    const QRect fader = EqPanelLayout::Band(20, BandSlot::Fader);
    const QPoint tick(fader.x() - 2, EqPanelLayout::ScaleY(10));
    const QImage eq31 = Skin::Image(IDB_EQ31_EN, kLangEnglish);
    const QImage eq15 = Skin::Image(IDB_EQ15_EN, kLangEnglish);
    ASSERT_NE(eq31.pixel(tick), eq15.pixel(tick));
    EXPECT_EQ(Panel().grab().toImage().pixel(tick), eq31.pixel(tick));

    Select(6);
    EXPECT_EQ(Panel().Channel(), 6);
    EXPECT_EQ(Panel().VisibleBands(), 15);
    // Every column past the 15th must hide all six of its controls, and the first 15 must show
    // them. The message numbers bands from 1.
    for (int band = 0; band < OutputDlg::kBands; ++band) {
        const bool shown = band < 15;
        const EqBandColumn& c = Band(band);
        for (QWidget* w : {static_cast<QWidget*>(c.label), static_cast<QWidget*>(c.frequency),
                           static_cast<QWidget*>(c.q), static_cast<QWidget*>(c.gain),
                           static_cast<QWidget*>(c.fader), static_cast<QWidget*>(c.bypass)}) {
            EXPECT_EQ(w->isVisible(), shown) << "band " << band + 1 << " " << w->objectName().toStdString();
        }
    }
    EXPECT_EQ(Panel().grab().toImage().pixel(tick), eq15.pixel(tick));
    EXPECT_EQ(Band(14).label->Text(), "15");

    // Going back to a 31-band channel must restore the last column.
    Select(2);
    EXPECT_EQ(Panel().VisibleBands(), 31);
    EXPECT_TRUE(Band(30).gain->isVisible());
}

// Gain codes run 200 plus 10 per dB and the fader position is 400 minus the code: 4.5 dB gives
// code 245 and position 155.
TEST_F(EqPanelTest, ZeroDecibelsChecksBypassAndTheBandStaysFlat) {
    const EqBandColumn& c = Band(2);
    TypeInto(c.gain, "4.5");
    EXPECT_EQ(Output(0).GetBand(2).GetGainCode(), 245);
    EXPECT_FALSE(c.bypass->isChecked());
    EXPECT_EQ(c.fader->Position(), 400 - 245);
    // A typed edit also highlights its band and the entry it came from.
    EXPECT_EQ(Panel().HighlightedBand(), 2);
    EXPECT_EQ(Panel().HighlightedEntry(), c.gain);

    // Typing 0 dB makes the band flat, and the panel shows a flat band as bypassed.
    TypeInto(c.gain, "0");
    EXPECT_TRUE(c.bypass->isChecked());
    EXPECT_EQ(Output(0).GetBand(2).GetFlat(), 1);

    // Clicking bypass on a flat band is refused: the box stays checked and the band stays flat or
    // bypassed.
    QTest::mouseClick(c.bypass, Qt::LeftButton);
    EXPECT_TRUE(c.bypass->isChecked()) << "a band at 0 dB cannot be switched on";
    EXPECT_EQ(Output(0).GetBand(2).IsFlatOrBypassed(), 1);
    EXPECT_EQ(c.gain->text(), "0.0");
}

// 6 dB gives code 260, so the fader sits at 400 - 260 = 140 before bypass.
TEST_F(EqPanelTest, BypassShowsZeroWhileTheStoredGainStaysAndComesBack) {
    const EqBandColumn& c = Band(9);
    TypeInto(c.gain, "6");
    ASSERT_DOUBLE_EQ(Output(0).GetBand(9).GetGain(), 6.0);
    ASSERT_EQ(c.fader->Position(), 400 - 260);

    // Bypass changes only what is shown and what the unit hears. The display goes to 0.0 and the
    // fader to 200, the position of code 200, while the stored 6 dB is kept for the way back.
    QTest::mouseClick(c.bypass, Qt::LeftButton);
    EXPECT_TRUE(c.bypass->isChecked());
    EXPECT_EQ(c.gain->text(), "0.0");
    EXPECT_EQ(c.fader->Position(), 200) << "the fader sits in the middle";
    EXPECT_DOUBLE_EQ(Output(0).GetBand(9).GetGain(), 6.0);
    EXPECT_EQ(Output(0).GetBand(9).IsFlatOrBypassed(), 1);
    // Taking the focus makes the fader report where it stands: that is no edit.
    c.fader->SetFocusMark();
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(Output(0).GetBand(9).GetGain(), 6.0);
    // Drain lets the queued frames reach the simulated unit. There the band's gain word is the
    // flat value, not the stored gain.
    ASSERT_TRUE(Drain());
    EXPECT_EQ(Word(UnitOutput(0), 9 * BandLayout::kSize + BandLayout::kGainWord), kGainWordFlat)
        << "the unit hears it off";

    // Un-bypassing brings back the kept 6 dB on the panel and sends 260 plus the word offset to
    // the unit.
    QTest::mouseClick(c.bypass, Qt::LeftButton);
    EXPECT_FALSE(c.bypass->isChecked());
    EXPECT_EQ(c.gain->text(), "6.0");
    EXPECT_EQ(c.fader->Position(), 400 - 260);
    ASSERT_TRUE(Drain());
    EXPECT_EQ(Word(UnitOutput(0), 9 * BandLayout::kSize + BandLayout::kGainWord), 260 + kGainWordOffset);
}

// Channel 1 joins group 0, which the test expects to hold channel 0, the panel's channel at start.
// Channel 2 stays unlinked as the control.
TEST_F(EqPanelTest, BandEditsRepeatOnTheSameBandOfLinkedChannelsOnly) {
    Link(1, 0);
    const EqBandColumn& c = Band(12);
    const int before2 = Output(2).GetBand(12).GetFrequency();
    TypeInto(c.frequency, "333");
    TypeInto(c.q, "2.000");
    // The fader, moved with the keys: each step is 0.1 dB.
    c.fader->setFocus();
    // Five steps of 0.1 dB from the starting code 200 give code 205, shown as 0.5.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(c.fader, Qt::Key_Up);
    }
    ASSERT_TRUE(WaitFor([&] { return Output(0).GetBand(12).GetGainCode() == 205; }));
    EXPECT_EQ(c.gain->text(), "0.5");
    const CFilter& b0 = Output(0).GetBand(12);
    const CFilter& b1 = Output(1).GetBand(12);
    EXPECT_EQ(b0.GetFrequency(), 333);
    EXPECT_EQ(b1.GetFrequency(), 333);
    // The Q typed as 2.000 is compared by its code between the linked channels.
    EXPECT_EQ(b1.GetBandwidthCode(), b0.GetBandwidthCode());
    EXPECT_EQ(b1.GetGainCode(), 205);
    // Channel 2 is outside the group, so its band keeps the frequency it had before.
    EXPECT_EQ(Output(2).GetBand(12).GetFrequency(), before2);
    // An untouched neighbouring band must still match across the linked pair.
    EXPECT_EQ(Output(1).GetBand(11).GetGainCode(), Output(0).GetBand(11).GetGainCode());

    // The linked channel's copy must also reach the unit. Its gain word is the code plus the word
    // offset, and its frequency word is the typed 333.
    ASSERT_TRUE(WaitFor([&] {
        const auto u1 = UnitOutput(1);
        return Word(u1, 12 * BandLayout::kSize + BandLayout::kGainWord) == 205 + kGainWordOffset &&
               Word(u1, 12 * BandLayout::kSize + BandLayout::kFreq) == 333;
    }));
}

// Every band is reset at 1000 and the high and low pass are set to 20 and 20000. The whole channel
// then counts as flat, and the EQ bypass button shows checked.
TEST_F(EqPanelTest, EqBypassOffOnAnAllFlatChannelStaysOn) {
    Select(3);
    CKTV_OutData& record = Output(3);
    {
        ModelLock lock(ModelMutex());
        for (int b = 0; b < record.GetBandCount(); ++b) {
            record.GetBand(b).ResetBand(1000);
        }
        record.GetHighPass().SetFrequency(20, false);
        record.GetLowPass().SetFrequency(20000, false);
    }
    // The model was changed behind the view, so RefreshAll is needed before the button can show
    // the flat state.
    view_->RefreshAll();
    ASSERT_EQ(record.UpdateAllFlat(), 1);
    XPButton* bypass = view_->Button(kIdEqBypass);
    ASSERT_TRUE(bypass->isChecked());

    // With nothing to switch on, clicking EQ bypass leaves the button checked and the channel
    // flat.
    QTest::mouseClick(bypass, Qt::LeftButton);
    EXPECT_TRUE(bypass->isChecked());
    EXPECT_EQ(record.UpdateAllFlat(), 1);
}

// Band 4's 3 dB makes channel 0 not flat, so EQ bypass starts unchecked.
TEST_F(EqPanelTest, EqBypassSwitchesTheWholeGroupBetweenMuteAndUnmute) {
    Link(1, 0);
    TypeInto(Band(4).gain, "3");
    ASSERT_TRUE(Drain());
    XPButton* bypass = view_->Button(kIdEqBypass);
    ASSERT_FALSE(bypass->isChecked());
    // The on flag is kept to check that the frame sequence restores it at the end.
    const int on0 = Output(0).GetOn();

    // Bypass flattens both linked channels in what is shown and what is sent, while band 4 keeps
    // its stored 3 dB.
    QTest::mouseClick(bypass, Qt::LeftButton);
    EXPECT_TRUE(bypass->isChecked());
    EXPECT_TRUE(Band(4).bypass->isChecked());
    EXPECT_EQ(Band(4).gain->text(), "0.0");
    EXPECT_EQ(Output(0).UpdateAllFlat(), 1);
    EXPECT_EQ(Output(1).UpdateAllFlat(), 1);
    EXPECT_DOUBLE_EQ(Output(0).GetBand(4).GetGain(), 3.0);
    ASSERT_TRUE(Drain());
    const auto seen = Sequence();
    // The last twelve frames must come in exactly this order. First the master settings with on
    // flag 0 and the linked channels muted. Then each channel's whole block is sent between mute
    // writes. Last, the on flags return to their earlier values and master on flag 1 is written.
    const std::vector<std::string> tail = {"M0",
                                           "on0=0",
                                           "on1=0",
                                           "on0=0",
                                           "B0",
                                           "on0=0",
                                           "on1=0",
                                           "B1",
                                           "on1=0",
                                           "on0=" + std::to_string(on0),
                                           "on1=" + std::to_string(Output(1).GetOn()),
                                           "M1"};
    ASSERT_GE(seen.size(), tail.size());
    // Only the tail is compared, because earlier frames come from the gain edit.
    EXPECT_EQ(std::vector<std::string>(seen.end() - static_cast<std::ptrdiff_t>(tail.size()), seen.end()),
              tail);

    // Switching back restores the 3 dB on the panel and un-bypasses band 4 in the linked channel
    // too.
    QTest::mouseClick(bypass, Qt::LeftButton);
    EXPECT_FALSE(bypass->isChecked());
    EXPECT_EQ(Band(4).gain->text(), "3.0");
    EXPECT_FALSE(Band(4).bypass->isChecked());
    EXPECT_EQ(Output(1).GetBand(4).IsFlatOrBypassed(), 0);
}

TEST_F(EqPanelTest, GraphDragOfBandFiveReachesBandFiveOfTheLinkedChannel) {
    Link(1, 0);
    CFStatic* graph = view_->Graph();
    const CFilter& band = Output(0).GetBand(4);
    const int unlinked = Output(2).GetBand(4).GetFrequency();
    const int before = band.GetFrequency();
    // The drag starts on the centre of band 5's handle in the plot.
    const dsp::Point centre = graph->Plot().Boxes(band).handle.Center();
    const QPoint from(centre.x, centre.y);
    // The target maps 120 and 7.5 dB through the plot mapping on a width and height reduced by 45
    // and 30. It is then shifted by 35 and 10 into widget coordinates.
    const int w = graph->width() - 45;
    const int h = graph->height() - 30;
    const QPoint to(dsp::FreqToX(120, w) + 35, dsp::DbToY(7.5, h) + 10);

    // The pointer first moves to a corner and then onto the handle, so the press follows an
    // ordinary move over it.
    QTest::mouseMove(graph, {1, 1});
    QTest::mouseMove(graph, from);
    QTest::mousePress(graph, Qt::LeftButton, {}, from);
    QTest::mouseMove(graph, to);
    QTest::mouseRelease(graph, Qt::LeftButton, {}, to);
    ASSERT_NE(band.GetFrequency(), before);
    const int code = band.GetGainCode();
    // At 200 plus 10 per dB, a code above 250 means the drop landed above 5 dB.
    ASSERT_GT(code, 250);
    EXPECT_EQ(Band(4).fader->Position(), 400 - code) << "the fader follows the drag at once";

    // The graph reports within its 50 ms period; the panel then follows and copies the band.
    ASSERT_TRUE(WaitFor([&] { return Output(1).GetBand(4).GetFrequency() == band.GetFrequency(); }));
    // The linked channel gets band 5's frequency, gain and bandwidth codes, and the spin boxes
    // show the dragged values.
    EXPECT_EQ(Output(1).GetBand(4).GetGainCode(), code);
    EXPECT_EQ(Output(1).GetBand(4).GetBandwidthCode(), band.GetBandwidthCode());
    EXPECT_EQ(Band(4).frequencySpin->GetValue(), band.GetFrequency());
    EXPECT_EQ(Band(4).gainSpin->GetValue(), code);
    EXPECT_EQ(Panel().HighlightedBand(), 4);
    EXPECT_EQ(Panel().HighlightedEntry(), Band(4).gain);
    // Channel 2 is unlinked and keeps its frequency.
    EXPECT_EQ(Output(2).GetBand(4).GetFrequency(), unlinked);
    ASSERT_TRUE(WaitFor([&] {
        return Word(UnitOutput(1), 4 * BandLayout::kSize + BandLayout::kFreq) == band.GetFrequency();
    }));
}

// Band 7 gets its own frequency and gain first, so the conversion can be seen to overwrite them.
TEST_F(EqPanelTest, GraphicModeDisablesFrequencyAndQAndResetsTheGroupBetweenMuteAndUnmute) {
    Link(1, 0);
    TypeInto(Band(7).frequency, "111");
    TypeInto(Band(7).gain, "5");
    ASSERT_EQ(Output(1).GetBand(7).GetFrequency(), 111);
    ASSERT_TRUE(Drain());

    // Each popup is answered by picking the EQ mode command; the dialog hook then answers the
    // confirmation.
    const auto choose = [](QMenu& menu, const QPoint&) { return PopupHook::FindCommand(menu, kIdEqMode); };
    {
        // Cancelled: nothing changes.
        PopupHook hook(choose);
        // The answer is queued before the event is sent, because the question comes up while
        // sendEvent is still handling it.
        dialogs_.QueueReject();
        QContextMenuEvent menu(QContextMenuEvent::Mouse, {10, 10}, Panel().mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(&Panel(), &menu);
    }
    EXPECT_EQ(Output(0).GetEQMode(), 0);
    EXPECT_TRUE(Band(7).frequency->isEnabled());
    // Exactly one dialog was shown: the parametric-to-graphic question, asked because the mode was
    // 0.
    ASSERT_EQ(dialogs_.Texts().size(), 1);
    EXPECT_EQ(dialogs_.Texts().back(), "Whether the PEQMode convert to GEQMode?");

    PopupHook hook(choose);
    dialogs_.QueueAccept();
    QContextMenuEvent menu(QContextMenuEvent::Mouse, {10, 10}, Panel().mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(&Panel(), &menu);
    EXPECT_EQ(Panel().EqMode(), 1);
    // Both linked channels switch to mode 1, with all 31 bands at the fixed centres and flat.
    // Channel 2 is outside the group and keeps mode 0.
    for (int c : {0, 1}) {
        EXPECT_EQ(Output(c).GetEQMode(), 1) << c;
        for (int b = 0; b < 31; ++b) {
            EXPECT_EQ(Output(c).GetBand(b).GetFrequency(), kOutputBandCentres[static_cast<std::size_t>(b)]);
            EXPECT_EQ(Output(c).GetBand(b).GetFlat(), 1);
        }
    }
    EXPECT_EQ(Output(2).GetEQMode(), 0);
    // In graphic mode only the gain entry stays editable, and band 7's frequency reads 100, its
    // fixed centre.
    EXPECT_FALSE(Band(7).frequency->isEnabled());
    EXPECT_FALSE(Band(7).q->isEnabled());
    EXPECT_TRUE(Band(7).gain->isEnabled());
    EXPECT_EQ(Band(7).frequency->text(), "100");

    ASSERT_TRUE(Drain());
    const auto seen = Sequence();
    const std::string on0 = "on0=" + std::to_string(Output(0).GetOn());
    const std::string on1 = "on1=" + std::to_string(Output(1).GetOn());
    // std::search needs all six writes unbroken: both channels muted, both blocks, then both on
    // flags restored.
    const std::vector<std::string> bracket = {"on0=0", "on1=0", "B0", "B1", on0, on1};
    const auto at = std::search(seen.begin(), seen.end(), bracket.begin(), bracket.end());
    EXPECT_NE(at, seen.end()) << "mute, both blocks, un-mute, unbroken";
    EXPECT_EQ(Word(UnitOutput(1), 7 * BandLayout::kSize + BandLayout::kFreq), 100);
    // The unit's block also carries the new mode byte.
    EXPECT_EQ(UnitOutput(1)[OutBlock::kEQMode], 1);

    // Back to parametric: the other question, the entries enabled again.
    PopupHook back(choose);
    dialogs_.QueueAccept();
    // The same menu event is sent again. The mode is now 1, so the reverse question is asked and
    // accepted.
    QApplication::sendEvent(&Panel(), &menu);
    EXPECT_EQ(dialogs_.Texts().back(), "Whether the GEQMode convert to PEQMode?");
    EXPECT_EQ(Output(1).GetEQMode(), 0);
    EXPECT_TRUE(Band(7).frequency->isEnabled());
}

// Band 3 is moved to 70 first so the reset can be seen.
TEST_F(EqPanelTest, EqResetButtonAsksAndResetsBothFrequencyLists) {
    TypeInto(Band(3).frequency, "70");
    dialogs_.QueueReject();
    QTest::mouseClick(view_->Button(kIdEqReset), Qt::LeftButton);
    EXPECT_EQ(Output(0).GetBand(3).GetFrequency(), 70) << "cancel changes nothing";
    EXPECT_EQ(dialogs_.Texts().back(), "Whether the reset all EQ?");

    dialogs_.QueueAccept();
    QTest::mouseClick(view_->Button(kIdEqReset), Qt::LeftButton);
    // The accepted reset puts band 3 of the 31-band channel back at 40.
    EXPECT_EQ(Output(0).GetBand(3).GetFrequency(), 40);
    EXPECT_EQ(Band(3).frequency->text(), "40");

    // Channel 6 has 15 bands and is reset from the short centre list, each band flat with
    // bandwidth 0.2.
    Select(6);
    TypeInto(Band(2).gain, "-4");
    dialogs_.QueueAccept();
    QTest::mouseClick(view_->Button(kIdEqReset), Qt::LeftButton);
    for (int b = 0; b < static_cast<int>(OutputChannels::kShortResetCentres.size()); ++b) {
        EXPECT_EQ(Output(6).GetBand(b).GetFrequency(),
                  OutputChannels::kShortResetCentres[static_cast<std::size_t>(b)])
            << b;
        EXPECT_EQ(Output(6).GetBand(b).GetFlat(), 1) << b;
        EXPECT_DOUBLE_EQ(Output(6).GetBand(b).GetBandwidth(), 0.2) << b;
    }
    // Band 2 had -4 dB; being flat after the reset, it shows bypassed.
    EXPECT_TRUE(Band(2).bypass->isChecked());
    ASSERT_TRUE(Drain());
    // Band index 15 lies past the 15 bands channel 6 shows, yet its frequency word is still
    // checked at the unit.
    EXPECT_EQ(Word(UnitOutput(6), 15 * BandLayout::kSize + BandLayout::kFreq), 24);
}

TEST_F(EqPanelTest, KeyboardMovesAlongRowsAndFadersAndTabLeavesForTheStrips) {
    // Enter along the rows: the last frequency goes on to the first Q.
    Band(30).frequency->setFocus();
    // Enter steps to the next band in a row. After band 31 it wraps to the first band of the next
    // row: frequency to Q, Q to gain, and gain back to frequency.
    QTest::keyClick(Band(30).frequency, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), Band(0).q);
    QTest::keyClick(Band(4).q, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), Band(5).q);
    Band(30).q->setFocus();
    QTest::keyClick(Band(30).q, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), Band(0).gain);
    Band(30).gain->setFocus();
    QTest::keyClick(Band(30).gain, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), Band(0).frequency);

    // Arrows between faders, wrapping at both ends.
    Band(0).fader->setFocus();
    // Left from the first fader wraps to the last, and Right from the last wraps to the first. The
    // fader that takes the focus carries the focus mark.
    QTest::keyClick(Band(0).fader, Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), Band(30).fader);
    EXPECT_TRUE(Band(30).fader->IsFocusMarked());
    QTest::keyClick(Band(30).fader, Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), Band(0).fader);
    QTest::keyClick(Band(0).fader, Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), Band(1).fader);
    const int gain1 = Output(0).GetBand(1).GetGainCode();
    // Band 0 still has code 200, which is 0 dB, so moving the focus between faders changed no
    // gain.
    EXPECT_EQ(Output(0).GetBand(0).GetGainCode(), 200);
    EXPECT_EQ(gain1, Output(0).GetBand(1).GetGainCode()) << "moving the focus edits nothing";

    // Escape gives the focus to the panel; Tab from the last gain goes to the first strip.
    QTest::keyClick(Band(1).fader, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), &Panel());
    Band(30).gain->setFocus();
    // Tab from the last gain leaves the panel for strip 0's gain entry.
    QTest::keyClick(Band(30).gain, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), view_->Strips().Strip(0).gainEntry);

    // Enter commits: a typed frequency is taken when the focus moves on.
    Band(6).frequency->setFocus();
    Band(6).frequency->selectAll();
    QTest::keyClicks(Band(6).frequency, "88");
    QTest::keyClick(Band(6).frequency, Qt::Key_Return);
    // Return both commits 88 and moves the focus to band 7's frequency.
    EXPECT_EQ(Output(0).GetBand(6).GetFrequency(), 88);
    EXPECT_EQ(QApplication::focusWidget(), Band(7).frequency);
}

// Screens are saved in both languages. The language command switches the global language, and the
// panel's corner pixel must match the Chinese 31-band picture.
TEST_F(EqPanelTest, BothLanguagesAreGrabbed) {
    TypeInto(Band(5).gain, "6");
    TypeInto(Band(20).gain, "-8.5");
    view_->grab().save(ScreensDir() + "/eq_main_en.png");
    Select(6);
    Panel().grab().save(ScreensDir() + "/eq15_en.png");
    Select(0);
    view_->Commands().Run(kCmdLanguage);
    ASSERT_EQ(g_nLanguage.load(), kLangChinese);
    view_->grab().save(ScreensDir() + "/eq_main_zh.png");
    EXPECT_EQ(Panel().grab().toImage().pixel(2, 2), Skin::Image(IDB_EQ31_ZH, kLangChinese).pixel(2, 2));
    Select(6);
    Panel().grab().save(ScreensDir() + "/eq15_zh.png");
}

}  // namespace
}  // namespace view_test
