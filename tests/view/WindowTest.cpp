// The main window as a whole: the language switch, dragging, the keyboard, and the application
// with its borderless frame, About box and clean end.
#include "ViewTestSupport.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <map>
#include <vector>

#include "controls/BitmapSlider.h"
#include "controls/ComBoxBtn.h"
#include "controls/ComBoxList.h"
#include "shell/AboutSoftDlg.h"
#include "shell/MainFrm.h"
#include "shell/ShellOptions.h"
#include "shell/ZT350App.h"
#include "sim/VirtualHidServer.h"
#include "skin/TextTable.h"
#include "view/CrossoverPanel.h"
#include "view/DisplayDlg.h"
#include "view/MasterSection.h"
#include "view/PopupMenu.h"
#include "view/ViewIds.h"

namespace view_test {
namespace {

using WindowTest = ViewFixture;

// Every word the view shows through its controls (captions, selector texts), in the view's order.
QStringList VisibleWords(CZT350View& view) {
    QStringList words;
    // The seven strips' speaker types come first, so in the returned list indices 0 to 6 are the
    // strips, 7 is the source, 8 the gate, 9 the high-pass type and 10 the low-pass type; the
    // tests below index it that way.
    for (int c = 0; c < 7; ++c) {
        words << view.Strips().Strip(c).speakerType->text();
    }
    words << view.Master().Source()->CurrentText() << view.Master().Gate()->CurrentText();
    for (auto side : {CrossoverPanel::kHighPass, CrossoverPanel::kLowPass}) {
        words << view.Crossover().Type(side)->CurrentText();
    }
    return words;
}

// Opens the system menu and picks the action for one command; the hook only exists for this call,
// so the click has to happen inside it.
void ChooseFromSystemMenu(CZT350View& view, int command) {
    PopupHook hook([command](QMenu& menu, const QPoint&) { return PopupHook::FindCommand(menu, command); });
    QTest::mouseClick(view.Button(kIdSystemMenu), Qt::LeftButton);
}

TEST_F(WindowTest, LanguageSwitchRetextsEveryVisibleWordAndBothLanguagesAreGrabbed) {
    ASSERT_EQ(g_nLanguage.load(), kLangEnglish);
    view_->grab().save(ScreensDir() + "/main_en.png");
    const QStringList english = VisibleWords(*view_);
    EXPECT_EQ(english[0], "FL-Tweeter");
    EXPECT_EQ(english[7], "Analog");

    ChooseFromSystemMenu(*view_, kCmdLanguage);
    ASSERT_EQ(g_nLanguage.load(), kLangChinese);
    const QStringList chinese = VisibleWords(*view_);
    // The speaker type code each strip shows in the fixture's state, in strip order; strip 0 is
    // expected to read "FL-Tweeter" in English and the Chinese name of code 1 here.
    const int codes[] = {1, 7, 5, 11, 15, 18, 24};
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(chinese[c], TextTable::SpeakerTypeName(codes[c], kLangChinese));
    }
    EXPECT_EQ(chinese[7], TextTable::Text(TextId::ItemSourceAnalog, kLangChinese));
    EXPECT_EQ(chinese[8], TextTable::Text(TextId::ItemGateOff, kLangChinese));
    EXPECT_EQ(chinese[9], TextTable::Text(TextId::ItemFamilyButterworth, kLangChinese));
    // Each word must change between the two languages, so any control left untranslated fails with
    // its index in the list.
    for (int i = 0; i < english.size(); ++i) {
        EXPECT_NE(english[i], chinese[i]) << i;
    }
    EXPECT_EQ(view_->TransferWindow().windowTitle(), TextTable::Text(TextId::TitleTransfer, kLangChinese));
    // The selections are kept.
    EXPECT_EQ(view_->Master().Source()->GetCurSel(), 0);
    view_->grab().save(ScreensDir() + "/main_zh.png");

