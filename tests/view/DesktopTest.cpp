// The window on a desktop: the scale choice, one copy per session, files opened from the command
// line, a later copy or a drop, the remembered position and folder, and how the desktop knows the
// program.
#include "ViewTestSupport.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocalServer>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <atomic>
#include <optional>
#include <thread>

#include "controls/FontStatic.h"
#include "platform/Dialogs.h"
#include "platform/WindowSettings.h"
#include "shell/AppIdentity.h"
#include "shell/DisplayScale.h"
#include "shell/FileDropFilter.h"
#include "shell/MainFrm.h"
#include "shell/ShellOptions.h"
#include "shell/SingleInstance.h"
#include "shell/UserGuide.h"
#include "shell/ZT350App.h"
#include "skin/TextTable.h"
#include "view/PopupMenu.h"
#include "view/ScaleMenu.h"
#include "view/TuningFileOpener.h"
#include "view/ViewIds.h"

namespace view_test {

// Stands in for the desktop's viewer: records the files the program asks to be shown.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void Show(const QUrl& url) { opened << url; }
};

namespace {

constexpr int kChannel = 2;

TEST(DesktopOptions, ScaleNewInstanceAndFilesOnTheCommandLine) {
    const struct {
        QStringList arguments;
        int scale;
        bool newInstance;
        QStringList files;
        bool error;
    } cases[] = {
        {{"dsptune"}, 0, false, {}, false},
        {{"dsptune", "--scale", "150"}, 150, false, {}, false},
        {{"dsptune", "--scale", "200%"}, 200, false, {}, false},
        {{"dsptune", "--scale", "175"}, 0, false, {}, true},
        {{"dsptune", "--scale", "1.5"}, 0, false, {}, true},
        {{"dsptune", "--scale"}, 0, false, {}, true},
        {{"dsptune", "--new-instance", "a.dsps", "b.dspa"}, 0, true, {"a.dsps", "b.dspa"}, false},
        {{"dsptune", "--", "--odd name.dsps"}, 0, false, {"--odd name.dsps"}, false},
    };
    for (const auto& c : cases) {
        const ShellOptions o = ShellOptions::Parse(c.arguments);
        EXPECT_EQ(o.scalePercent, c.scale) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(o.newInstance, c.newInstance) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(o.files, c.files) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(!o.error.isEmpty(), c.error) << c.arguments.join(' ').toStdString();
    }
}

TEST(DisplayScaleChoice, CommandLineBeatsTheUsersFactorWhichBeatsTheStoredChoice) {
    const struct {
        int commandLine;
        bool userFactor;
        std::optional<int> stored;
        int chosen;  // 0: the user's QT_SCALE_FACTOR stands
    } cases[] = {
        {0, false, std::nullopt, 100},  // the layout's own pixels by default
        {0, false, 150, 150},
        {0, false, 175, 100},  // a stored value that is no choice is ignored
        {0, true, 150, 0},
        {125, true, 150, 125},
        {200, false, 150, 200},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DisplayScale::Choose(c.commandLine, c.userFactor, c.stored), c.chosen)
            << c.commandLine << " " << c.userFactor;
    }
    // Qt reads the factor with a point, whatever the locale.
    EXPECT_EQ(DisplayScale::FactorText(125), "1.25");
    EXPECT_EQ(DisplayScale::FactorText(200), "2");
}

// Settings live in the test's private folder (XDG_CONFIG_HOME set by the test main).
TEST(DesktopSettings, FileDialogsStartInTheLastFolderAndPositionSurvives) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    WindowSettings::SetLastFolder({});
    DialogHook hook;
    hook.QueueFile(folder.path() + "/one.dsps");
    hook.QueueFile(folder.path() + "/two.dspa");
    EXPECT_FALSE(Dialogs::OpenFile(nullptr, "Open", {}, "x").isEmpty());
    EXPECT_FALSE(Dialogs::SaveFile(nullptr, "Save", {}, "x").isEmpty());
    EXPECT_TRUE(Dialogs::OpenFile(nullptr, "Open", {}, "x").isEmpty());  // cancelled: kept
    EXPECT_TRUE(Dialogs::OpenFile(nullptr, "Open", "/given", "x").isEmpty());
    ASSERT_EQ(hook.AllShown().size(), 4u);
    EXPECT_EQ(hook.AllShown()[0].folder, "");
    EXPECT_EQ(hook.AllShown()[1].folder, folder.path());
    EXPECT_EQ(hook.AllShown()[2].folder, folder.path());
    EXPECT_EQ(hook.AllShown()[3].folder, "/given");  // a dialog given its folder keeps it

    // A folder that has gone is not offered.
    WindowSettings::SetLastFolder(folder.path() + "/gone");
    hook.Clear();
    Dialogs::OpenFile(nullptr, "Open", {}, "x");
    EXPECT_EQ(hook.AllShown().at(0).folder, "");

    EXPECT_TRUE(WindowSettings::SetPosition(QPoint(-20, 35)));
    EXPECT_EQ(WindowSettings::Position(), QPoint(-20, 35));
    EXPECT_TRUE(WindowSettings::SetScalePercent(150));
    EXPECT_EQ(WindowSettings::ScalePercent(), 150);
}

