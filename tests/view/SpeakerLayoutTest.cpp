// The crossover panel and the speaker layout of the left column, against the simulated unit.
#include "ViewTestSupport.h"

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <cmath>
#include <filesystem>
#include <map>

#include "controls/ComBoxBtn.h"
#include "controls/ComBoxList.h"
#include "graph/FStatic.h"
#include "graph/GraphIds.h"
#include "model/LinkGroupTable.h"
#include "support/DsptoolRun.h"
#include "view/CrossoverPanel.h"
#include "view/PopupMenu.h"
#include "view/SpeakerLayout.h"
#include "view/ViewIds.h"

namespace view_test {
namespace {

using LayoutTest = ViewFixture;

int Command(int code) {
    // Maps a speaker type code to its menu command id. For example, code 1 gives
    // kCmdSpeakerTypeFirst + 1.
    return kCmdSpeakerTypeFirst + code;
}

TEST_F(LayoutTest, HighPassTypedAboveTheLowPassIsHeldAtTheLowPass) {
    CrossoverPanel& x = view_->Crossover();
    TypeInto(x.Entry(CrossoverPanel::kLowPass), "3000");
    ASSERT_EQ(Output(0).GetLowPass().GetFrequency(), 3000);

    // With the low-pass at 3000, a typed high-pass of 5000 is stored as 3000, and the entry shows
    // "3000Hz".
    TypeInto(x.Entry(CrossoverPanel::kHighPass), "5000");
    EXPECT_EQ(Output(0).GetHighPass().GetFrequency(), 3000);
    EXPECT_EQ(x.Entry(CrossoverPanel::kHighPass)->text(), "3000Hz");
    // And the other way round: a low-pass below the high-pass is held at the high-pass.
    TypeInto(x.Entry(CrossoverPanel::kLowPass), "1000");
    EXPECT_EQ(Output(0).GetLowPass().GetFrequency(), 3000);
    EXPECT_EQ(x.Entry(CrossoverPanel::kLowPass)->text(), "3000Hz");
    // The unit's crossover area must end up holding the clamped 3000 as its high-pass word.
    ASSERT_TRUE(WaitFor([&] {
        const auto block = UnitOutput(0);
        return Word(block, OutBlock::kCrossover + XoverLayout::kHighPassFreq) == 3000;
    }));
}

TEST_F(LayoutTest, CrossoverEditsFollowTheLinkGroupAndSlopeOffIsItsOwnItem) {
    {
        ModelLock lock(ModelMutex());
        // The group change is made under the model lock, like any other model write from the
        // tests.
        LinkGroups().SetGroup(1, 0);
    }
    CrossoverPanel& x = view_->Crossover();
    const int slopeOf2 = Output(2).GetLowPass().GetSlope();
    x.OnType(CrossoverPanel::kLowPass, kFamilyBessel);
    // OFF is chosen as its own item and stored as kSlopeOff. After SetGroup(1, 0) the edit lands
    // on output 1, and output 2's slope stays as recorded.
    x.OnSlope(CrossoverPanel::kLowPass, CrossoverPanel::kOffItem);
    EXPECT_EQ(Output(1).GetLowPass().GetFamily(), kFamilyBessel);
    EXPECT_EQ(Output(1).GetLowPass().GetSlope(), kSlopeOff);
    EXPECT_EQ(Output(2).GetLowPass().GetSlope(), slopeOf2);
    // The panel's texts reflect the model only after a refresh.
    view_->RefreshCrossoverPanel();
    EXPECT_EQ(x.Slope(CrossoverPanel::kLowPass)->CurrentText(), "OFF");
    EXPECT_EQ(x.Type(CrossoverPanel::kLowPass)->CurrentText(), "Bessel");
    ASSERT_TRUE(WaitFor(
        [&] { return UnitOutput(1)[OutBlock::kCrossover + XoverLayout::kLowPassSlope] == kSlopeOff; }));
}

// The label the panel shows for a slope, the order of the curve drawn for it and what `dsptool
// show` prints must be one naming: codes 0..6 are 12..48 dB/Oct, code 7 is "OFF".
TEST_F(LayoutTest, EverySlopeCodeReadsTheSameInThePanelTheCurveAndDsptool) {
    CrossoverPanel& x = view_->Crossover();
    constexpr int kCorner = 4000;
    // One octave deep in the stop band, where the curve falls at its full order.
    const auto lowIndex = static_cast<std::size_t>(NearestGridIndex(kCorner / 32));
    const auto highIndex = static_cast<std::size_t>(NearestGridIndex(kCorner / 16));
    std::map<int, QString> labels;  // by channel, the channel's high-pass slope as the panel shows it
    for (int code = 0; code <= kSlopeOff; ++code) {
        const int channel = code;  // one channel per code, so one file holds them all
        view_->SelectChannel(channel);
        // Each code gets its own channel, and the filter type cycles through code % 3, so the
        // slope check spans types too.
        x.OnType(CrossoverPanel::kHighPass, code % 3);
        x.OnSlope(CrossoverPanel::kHighPass, code);  // the user picks item `code`
        Output(channel).GetHighPass().SetFrequency(kCorner, true);
        ASSERT_EQ(Output(channel).GetHighPass().GetSlope(), code) << "item " << code;
        view_->RefreshCrossoverPanel();
        const QString label = x.Slope(CrossoverPanel::kHighPass)->CurrentText();
        labels[channel] = label;

        const dsp::Response db = Output(channel).GetHighPass().GetResponse();
        const double perOctave = db[highIndex] - db[lowIndex];
        // A fall under 3 dB per octave counts as OFF. Any other fall is rounded to a multiple of
        // 6, for example 23.6 gives lround(3.93) = 4, so "24dB/Oct".
        const QString fromCurve = perOctave < 3
                                      ? QStringLiteral("OFF")
                                      : QStringLiteral("%1dB/Oct").arg(std::lround(perOctave / 6) * 6);
        EXPECT_EQ(label, fromCurve) << "code " << code << ": the curve falls " << perOctave << " dB/Oct";
        // The expected fall is 6 × (code + 2): code 0 gives 12 dB and code 6 gives 48 dB. OFF must
        // fall by about 0 dB.
        EXPECT_NEAR(perOctave, code == kSlopeOff ? 0 : 6 * (code + 2), 1.0) << "code " << code;
    }
    // The other language names the slopes alike.
    g_nLanguage = kLangChinese;
    // After Retext in Chinese, each channel must show the same label as before, and the slope list
    // must still hold kSlopeOff + 1 items.
    view_->Retext();
    for (int code = 0; code <= kSlopeOff; ++code) {
        view_->SelectChannel(code);
        view_->RefreshCrossoverPanel();
        EXPECT_EQ(x.Slope(CrossoverPanel::kHighPass)->CurrentText(), labels[code]) << "code " << code;
        EXPECT_EQ(x.Slope(CrossoverPanel::kHighPass)->GetCount(), kSlopeOff + 1);
    }
    g_nLanguage = kLangEnglish;
    view_->Retext();

    const QTemporaryDir scratch;
    const std::filesystem::path file = std::filesystem::path(scratch.path().toStdString()) / "slopes.dsps";
    ASSERT_EQ(doc_->SaveProgramFile(file), FileResult::Ok);
    // The program file is saved with every channel's slope, and dsptool's show output is compared
    // with the labels collected above.
    const RunResult shown = RunDsptool({"show", file.string()}, scratch.path().toStdString());
    ASSERT_EQ(shown.status, 0) << shown.err;
    for (int channel = 0; channel <= kSlopeOff; ++channel) {
        // The channel's block starts at its header line; its first crossover line is the high-pass.
        const std::string header = "\nout" + std::to_string(channel) + " ";
        const auto block = shown.out.find("\nout" + std::to_string(channel) + " ");
        ASSERT_NE(block, std::string::npos) << header;
        const auto line = shown.out.find("high-pass:", block);
        const auto end = shown.out.find('\n', line);
        ASSERT_NE(line, std::string::npos);
        const std::string highPass = shown.out.substr(line, end - line);
        const std::string label = labels[channel].toStdString();
        // The high-pass line must end with the panel's label, compared over the label's own
        // length.
        EXPECT_EQ(highPass.substr(highPass.size() - label.size()), label) << highPass;
    }
}

TEST_F(LayoutTest, AGraphDragOfACrossoverIsShownAndCopiedToTheLinkedChannel) {
    {
        ModelLock lock(ModelMutex());
        LinkGroups().SetGroup(1, 0);
    }
    // The graph has moved channel 0's high-pass handle and reports item 31.
    Output(0).GetHighPass().SetFrequency(250, true);
    emit view_->Graph()->filterMoved(31, kGraphSelectionOutputBase);
    // Processing events lets the signal's handling finish before the panel and the linked channel
    // are checked.
    QApplication::processEvents();
    EXPECT_EQ(view_->Crossover().Entry(CrossoverPanel::kHighPass)->text(), "250Hz");
    EXPECT_EQ(Output(1).GetHighPass().GetFrequency(), 250);
    // Output 1 follows output 0 through the link group, and output 2 keeps its own frequency.
    EXPECT_NE(Output(2).GetHighPass().GetFrequency(), 250);
    Output(0).GetLowPass().SetFrequency(8000, true);
    emit view_->Graph()->filterMoved(32, kGraphSelectionOutputBase);
    QApplication::processEvents();
    EXPECT_EQ(view_->Crossover().Entry(CrossoverPanel::kLowPass)->text(), "8000Hz");
    EXPECT_EQ(Output(1).GetLowPass().GetFrequency(), 8000);
    ASSERT_TRUE(WaitFor([&] {
        const auto block = UnitOutput(1);
        return Word(block, OutBlock::kCrossover + XoverLayout::kHighPassFreq) == 250 &&
               Word(block, OutBlock::kCrossover + XoverLayout::kLowPassFreq) == 8000;
    }));
}

TEST_F(LayoutTest, InchUnitsChangeOnlyTheText) {
    NumEdit* entry = view_->Layout().DelayEntry(0);  // channel 0, "FL-Tweeter"
    TypeInto(entry, "1.25");
    // The entry is in milliseconds here, and 1.25 is stored as 60, that is 48 per millisecond.
    ASSERT_EQ(Output(0).GetDelay(), 60);
    const QString ms = entry->text();
    EXPECT_EQ(ms, "1.250");

    // Switching to inches changes only the entry's text: the stored delay stays 60, and only the
    // inch button is checked.
    QTest::mouseClick(view_->Layout().UnitButton(kDelayUnitInch), Qt::LeftButton);
    EXPECT_EQ(view_->Layout().DelayUnit(), kDelayUnitInch);
    EXPECT_NE(entry->text(), ms);
    EXPECT_EQ(Output(0).GetDelay(), 60);
    EXPECT_TRUE(view_->Layout().UnitButton(kDelayUnitInch)->isChecked());
    EXPECT_FALSE(view_->Layout().UnitButton(kDelayUnitMs)->isChecked());

    QTest::mouseClick(view_->Layout().UnitButton(kDelayUnitCm), Qt::LeftButton);
    QTest::mouseClick(view_->Layout().UnitButton(kDelayUnitMs), Qt::LeftButton);
    // Going on through centimetres and back to milliseconds restores exactly "1.250", so unit
    // changes never feed back into the stored delay.
    EXPECT_EQ(entry->text(), ms);
    EXPECT_EQ(Output(0).GetDelay(), 60);
}

TEST_F(LayoutTest, AssigningFrontLeftTweeterSendsTypesPresetsAndBlocksConflicts) {
    // The layout is reset to Empty first, so the assignment starts from type 0.
    view_->Layout().ResetSpeakerLayout(kSpekEmpty);
    ASSERT_EQ(GetSpeakerType(0), 0);
    {
        // The hook picks type code 1 from strip 0's menu. Its scope ends before the next menu, so
        // it answers only this one.
        PopupHook hook([](QMenu& menu, const QPoint&) { return PopupHook::FindCommand(menu, Command(1)); });
        QTest::mouseClick(view_->Strips().Strip(0).speakerType, Qt::LeftButton);
        EXPECT_EQ(hook.Shown(), 1);
    }
    EXPECT_EQ(GetSpeakerType(0), 1);
    EXPECT_EQ(view_->Strips().Strip(0).speakerType->text(), "FL-Tweeter");
    EXPECT_EQ(Output(0).GetHighPass().GetFrequency(), 2200);
    EXPECT_EQ(Output(0).GetLowPass().GetFrequency(), 20000);
    // Type code 1 gives output 0 the presets 2200 Hz high-pass, 20000 Hz low-pass and mix {100, 0,
    // 0, 0}.
    EXPECT_EQ((Output(0).GetMix()), (CKTV_OutData::MixLevels{100, 0, 0, 0}));
    EXPECT_TRUE(view_->Layout().PositionButton(0)->isVisible());

    // The unit gets the type table (item 145), the crossovers (stepped up an octave at a time) and the mix.
    ASSERT_TRUE(WaitFor([&] {
        const auto block = UnitOutput(0);
        return UnitSystem(kSysSpeakerTypes)[0] == 1 &&
               Word(block, OutBlock::kCrossover + XoverLayout::kHighPassFreq) == 2200 &&
               block[OutBlock::kMix] == 100 && block[OutBlock::kMix + 1] == 0;
    }));
    EXPECT_GE(FramesLike(kClassWrite, kBlockSystem, kSysSpeakerTypes), 1);

    // Channel 1's menu: "Tweeter" under Front, Left is checked and disabled, and the mid-tweeters and
    // full ranges of both front sides are disabled.
    struct Seen {
        // What channel 1's menu shows for each probed type code, recorded by the hook without
        // choosing anything.
        bool checked;
        bool enabled;
    };
    std::map<int, Seen> seen;
    {
        PopupHook hook([&](QMenu& menu, const QPoint&) -> QAction* {
            for (int code : {1, 2, 4, 6, 7, 10, 12}) {
                QAction* a = PopupHook::FindCommand(menu, Command(code));
                // An action the menu lacks counts as both unchecked and disabled.
                seen[code] = {a != nullptr && a->isChecked(), a != nullptr && a->isEnabled()};
            }
            return nullptr;
        });
        QTest::mouseClick(view_->Strips().Strip(1).speakerType, Qt::LeftButton);
    }
    // Opening a strip's type menu also selects that strip's channel.
    EXPECT_EQ(view_->CurrentChannel(), 1);
    EXPECT_TRUE(seen[1].checked);
    EXPECT_FALSE(seen[1].enabled);
    for (int code : {4, 6, 10, 12}) {
        EXPECT_FALSE(seen[code].enabled) << code;
    }
    EXPECT_TRUE(seen[2].enabled);
    EXPECT_TRUE(seen[7].enabled);
    EXPECT_EQ(GetSpeakerType(1), 0);  // dismissed: nothing changed
}

TEST_F(LayoutTest, LayoutResetEmptyKeepsChannel7AndClearsEveryMix) {
    // Channel 7 gets type 19 so the Empty reset can be seen to leave it alone.
    SetSpeakerType(7, 19);
    // The reset button asks in a modal box, so the answer is armed before the click.
    ClickInNextModal(3);  // "Empty"
    QTest::mouseClick(view_->Button(kIdLayoutReset), Qt::LeftButton);
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(GetSpeakerType(c), 0) << c;
        EXPECT_EQ(view_->Strips().Strip(c).speakerType->text(), "Empty");
    }
    EXPECT_EQ(GetSpeakerType(7), 19);
    // All eight outputs lose their mix and get a 20000 Hz low-pass, channel 7 included.
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(Output(c).GetMix(), CKTV_OutData::MixLevels{}) << c;
        EXPECT_EQ(Output(c).GetLowPass().GetFrequency(), 20000) << c;
    }
    // With no types left to place, every position button and delay entry is hidden.
    for (int k = 0; k < SpeakerLayout::kPositions; ++k) {
        EXPECT_FALSE(view_->Layout().PositionButton(k)->isVisible()) << k;
        EXPECT_FALSE(view_->Layout().DelayEntry(k)->isVisible()) << k;
    }
    ASSERT_TRUE(WaitFor([&] {
        const auto types = UnitSystem(kSysSpeakerTypes);
        return types[0] == 0 && types[6] == 0 && types[7] == 19;
    }));
}

