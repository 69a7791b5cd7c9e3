// The view's side of the connection: the Connect button, removal and arrival of the unit while the
// program runs, and the failure notice, which the English interface shows and the Chinese does not.
#include "ViewTestSupport.h"

#include <unistd.h>

#include <QMessageBox>
#include <fstream>
#include <iostream>

#include "link/ClaimOwner.h"
#include "view/DisplayDlg.h"
#include "view/ViewIds.h"

namespace view_test {
namespace {

using ConnectionTest = ViewFixture;

int Notices(const DialogHook& hook, const QString& text) {
    return static_cast<int>(hook.Texts().count(text));
}

TEST_F(ConnectionTest, UnpluggingShowsUnableToConnectAndPluggingBackReconnectsWithoutTheButton) {
    unit_->SignalRemoval();
    ASSERT_TRUE(WaitFor([&] { return !view_->IsConnected(); }));
    EXPECT_EQ(Notices(dialogs_, "unable to connect"), 1);
    EXPECT_EQ(g_nOnline.load(), 0);

    unit_->SignalArrival();
    ASSERT_TRUE(WaitOnline());
    EXPECT_TRUE(view_->IsConnected());
}

TEST_F(ConnectionTest, TheChineseInterfaceShowsNoFailureNotice) {
    view_->SwitchLanguage();
    unit_->SignalRemoval();
    ASSERT_TRUE(WaitFor([&] { return !view_->IsConnected(); }));
    EXPECT_TRUE(dialogs_.AllShown().empty());
}

TEST_F(ConnectionTest, ConnectButtonDisconnectsAndConnectsAgainWithAFullReadBack) {
    // An edit made while disconnected changes the record only; the read-back brings the unit's value.
    QTest::mouseClick(view_->Button(kIdConnect), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !view_->IsConnected(); }));
    const int unitGain = Word(UnitOutput(3), OutBlock::kGain);
    TypeInto(view_->Strips().Strip(3).gainEntry, "-33");
    EXPECT_EQ(Output(3).GetGainStep(), 27);

    // The unit has not received that edit: the program asks first, and reading the unit back is
    // one of the answers.
    dialogs_.QueueChoice(1);
    QTest::mouseClick(view_->Button(kIdConnect), Qt::LeftButton);
    ASSERT_TRUE(WaitOnline());
    EXPECT_EQ(Output(3).GetGainStep(), unitGain);
    EXPECT_EQ(view_->Strips().Strip(3).gainEntry->text(), QStringLiteral("%1dB").arg(unitGain - 60));
    ASSERT_EQ(dialogs_.AllShown().size(), 1u);
    EXPECT_EQ(dialogs_.AllShown()[0].kind, DialogHook::Kind::Choice);
}

class NoUnitTest : public ::testing::Test {
protected:
    ModelReset reset_;
    DialogHook dialogs_;
    VirtualClock clock_{kClockSpeedUp};
    SimulatedBus bus_;
    ProcessClaimStore claims_;
};

TEST_F(NoUnitTest, StartingWithoutAUnitShowsNothingAndConnectSaysUnableToConnect) {
    CZT350Doc doc;
    auto view = std::make_unique<CountingView>(doc);
    view->AttachBus(bus_, clock_, claims_);
    view->OnInitialUpdate();
    view->show();
    QTest::qWait(100);
    EXPECT_FALSE(view->IsConnected());
    EXPECT_TRUE(dialogs_.AllShown().empty());
    EXPECT_FALSE(view->TransferWindow().isVisible());

    QTest::mouseClick(view->Button(kIdConnect), Qt::LeftButton);
    EXPECT_EQ(dialogs_.Texts(), QStringList{"unable to connect"});
}

