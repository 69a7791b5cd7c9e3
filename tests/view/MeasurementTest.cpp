/*
 * Drives the measurement window that the system menu opens on the selected channel, with files fed
 * through queued answers to the file dialog and buttons found by object name. Each test then
 * checks the bands in the model with ReadBands, checks that they reach the unit's output block
 * with UnitHasBands, and for fits and filter imports undoes and redoes them as single edits.
 * Overlay choices are checked in the settings store under per-channel keys, and the bytes of a
 * saved program file are compared to show they hold no overlay.
 */
#include "view/ViewTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>

#include "SyntheticMeasurement.h"
#include "graph/FStatic.h"
#include "measure/ChannelBands.h"
#include "model/BlockLayout.h"
#include "model/LinkGroupTable.h"
#include "platform/SettingsStore.h"
#include "view/AutoEqDlg.h"
#include "view/EditIds.h"
#include "view/EditMenu.h"
#include "view/EditSession.h"
#include "view/MeasurementDlg.h"
#include "view/MeasurementHost.h"
#include "view/OverlaySettings.h"
#include "view/PopupMenu.h"
#include "view/ViewIds.h"

namespace view_test {
namespace {

// The measurement window and auto-EQ on the simulated unit: overlays from files, bands that reach
// the unit (on both channels of a linked pair), overlays kept in the settings and never in files.
class MeasurementViewTest : public ViewFixture {
protected:
    // The temporary folder that every written file goes into is checked before any test uses it.
    void SetUp() override {
        ViewFixture::SetUp();
        ASSERT_TRUE(folder_.isValid());
    }