TEST_F(LayoutTest, LayoutResetDefaultRestoresTypesAndTheirMixAndCancelChangesNothing) {
    view_->Layout().ResetSpeakerLayout(kSpekEmpty);
    ClickInNextModal(2);  // cancel
    QTest::mouseClick(view_->Button(kIdLayoutReset), Qt::LeftButton);
    EXPECT_EQ(GetSpeakerType(0), 0);

    ClickInNextModal(1);  // "Default"
    QTest::mouseClick(view_->Button(kIdLayoutReset), Qt::LeftButton);
    // The Default layout gives channels 0..6 these type codes. Channel 6, type 24, is shown as
    // "Subwoofer" with mix {50, 50, 0, 0} and a 150 Hz low-pass.
    const int defaults[] = {1, 7, 5, 11, 15, 18, 24};
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(GetSpeakerType(c), defaults[c]) << c;
    }
    EXPECT_EQ((Output(4).GetMix()), (CKTV_OutData::MixLevels{0, 0, 100, 0}));
    EXPECT_EQ((Output(6).GetMix()), (CKTV_OutData::MixLevels{50, 50, 0, 0}));
    EXPECT_EQ(Output(6).GetLowPass().GetFrequency(), 150);
    EXPECT_EQ(view_->Strips().Strip(6).speakerType->text(), "Subwoofer");
}

TEST_F(LayoutTest, PositionButtonsSelectTheirChannel) {
    // Default layout: "RL-FB" of channel 4 sits at position 8 ("CH9").
    XPButton* rearLeft = view_->Layout().PositionButton(8);
    // The test relies on the fixture's default layout, in which position 8 is in use and visible.
    ASSERT_TRUE(rearLeft->isVisible());
    QTest::mouseClick(rearLeft, Qt::LeftButton);
    EXPECT_EQ(view_->CurrentChannel(), 4);
    EXPECT_TRUE(rearLeft->isChecked());
    // A second click leaves the button checked instead of toggling it off.
    QTest::mouseClick(rearLeft, Qt::LeftButton);  // again: stays selected and highlighted
    EXPECT_TRUE(rearLeft->isChecked());
    // Position 24 maps to channel 6 under the default layout.
    EXPECT_EQ(view_->Layout().FindChannelForPosition(24), 6);
}

}  // namespace
}  // namespace view_test