// The reason a unit that is there cannot be taken is the notice's second line: for a unit another
// copy holds, the program and process that hold it.
TEST_F(NoUnitTest, TheReasonForAFailedConnectIsTheNoticesSecondLine) {
    const std::string path = bus_.Plug(std::make_shared<SimulatedUnit>(&clock_));
    ASSERT_TRUE(claims_.ClaimPath(path));  // another copy of the program holds it
    CZT350Doc doc;
    auto view = std::make_unique<CountingView>(doc);
    view->AttachBus(bus_, clock_, claims_);
    view->OnInitialUpdate();
    view->show();
    QTest::qWait(100);
    EXPECT_FALSE(view->IsConnected());
    EXPECT_TRUE(dialogs_.AllShown().empty());

    QTest::mouseClick(view->Button(kIdConnect), Qt::LeftButton);
    EXPECT_EQ(dialogs_.Texts(),
              QStringList{QString::fromStdString("unable to connect\nthe unit is in use by " +
                                                 ClaimOwner::Current().Describe())});
    EXPECT_FALSE(view->IsConnected());
}

// Resident memory of this process in KiB; 0 where /proc does not tell.
long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    if (!(statm >> pages >> resident)) {
        return 0;
    }
    return resident * static_cast<long>(::sysconf(_SC_PAGESIZE)) / 1024;
}

// The unit plugged out and in again and again, with the notices shown for real (no hook): each
// removal's notice replaces the one still open, no modal loop is entered, and memory stays flat.
class UnplugCycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        unit_ = std::make_shared<SimulatedUnit>(&clock_);
        bus_.Plug(unit_);
        view_ = std::make_unique<CountingView>(doc_);
        view_->AttachBus(bus_, clock_, claims_);
        view_->OnInitialUpdate();
        view_->show();
        ASSERT_TRUE(Online());
        // A modal box would hold the test in its own event loop; this closes any and counts it.
        QObject::connect(&watchdog_, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ++modals_;
                modal->close();
            }
        });
        watchdog_.start(20);
    }

    bool Online() {
        return WaitFor([this] {
            ConnectionSession* s = view_->Session();
            return g_nOnline.load() == 1 && s->Connected() && !s->Busy();
        });
    }

    void Cycle() {
        unit_->SignalRemoval();
        ASSERT_TRUE(WaitFor([&] { return !view_->IsConnected(); }));
        unit_->SignalArrival();
        ASSERT_TRUE(Online());
    }

    QList<QMessageBox*> Notices() const { return view_->window()->findChildren<QMessageBox*>(); }

    ModelReset reset_;
    VirtualClock clock_{kClockSpeedUp};
    SimulatedBus bus_;
    ProcessClaimStore claims_;
    std::shared_ptr<SimulatedUnit> unit_;
    CZT350Doc doc_;
    std::unique_ptr<CountingView> view_;
    QTimer watchdog_;
    int modals_ = 0;
};

TEST_F(UnplugCycleTest, OneNoticeAtATimeNoModalLoopAndFlatMemoryOverAHundredCycles) {
    ASSERT_NO_FATAL_FAILURE(Cycle());
    ASSERT_EQ(Notices().size(), 1);
    EXPECT_EQ(Notices().front()->text(), "unable to connect");
    EXPECT_TRUE(Notices().front()->isVisible());
    EXPECT_FALSE(Notices().front()->isModal());

    // Warm up the allocator and Qt's caches, then measure.
    for (int i = 0; i < 10; ++i) {
        ASSERT_NO_FATAL_FAILURE(Cycle());
    }
    const long before = ResidentKiB();
    constexpr int kCycles = 100;
    for (int i = 0; i < kCycles; ++i) {
        ASSERT_NO_FATAL_FAILURE(Cycle());
        ASSERT_LE(Notices().size(), 1) << "cycle " << i;
    }
    const long after = ResidentKiB();
    std::cout << "[ figure ] resident memory over " << kCycles << " unplug/replug cycles: " << before
              << " KiB -> " << after << " KiB (" << (after - before) << " KiB)\n";
    RecordProperty("rss_growth_kib", static_cast<int>(after - before));

    EXPECT_EQ(modals_, 0);
    EXPECT_EQ(Notices().size(), 1);
    // Far below the ~100 KB each stacked notice used to keep.
    EXPECT_LT(after - before, 40L * kCycles);

    // Once the user closes it, the next removal opens a new one.
    Notices().front()->close();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Notices().isEmpty());
    unit_->SignalRemoval();
    ASSERT_TRUE(WaitFor([&] { return Notices().size() == 1; }));
}

}  // namespace
}  // namespace view_test