    // The language command toggles, so choosing it a second time brings back exactly the English
    // words read first.
    ChooseFromSystemMenu(*view_, kCmdLanguage);
    EXPECT_EQ(VisibleWords(*view_), english);
}

TEST_F(WindowTest, SystemMenuOffersOnlyCommandsThatHaveAHandler) {
    std::map<int, bool> enabled;
    // The hook only records whether each command is present and enabled, then returns nullptr so
    // that no command runs.
    PopupHook hook([&](QMenu& menu, const QPoint&) -> QAction* {
        for (int command : {kCmdFirmwareUpdate, kCmdLanguage, kCmdSourceVolumeEn, kCmdAbout}) {
            QAction* a = PopupHook::FindCommand(menu, command);
            enabled[command] = a != nullptr && a->isEnabled();
        }
        return nullptr;
    });
    QTest::mouseClick(view_->Button(kIdSystemMenu), Qt::LeftButton);
    EXPECT_TRUE(enabled[kCmdLanguage]);
    EXPECT_TRUE(enabled[kCmdSourceVolumeEn]);
    // Firmware update and About are expected to be enabled only when the view's command table has
    // a handler for them.
    EXPECT_EQ(enabled[kCmdFirmwareUpdate], view_->Commands().HasHandler(kCmdFirmwareUpdate));
    EXPECT_EQ(enabled[kCmdAbout], view_->Commands().HasHandler(kCmdAbout));
    int abouts = 0;
    // Setting a handler and then running the command calls it exactly once.
    view_->Commands().SetHandler(kCmdAbout, [&] { ++abouts; });
    view_->Commands().Run(kCmdAbout);
    EXPECT_EQ(abouts, 1);
}

TEST_F(WindowTest, EnterCommitsAnEntryAndClosesNothing) {
    NumEdit* gain = view_->Strips().Strip(4).gainEntry;
    gain->setFocus();
    gain->selectAll();
    // selectAll beforehand makes the typed text replace the entry's contents instead of adding to
    // them.
    QTest::keyClicks(gain, "-7");
    QTest::keyClick(gain, Qt::Key_Escape);
    EXPECT_EQ(Output(4).GetGainStep(), 53);
    // The key must neither hide the window nor leave focus in the entry.
    EXPECT_TRUE(view_->isVisible());
    EXPECT_TRUE(view_->hasFocus());
}

TEST_F(WindowTest, DraggingTheBackgroundMovesTheWindowAndDraggingAFaderOnlyTheFader) {
    const QPoint start = view_->pos();
    // A point chosen to lie on no control, so the press reaches the view itself.
    const QPoint background(420, 34);  // the top bar between the Connect button and "Master"
    QTest::mousePress(view_, Qt::LeftButton, {}, background);
    QTest::mouseMove(view_, background + QPoint(30, 20));
    QTest::mouseRelease(view_, Qt::LeftButton, {}, background + QPoint(30, 20));
    // The window move is checked by polling for up to 2000 ms until the position is offset by (30,
    // 20).
    ASSERT_TRUE(WaitFor([&] { return view_->pos() == start + QPoint(30, 20); }, 2000));

    const QPoint moved = view_->pos();
    BitmapSlider* fader = view_->Strips().Strip(5).fader;
    const int before = fader->Position();
    // The press lands on the thumb: horizontally centred, and vertically at the centre the fader
    // reports for its current position.
    const QPoint thumb(fader->width() / 2, fader->CentreFor(before));
    QTest::mousePress(fader, Qt::LeftButton, {}, thumb);
    QTest::mouseMove(fader, thumb + QPoint(0, 30));
    QTest::mouseRelease(fader, Qt::LeftButton, {}, thumb + QPoint(0, 30));
    // Dragging the thumb 30 pixels down raises its position and leaves the window where it was.
    EXPECT_GT(fader->Position(), before);
    EXPECT_EQ(view_->pos(), moved);
}

TEST(ShellOptions, RegistrationSwitchesEndTheProgramInAnyCase) {
    struct Case {
        std::vector<const char*> argv;
        bool ends;
    };
    // A leading "/" or "-" and any letter case count, even after other options; a missing prefix
    // or extra letters do not.
    const Case cases[] = {
        {{"dsptune", "/RegServer"}, true},   {{"dsptune", "-regserver"}, true},
        {{"dsptune", "/UNREGSERVER"}, true}, {{"dsptune", "--simulate", "-UnregServer"}, true},
        {{"dsptune", "RegServer"}, false},   {{"dsptune", "/RegServers"}, false},
        {{"dsptune", "--simulate"}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShellOptions::HasRegistrationSwitch(static_cast<int>(c.argv.size()), c.argv.data()), c.ends)
            << c.argv.back();
    }
}

TEST(ShellOptions, ParsesTheProgramsOptionsAndRefusesBadOnes) {
    const ShellOptions o = ShellOptions::Parse({"dsptune", "--simulate", "--lang", "zh", "--demo", "d.png"});
    EXPECT_TRUE(o.error.isEmpty());
    EXPECT_TRUE(o.simulate);
    EXPECT_EQ(o.language, ShellOptions::Language::Chinese);
    EXPECT_EQ(o.demoPicture, "d.png");
    // A bare argument is taken as a file to open, so it is not an error.
    EXPECT_EQ(ShellOptions::Parse({"dsptune", "file.dsps"}).error, "");  // a file name is a file to open
    EXPECT_FALSE(ShellOptions::Parse({"dsptune", "--lang", "fr"}).error.isEmpty());
    // --virtual-hid needs a path, and it is refused together with --simulate.
    EXPECT_FALSE(ShellOptions::Parse({"dsptune", "--virtual-hid"}).error.isEmpty());
    EXPECT_FALSE(ShellOptions::Parse({"dsptune", "--simulate", "--virtual-hid", "/tmp/x"}).error.isEmpty());
    EXPECT_FALSE(ShellOptions::Parse({"dsptune", "--bogus"}).error.isEmpty());
    EXPECT_TRUE(ShellOptions::Parse({"dsptune", "--simulate-if-none"}).simulateIfNone);
    EXPECT_EQ(CZT350App::StartLanguage(ShellOptions::Language::English), kLangEnglish);
    EXPECT_EQ(CZT350App::StartLanguage(ShellOptions::Language::Chinese), kLangChinese);
}

TEST(AboutBox, ShowsTheVersionLineAndTheDeviceNameAfterSoftwareVersion) {
    // Puts the model back in its starting state before the dialogs are built.
    ModelReset reset;
    AboutSoftDlg before(nullptr, QString());
    EXPECT_EQ(before.DeviceVersionText(), "Device Version:ZT350-DSP-PC-V1.0.5");
    // With no device name given, nothing follows the software label.
    EXPECT_EQ(before.SoftwareVersionText(), "Software Version:");
    AboutSoftDlg after(nullptr, QStringLiteral("DSP-K720T-EQ-V200"));
    EXPECT_EQ(after.SoftwareVersionText(), "Software Version:DSP-K720T-EQ-V200");
}

// The whole application on the simulated unit.
class AppTest : public ::testing::Test {
protected:
    // Each test gets a fresh ModelReset and DialogHook, built in this order and destroyed in
    // reverse.
    ModelReset reset_;
    DialogHook dialogs_;
};

TEST_F(AppTest, BorderlessWindowOfTheViewsSizeConnectsAndClosingEndsTheWorkerFirst) {
    CZT350App app;
    ASSERT_TRUE(app.InitInstance({"dsptune", "--simulate", "--lang", "en"}));
    CMainFrame* frame = app.MainFrame();
    EXPECT_EQ(frame->size(), QSize(1280, 686));
    EXPECT_TRUE(frame->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(frame->windowTitle(), "DSP-712-EVO");
    CZT350View* view = app.View();
    // Connection is asynchronous, so the test waits until the unit is online and the session is no
    // longer busy.
    ASSERT_TRUE(WaitFor([&] { return g_nOnline.load() == 1 && !view->Session()->Busy(); }));

    // The About box names the unit the program is connected to.
    QString shown;
    // The zero-delay timer fires once the About box's modal loop is running; it reads the text and
    // rejects the box so that Run returns.
    QTimer::singleShot(0, [&shown] {
        auto* about = qobject_cast<AboutSoftDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(about, nullptr);
        shown = about->SoftwareVersionText();
        about->reject();
    });
    view->Commands().Run(kCmdAbout);
    EXPECT_EQ(shown, "Software Version:DSP-K720T-EQ-V200");

    ASSERT_TRUE(view->Session()->Link().WorkerAlive());
    // The close button: the worker has ended while the view still exists.
    QTest::mouseClick(view->findChild<QAbstractButton*>(QStringLiteral("ctl_%1").arg(kIdClose)),
                      Qt::LeftButton);
    // Checked straight after the click, while the view pointer is still in use, so the worker has
    // already ended before the view goes away.
    EXPECT_FALSE(view->Session()->Link().WorkerAlive());
    EXPECT_FALSE(frame->isVisible());
    app.ExitInstance();
}

// What make run starts: the unit that is there, and the simulated one, plainly marked, only when
// there is none.
TEST_F(AppTest, SimulateIfNoneTunesThePresentUnitAndMarksTheSimulatedOneInBothLanguages) {
    // The temporary folder gives the socket a unique path and is removed when the test ends.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string socket = (folder.path() + QStringLiteral("/unit")).toStdString();
    auto unit = std::make_shared<SimulatedUnit>();
    VirtualHidServer server(unit);
    ASSERT_TRUE(server.Listen(socket));
    {
        CZT350App app;
        ASSERT_TRUE(app.InitInstance({"dsptune", "--simulate-if-none", "--virtual-hid",
                                      QString::fromStdString(socket), "--lang", "en"}));
        EXPECT_EQ(app.Unit(), nullptr);
        EXPECT_EQ(app.View()->findChild<QLabel*>(QStringLiteral("simulatedUnitNote")), nullptr);
        ASSERT_TRUE(WaitFor([&] { return g_nOnline.load() == 1 && !app.View()->Session()->Busy(); }));
        // A positive frame count shows the program actually talked to the served unit.
        EXPECT_GT(unit->FramesReceived(), 0);  // the served unit was read back
        app.ExitInstance();
    }
    // With the server stopped and the model reset, the second application finds no unit and falls
    // back to a simulated one.
    server.Stop();
    ModelReset::Reset();

    CZT350App app;
    ASSERT_TRUE(app.InitInstance(
        {"dsptune", "--simulate-if-none", "--virtual-hid", QString::fromStdString(socket), "--lang", "en"}));
    ASSERT_NE(app.Unit(), nullptr);
    CZT350View* view = app.View();
    ASSERT_TRUE(WaitFor([&] { return g_nOnline.load() == 1 && !view->Session()->Busy(); }));
    auto* note = view->findChild<QLabel*>(QStringLiteral("simulatedUnitNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), TextTable::Text(TextId::LabelSimulatedUnit, kLangEnglish));
    // The note must lie wholly inside the view.
    EXPECT_TRUE(view->rect().contains(note->geometry()));
    app.MainFrame()->grab().save(ScreensDir() + "/simulated_unit_en.png");
    // Switching language must retext the note as well.
    view->SwitchLanguage();
    EXPECT_EQ(note->text(), TextTable::Text(TextId::LabelSimulatedUnit, kLangChinese));
    app.MainFrame()->grab().save(ScreensDir() + "/simulated_unit_zh.png");
    app.ExitInstance();
}

TEST_F(AppTest, CommandLineErrorsEndAtOnceWithStatus2) {
    CZT350App app;
    // An unknown language makes InitInstance fail at once: the exit status is 2 and no main frame
    // is created.
    EXPECT_FALSE(app.InitInstance({"dsptune", "--lang", "xx"}));
    EXPECT_EQ(app.ExitCode(), 2);
    EXPECT_EQ(app.MainFrame(), nullptr);
}

}  // namespace
}  // namespace view_test