    // Writes the text into the temporary folder and returns the full path, ready to queue as a
    // file dialog answer.
    QString WriteFile(const QString& name, const QByteArray& text) {
        const QString path = QDir(folder_.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }

    // A measurement at 80 dB SPL in REW's export format: the car curve minus a few bands.
    QString MeasurementFile() {
        // A synthetic case built on the car target; only its measurement points are written.
        const SyntheticCase c = MakeSyntheticCase(8, measure::BuiltInTarget::Car);
        // Two header lines as REW writes them, then one line per point.
        QByteArray text = "* Measurement data measured by REW V5.20\n* Freq(Hz) SPL(dB) Phase(degrees)\n";
        for (std::size_t i = 0; i < c.measurement.Size(); ++i) {
            // Frequency and level to three decimals, the level raised by 80 dB, and a phase of 0.
            text += QByteArray::number(c.measurement.hz[i], 'f', 3) + ' ' +
                    QByteArray::number(80.0 + c.measurement.db[i], 'f', 3) + " 0.0\n";
        }
        return WriteFile(QStringLiteral("door.txt"), text);
    }

    // The hook chooses the measurement command from the menu the system button shows; null comes
    // back if no host was created.
    MeasurementDlg* OpenFromSystemMenu() {
        PopupHook hook(
            [](QMenu& menu, const QPoint&) { return PopupHook::FindCommand(menu, kCmdMeasurement); });
        view_->Button(kIdSystemMenu)->click();
        // Exactly one menu must be shown by the click.
        EXPECT_EQ(hook.Shown(), 1);
        auto* host = view_->findChild<MeasurementHost*>();
        return host == nullptr ? nullptr : host->Dialog();
    }

    // Finds a push button by object name; a failed ASSERT leaves the helper only, without
    // clicking.
    static void Click(QWidget* parent, const char* name) {
        auto* button = parent->findChild<QPushButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // The unit's band b of a channel as the record says it should be: frequency, gain word,
    // bandwidth code, kind.
    bool UnitHasBands(int channel, const std::vector<measure::BandSetting>& bands) const {
        // Band b takes kItemSize bytes from b * kItemSize: frequency word at 0, gain word at 2,
        // bandwidth code word at 4 and the kind byte at 7.
        const std::vector<std::uint8_t> block = UnitOutput(channel);
        for (std::size_t b = 0; b < bands.size(); ++b) {
            const std::size_t at = b * OutBlock::kItemSize;
            // A flat band has the fixed flat word; any other band has its gain code plus the
            // offset.
            const int gainWord = bands[b].IsFlat() ? kGainWordFlat : bands[b].gainCode + kGainWordOffset;
            // The bandwidth is compared only for bands that are not flat.
            if (Word(block, at) != bands[b].frequency || Word(block, at + 2) != gainWord ||
                (!bands[b].IsFlat() && Word(block, at + 4) != bands[b].bandwidthCode) ||
                block[at + 7] != bands[b].kind) {
                return false;
            }
        }
        return true;
    }

    QTemporaryDir folder_;
};

// Channels 0 and 1 form a linked pair; loading a measurement and choosing the car target are saved
// under out0 keys, and the applied fit reaches both channels on the unit and is undone and redone
// as one edit.
TEST_F(MeasurementViewTest, AutoEqFromTheMeasurementWindowReachesTheUnitOnBothLinkedChannels) {
    // The pair is made directly in the link table, without the link dialog.
    LinkGroups().SetGroup(1, LinkGroups().GetGroup(0));
    view_->SelectChannel(0);
    MeasurementDlg* dialog = OpenFromSystemMenu();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Channel(), 0);
    // All 31 bands are saved to compare with after the undo.
    const std::vector<measure::BandSetting> before = measure::ReadBands(Output(0), 31);

    const QString measurement = MeasurementFile();
    dialogs_.QueueFile(measurement);
    Click(dialog, "measurementLoad");
    auto* target = dialog->findChild<QComboBox*>(QStringLiteral("targetChoice"));
    // setCurrentIndex does not emit activated, which is the signal a user's choice sends, so the
    // test emits it by hand.
    target->setCurrentIndex(1);
    emit target->activated(1);  // the car curve
    // The load and the target choice are both kept in the settings under channel 0's keys.
    EXPECT_EQ(SettingsStore(QStringLiteral("Overlays")).Read(QStringLiteral("out0.measurement")),
              measurement);
    EXPECT_EQ(SettingsStore(QStringLiteral("Overlays")).Read(QStringLiteral("out0.target")),
              QStringLiteral("car"));

    Click(dialog, "autoEq");
    AutoEqDlg* autoEq = dialog->AutoEq();
    ASSERT_NE(autoEq, nullptr);
    autoEq->Smoothing()->setCurrentIndex(0);  // none: the synthetic measurement has no noise to smooth
    emit autoEq->Smoothing()->activated(0);
    Click(autoEq, "autoEqFit");
    // A fit must have produced a result before Apply is clicked.
    ASSERT_TRUE(autoEq->Result().has_value());
    const measure::AutoEqResult result = *autoEq->Result();
    // After the fit, the residual against the target must be within 0.5 dB RMS and 1.5 dB at most.
    EXPECT_LE(result.after.rms, 0.5);
    EXPECT_LE(result.after.max, 1.5);
    EXPECT_FALSE(autoEq->findChild<QLabel*>(QStringLiteral("autoEqResult"))->text().isEmpty());
    QDir().mkpath(QStringLiteral("screens"));
    view_->Graph()->grab().save(QStringLiteral("screens/measure-before-en.png"));
    autoEq->grab().save(QStringLiteral("screens/autoeq-en.png"));
    Click(autoEq, "autoEqApply");

    // Channel 1 gets the same bands as the shown channel 0.
    for (int channel : {0, 1}) {
        EXPECT_EQ(measure::ReadBands(Output(channel), 31), result.bands) << channel;
    }
    ASSERT_TRUE(WaitFor([&] { return UnitHasBands(0, result.bands) && UnitHasBands(1, result.bands); }));
    // The fit is one action over both channels of the pair, and undo takes the unit back too.
    EXPECT_EQ(EditMenu::UndoText(view_->Edits(), kLangEnglish), "Undo auto-EQ");
    // Undo must take both channels back in the model and then on the unit.
    view_->Commands().Run(kCmdUndo);
    for (int channel : {0, 1}) {
        EXPECT_EQ(measure::ReadBands(Output(channel), 31), before) << channel;
    }
    ASSERT_TRUE(WaitFor([&] { return UnitHasBands(0, before) && UnitHasBands(1, before); }));
    view_->Commands().Run(kCmdRedo);
    ASSERT_TRUE(WaitFor([&] { return UnitHasBands(0, result.bands) && UnitHasBands(1, result.bands); }));
    view_->Graph()->grab().save(QStringLiteral("screens/measure-after-en.png"));
    dialog->grab().save(QStringLiteral("screens/measurement-en.png"));
    // The language command runs before the last two grabs, which are saved as the Chinese views.
    view_->Commands().Run(kCmdLanguage);
    dialog->grab().save(QStringLiteral("screens/measurement-zh.png"));
    view_->Graph()->grab().save(QStringLiteral("screens/measure-after-zh.png"));
}

// A filter file with a refused line leaves the bands untouched, a REW filter file is imported in
// frequency order and undone as one edit, and an exported file imported on another channel gives
// the same bands.
TEST_F(MeasurementViewTest, ImportedFiltersReachTheUnitAndBadFilesChangeNothing) {
    view_->SelectChannel(2);
    MeasurementDlg* dialog = OpenFromSystemMenu();
    ASSERT_NE(dialog, nullptr);
    const std::vector<measure::BandSetting> before = measure::ReadBands(Output(2), 31);

    dialogs_.QueueFile(WriteFile(QStringLiteral("bad.txt"),
                                 "Filter 1: ON PK Fc 100 Hz Gain -3 dB Q 2\nFilter 2: ON LP Fc 80 Hz\n"));
    Click(dialog, "importFilters");
    ASSERT_FALSE(dialogs_.Texts().isEmpty());
    EXPECT_TRUE(dialogs_.Texts().back().contains(QStringLiteral("bad.txt: line 2:")))
        << dialogs_.Texts().back().toStdString();
    // Nothing is imported when any line is refused, including the valid first filter.
    EXPECT_EQ(measure::ReadBands(Output(2), 31), before);

    // The first filter uses decimal commas; both filters must be read.
    dialogs_.QueueFile(WriteFile(QStringLiteral("rew.txt"),
                                 "Filter Settings file\n\nEqualiser: Generic\n\n"
                                 "Filter  1: ON  PK       Fc   2000 Hz  Gain  -6,0 dB  Q  2,00\n"
                                 "Filter  2: ON  PK       Fc   125 Hz  Gain  4.0 dB  Q  1.00\n"));
    Click(dialog, "importFilters");
    const std::vector<measure::BandSetting> after = measure::ReadBands(Output(2), 31);
    // The bands come out sorted by frequency: 125 Hz, listed second, lands in band 0.
    EXPECT_EQ(after[0].frequency, 125);
    // +4 dB gives gain code 240 and -6 dB gives 140.
    EXPECT_EQ(after[0].gainCode, 240);
    EXPECT_EQ(after[1].frequency, 2000);
    EXPECT_EQ(after[1].gainCode, 140);
    // Every band the file does not fill becomes flat.
    for (std::size_t b = 2; b < after.size(); ++b) {
        EXPECT_TRUE(after[b].IsFlat()) << b;
    }
    EXPECT_TRUE(WaitFor([&] { return UnitHasBands(2, after); }));
    // The import counts as a single edit for undo.
    EXPECT_EQ(EditMenu::UndoText(view_->Edits(), kLangEnglish), "Undo filter import");
    view_->Commands().Run(kCmdUndo);
    EXPECT_EQ(measure::ReadBands(Output(2), 31), before);
    EXPECT_TRUE(WaitFor([&] { return UnitHasBands(2, before); }));
    view_->Commands().Run(kCmdRedo);
    EXPECT_TRUE(WaitFor([&] { return UnitHasBands(2, after); }));

    // Export writes what the bands draw; importing it on another channel gives the same bands.
    const QString exported = QDir(folder_.path()).filePath(QStringLiteral("out.txt"));
    // The file dialog answer decides where the export is written.
    dialogs_.QueueFile(exported);
    Click(dialog, "exportFilters");
    ASSERT_TRUE(QFile::exists(exported));
    view_->SelectChannel(3);
    // Selecting another channel moves the open window to it.
    EXPECT_EQ(dialog->Channel(), 3);
    dialogs_.QueueFile(exported);
    Click(dialog, "importFilters");
    EXPECT_EQ(measure::ReadBands(Output(3), 31), after);
}

// Overlays chosen for channel 4 are kept in the settings, survive a refused file, and leave a
// saved program file byte for byte the same as one saved before.
TEST_F(MeasurementViewTest, OverlaysAreRememberedPerChannelAndNeverWrittenIntoTuningFiles) {
    const QString program = QDir(folder_.path()).filePath(QStringLiteral("plain.dsps"));
    ASSERT_EQ(doc_->SaveProgramFile(program.toStdString()), FileResult::Ok);
    QFile plain(program);
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    // Bytes of a program saved before any overlay exists, as the reference.
    const QByteArray plainBytes = plain.readAll();

    view_->SelectChannel(4);
    MeasurementDlg* dialog = OpenFromSystemMenu();
    ASSERT_NE(dialog, nullptr);
    const QString measurement = MeasurementFile();
    dialogs_.QueueFile(measurement);
    Click(dialog, "measurementLoad");
    // The click turns the target curve off, as the restored settings show.
    dialog->findChild<QCheckBox*>(QStringLiteral("showTarget"))->click();

    // A refused file changes nothing.
    dialogs_.QueueFile(WriteFile(QStringLiteral("broken.txt"), "20 70\n40 seventy\n"));
    // The second line is refused; the error must name it.
    Click(dialog, "measurementLoad");
    EXPECT_TRUE(dialogs_.Texts().back().contains(QStringLiteral("line 2")))
        << dialogs_.Texts().back().toStdString();
    auto* host = view_->findChild<MeasurementHost*>();
    // The loaded measurement stays after the refused file.
    EXPECT_EQ(host->Overlays().Channel(4).measurementPath, measurement);

    const QString withOverlays = QDir(folder_.path()).filePath(QStringLiteral("overlaid.dsps"));
    ASSERT_EQ(doc_->SaveProgramFile(withOverlays.toStdString()), FileResult::Ok);
    QFile overlaid(withOverlays);
    ASSERT_TRUE(overlaid.open(QIODevice::ReadOnly));
    // Bytes equal to the plain save: no overlay goes into the program file.
    EXPECT_EQ(overlaid.readAll(), plainBytes);

    // The next start finds channel 4's overlays in the settings, and channel 5 has none.
    const ChannelOverlay restored = OverlaySettings::Load(4);
    // Load reads channel 4 back from the settings, so the next start finds it there.
    EXPECT_EQ(restored.measurementPath, measurement);
    EXPECT_TRUE(restored.measurement.has_value());
    // The target curve stays hidden and the predicted curve shown.
    EXPECT_FALSE(restored.Shows(ChannelOverlay::Curve::Target));
    EXPECT_TRUE(restored.Shows(ChannelOverlay::Curve::Predicted));
    // Channel 5 never had a measurement.
    EXPECT_FALSE(OverlaySettings::Load(5).measurement.has_value());
}

}  // namespace
}  // namespace view_test
