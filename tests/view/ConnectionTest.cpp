// The view's side of the connection: the Connect button, removal and arrival of the unit while the
// program runs, and the failure notice, which the English interface shows and the Chinese does not.
#include "ViewTestSupport.h"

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
    TypeInto(view_->Strip(3).gainEntry, "-33");
    EXPECT_EQ(Output(3).GetGainStep(), 27);

    QTest::mouseClick(view_->Button(kIdConnect), Qt::LeftButton);
    ASSERT_TRUE(WaitOnline());
    EXPECT_EQ(Output(3).GetGainStep(), unitGain);
    EXPECT_EQ(view_->Strip(3).gainEntry->text(), QStringLiteral("%1dB").arg(unitGain - 60));
    EXPECT_TRUE(dialogs_.AllShown().empty());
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

}  // namespace
}  // namespace view_test