// A later copy hands its files to the first and ends; the first hears them. The later copy runs
// on a thread of its own, as it would run in a process of its own, while the first serves events.
TEST(SingleInstanceTest, ALaterCopyHandsItsFilesToTheFirstAndAStaleSocketIsTakenOver) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString name = folder.path() + "/instance.socket";

    SingleInstance first(name);
    ASSERT_FALSE(first.HandOverOrListen({}));  // nobody there: it listens
    EXPECT_TRUE(first.Listening());
    QStringList heard;
    int requests = 0;
    QObject::connect(&first, &SingleInstance::Requested, [&](const QStringList& files) {
        heard = files;
        ++requests;
    });

    std::atomic<int> handedOver{-1};
    std::thread later([&] {
        SingleInstance second(name);
        handedOver = second.HandOverOrListen({folder.path() + "/a.dsps", "relative.dspa"}) ? 1 : 0;
    });
    ASSERT_TRUE(WaitFor([&] { return handedOver.load() >= 0; }));
    later.join();
    EXPECT_EQ(handedOver.load(), 1);
    EXPECT_EQ(requests, 1);
    ASSERT_EQ(heard.size(), 2);
    EXPECT_EQ(heard[0], folder.path() + "/a.dsps");
    EXPECT_TRUE(QFileInfo(heard[1]).isAbsolute());  // relative names are made whole by the sender
    EXPECT_TRUE(heard[1].endsWith("/relative.dspa"));

    // A copy that died left its socket file behind: the next copy listens in its place.
    {
        QLocalServer stale;
        stale.setSocketOptions(QLocalServer::UserAccessOption);
        const QString staleName = folder.path() + "/stale.socket";
        ASSERT_TRUE(stale.listen(staleName));
        stale.close();
        QFile marker(staleName);
        marker.open(QIODevice::WriteOnly);  // a plain file where the socket was
        marker.close();
        SingleInstance next(staleName);
        EXPECT_FALSE(next.HandOverOrListen({}, 500));
        EXPECT_TRUE(next.Listening());
    }
}

// Drags data onto a window and drops it, as a file manager does; true when the window took the drag.
bool DropOn(QWidget& window, QMimeData& data) {
    const QPoint at(300, 300);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    return enter.isAccepted();
}

TEST(FileDrop, OnlyLocalTuningFilesAreTaken) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/t/a.dsps"), QUrl::fromLocalFile("/t/notes.txt"),
                  QUrl("https://example.org/b.dsps"), QUrl::fromLocalFile("/t/C.DSPA")});
    EXPECT_EQ(FileDropFilter::TuningFiles(&data), (QStringList{"/t/a.dsps", "/t/C.DSPA"}));
    QMimeData text;
    text.setText("/t/a.dsps");
    EXPECT_TRUE(FileDropFilter::TuningFiles(&text).isEmpty());
    bool dropped = false;
    QWidget window;
    new FileDropFilter(window, [&](const QStringList&) { dropped = true; });
    EXPECT_TRUE(window.acceptDrops());
    EXPECT_FALSE(DropOn(window, text));
    EXPECT_TRUE(DropOn(window, data));
    EXPECT_TRUE(dropped);
    EXPECT_TRUE(FileDropFilter::TuningFiles(nullptr).isEmpty());
}

class DesktopAppTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    // A program file whose channel 3 has the given gain step, written from a fresh model.
    QString ProgramFile(const QString& name, int gain) {
        CZT350Doc doc;
        doc.GetData().GetOutput(kChannel).SetGain(static_cast<std::int16_t>(gain));
        doc.GetData().WriteAll();
        const QString path = folder_.path() + "/" + name;
        EXPECT_EQ(doc.SaveProgramFile(path.toStdString()), FileResult::Ok);
        ModelReset::Reset();
        return path;
    }
    static int UnitGain(CZT350App& app) {
        int gain = -1;
        app.Unit()->WithMemory([&](UnitMemory& memory) {
            const ImageBytes* image = memory.Image(0);
            const std::size_t at = OutputBlockOffset(kChannel) + OutBlock::kGain;
            gain = (*image)[at] | ((*image)[at + 1] << 8);
        });
        return gain;
    }
    static bool Settled(CZT350App& app) { return g_nOnline.load() == 1 && !app.View()->Session()->Busy(); }
    static FontStatic* FileTitle(CZT350App& app) {
        return app.View()->findChild<FontStatic*>(QStringLiteral("ctl_%1").arg(kIdFileTitle));
    }

    ModelReset reset_;
    DialogHook dialogs_;
    QTemporaryDir folder_;
};

// The file named on the command line is opened once the unit has been read back, so the
// read-back does not overwrite it, and it reaches the unit as the open command sends it.
TEST_F(DesktopAppTest, AFileOnTheCommandLineIsOpenedAfterTheReadBackAndReachesTheUnit) {
    const QString file = ProgramFile("club.dsps", 17);
    CZT350App app;
    ASSERT_TRUE(app.InitInstance({"dsptune", "--simulate", "--lang", "en", file}));
    CKTV_OutData& out = app.View()->Program().GetOutput(kChannel);
    ASSERT_TRUE(WaitFor([&] { return Settled(app) && out.GetGainStep() == 17; }));
    EXPECT_EQ(FileTitle(app)->Text(), "club");
    EXPECT_EQ(app.View()->Strips().Strip(kChannel).gainSpin->GetValue(), 17);
    EXPECT_TRUE(WaitFor([&] { return UnitGain(app) == 17; }));
    EXPECT_TRUE(dialogs_.AllShown().empty()) << dialogs_.Texts().join('|').toStdString();
    app.ExitInstance();
}

// A dropped file and a file a later copy hands over take the same road; a damaged file is refused
// with the open command's message and changes nothing.
TEST_F(DesktopAppTest, DroppedAndHandedOverFilesOpenAsTheOpenCommandDoes) {
    const QString dropped = ProgramFile("dropped.dsps", 9);
    const QString handed = ProgramFile("handed.dsps", 23);
    const QString damaged = folder_.path() + "/damaged.dsps";
    {
        QFile bad(damaged);
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write("not a tuning");
    }
    CZT350App app;
    ASSERT_TRUE(app.InitInstance({"dsptune", "--simulate", "--lang", "en"}));
    ASSERT_TRUE(WaitFor([&] { return Settled(app); }));
    CKTV_OutData& out = app.View()->Program().GetOutput(kChannel);
    CMainFrame* frame = app.MainFrame();

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(dropped)});
    EXPECT_TRUE(DropOn(*frame, data));
    ASSERT_TRUE(WaitFor([&] { return out.GetGainStep() == 9; }));
    EXPECT_EQ(FileTitle(app)->Text(), "dropped");

    // Another copy started by hand.
    std::atomic<int> handedOver{-1};
    std::thread later([&] {
        SingleInstance second;
        handedOver = second.HandOverOrListen({handed}) ? 1 : 0;
    });
    ASSERT_TRUE(WaitFor([&] { return handedOver.load() >= 0; }));
    later.join();
    EXPECT_EQ(handedOver.load(), 1);
    ASSERT_TRUE(WaitFor([&] { return out.GetGainStep() == 23; }));
    EXPECT_TRUE(frame->isVisible());
    // While the file goes to the unit the window takes no drop; afterwards it does again.
    ASSERT_TRUE(WaitFor([&] { return Settled(app) && frame->isEnabled() && app.View()->isEnabled(); }));

    // The damaged file: the open command's own message, the settings as they were.
    QMimeData bad;
    bad.setUrls({QUrl::fromLocalFile(damaged)});
    EXPECT_TRUE(DropOn(*frame, bad));
    ASSERT_TRUE(WaitFor([&] { return !dialogs_.AllShown().empty(); }));
    EXPECT_EQ(dialogs_.Texts().back(), TextTable::Text(TextId::MsgFileError, kLangEnglish));
    EXPECT_EQ(out.GetGainStep(), 23);
    app.ExitInstance();
}

// --new-instance starts a copy of its own even while another listens (two units need two copies);
// the desktop knows the window by its desktop entry and icon; the window comes back where it was.
TEST_F(DesktopAppTest, NewInstanceRunsBesideTheFirstAndTheWindowComesBackWhereItWas) {
    {
        SingleInstance running;
        ASSERT_FALSE(running.HandOverOrListen({}));
        CZT350App second;
        EXPECT_TRUE(second.InitInstance({"dsptune", "--simulate", "--lang", "en", "--new-instance"}));
        EXPECT_NE(second.MainFrame(), nullptr);
        second.ExitInstance();
    }
    ModelReset::Reset();
    CZT350App first;
    ASSERT_TRUE(first.InitInstance({"dsptune", "--simulate", "--lang", "en"}));
    EXPECT_EQ(QGuiApplication::desktopFileName(), AppIdentity::DesktopFileName());
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    EXPECT_FALSE(QApplication::windowIcon().pixmap(24, 24).isNull());
    first.MainFrame()->move(40, 30);
    first.ExitInstance();

    ModelReset::Reset();
    CZT350App again;
    ASSERT_TRUE(again.InitInstance({"dsptune", "--simulate", "--lang", "en"}));
    EXPECT_EQ(again.MainFrame()->pos(), QPoint(40, 30));
    again.ExitInstance();

    // A position no screen shows any more: centred instead.
    WindowSettings::SetPosition(QPoint(-5000, -5000));
    ModelReset::Reset();
    CZT350App moved;
    ASSERT_TRUE(moved.InitInstance({"dsptune", "--simulate", "--lang", "en"}));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(moved.MainFrame()->geometry().center()));
    moved.ExitInstance();
}

// The system menu offers the four scales with the stored one checked; choosing one stores it and
// says that it applies from the next start.
TEST_F(DesktopAppTest, TheSystemMenuStoresTheScaleForTheNextStart) {
    WindowSettings::SetScalePercent(125);
    CZT350App app;
    ASSERT_TRUE(app.InitInstance({"dsptune", "--simulate", "--lang", "en"}));
    QStringList offered;
    QString checked;
    PopupHook hook([&](QMenu& menu, const QPoint&) -> QAction* {
        for (QAction* item : menu.findChild<QMenu*>(QStringLiteral("scaleMenu"))->actions()) {
            offered << item->text();
            if (item->isChecked()) {
                checked = item->text();
            }
            EXPECT_TRUE(item->isEnabled());
        }
        return PopupHook::FindCommand(menu, ScaleMenu::Command(200));
    });
    QTest::mouseClick(app.View()->Button(kIdSystemMenu), Qt::LeftButton);
    EXPECT_EQ(offered, (QStringList{"100 %", "125 %", "150 %", "200 %"}));
    EXPECT_EQ(checked, "125 %");
    EXPECT_EQ(WindowSettings::ScalePercent(), 200);
    EXPECT_EQ(dialogs_.Texts(), QStringList{TextTable::Text(TextId::MsgScaleNextStart, kLangEnglish)});
    app.ExitInstance();
}

// F1 shows the user guide: the README of the build's sources here (the package installs it beside
// its documentation).
TEST_F(DesktopAppTest, F1ShowsTheUserGuide) {
    ASSERT_FALSE(UserGuide::Find().isEmpty());
    EXPECT_TRUE(UserGuide::Find().endsWith("/README.md"));
    UrlCatcher viewer;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &viewer, "Show");
    CZT350App app;
    ASSERT_TRUE(app.InitInstance({"dsptune", "--simulate", "--lang", "en"}));
    QApplication::setActiveWindow(app.MainFrame());
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.MainFrame()));
    app.View()->setFocus();
    QTest::keyClick(app.View(), Qt::Key_F1);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(viewer.opened.size(), 1);
    EXPECT_EQ(viewer.opened.front(), QUrl::fromLocalFile(UserGuide::Find()));
    EXPECT_TRUE(dialogs_.AllShown().empty());
    app.ExitInstance();
}

}  // namespace
}  // namespace view_test

#include "DesktopTest.moc"
