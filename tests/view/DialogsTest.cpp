// The small dialogs of the view: source volume, name entry, channel-type question and the transfer
// window, driven as a user drives them.
#include "ViewTestSupport.h"

#include <QLabel>
#include <QLineEdit>

#include "controls/BitmapSlider.h"
#include "shell/AboutSoftDlg.h"
#include "skin/TextTable.h"
#include "view/DisplayDlg.h"
#include "view/InputSourceNameDlg.h"
#include "view/SPEKDlg.h"
#include "view/SvolumeDLG.h"
#include "view/ViewIds.h"

namespace view_test {
namespace {

using DialogTest = ViewFixture;

// Runs f on the modal dialog of type T that opens next, then closes it.
template <typename T>
void WithNextModal(std::function<void(T&)> f) {
    // The dialog opens later, inside the Run call, so this lambda has to be queued before the
    // command that shows the dialog; a zero timeout lets it run from inside the dialog's own modal
    // event loop.
    QTimer::singleShot(0, [f] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QApplication::setActiveWindow(dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        f(*dialog);
        // Rejecting ends the modal loop, so the command that opened the dialog returns; without
        // this the test would stay blocked in that loop.
        dialog->reject();
    });
}

int SourceVolumeByte(int byte) {
    // The device image is read only while the model lock is held.
    ModelLock lock(ModelMutex());
    return TheDeviceImage().System().sourceVolume[static_cast<std::size_t>(byte)];
}

// Opening the volume dialog at fader 0 set to 72 and pressing Right once gives 73, shown in entry
// 0. The connected run must end with exactly one more write frame of this kind than before. The
// run that follows the Connect click must send no frame at all.
TEST_F(DialogTest, SourceVolumeSliderQueuesOneWriteOfItem48WhileConnectedAndOnlyStoresOffline) {
    ASSERT_TRUE(Drain());
    const int before = FramesLike(kClassWrite, kBlockSystem, kSysSourceVolume);
    WithNextModal<SvolumeDLG>([](SvolumeDLG& dialog) {
        EXPECT_EQ(dialog.Entry(1), nullptr);  // the source of byte 1 is never shown
        BitmapSlider* first = dialog.Fader(0);
        first->SetPosition(72);
        QTest::keyClick(first, Qt::Key_Right);
        QApplication::processEvents();
        EXPECT_EQ(dialog.Entry(0)->text(), "73");
    });
    view_->Commands().Run(kCmdSourceVolumeEn);
    EXPECT_EQ(SourceVolumeByte(0), 73);
    // Waiting for the unit's copy to reach 73 and then draining the queue lets the frame count
    // below include every write the edit caused.
    ASSERT_TRUE(WaitFor([&] { return UnitSystem(kSysSourceVolume)[0] == 73; }));
    ASSERT_TRUE(Drain());
    EXPECT_EQ(FramesLike(kClassWrite, kBlockSystem, kSysSourceVolume), before + 1);

    // The Connect button disconnects; then only the device image changes.
    QTest::mouseClick(view_->Button(kIdConnect), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !view_->IsConnected(); }));
    // Received frames are counted before the offline edit. After a 50 ms wait the count must be
    // unchanged, and the unit's byte 4 must still differ from 12, so the new value reached only
    // the device image.
    const int frames = unit_->FramesReceived();
    WithNextModal<SvolumeDLG>([](SvolumeDLG& dialog) {
        TypeInto(dialog.Entry(4), "12");
        EXPECT_EQ(dialog.Fader(4)->Position(), 12);
    });
    view_->Commands().Run(kCmdSourceVolumeEn);
    EXPECT_EQ(SourceVolumeByte(4), 12);
    QTest::qWait(50);
    EXPECT_EQ(unit_->FramesReceived(), frames);
    EXPECT_NE(UnitSystem(kSysSourceVolume)[4], 12);
}

// Entry 1 is never shown, so Enter in entry 0 lands on entry 2. Enter in entry 4 wraps round to
// entry 0, and the dialog stays open throughout.
TEST_F(DialogTest, EnterInASourceLevelMovesToTheNextShownLevelAndKeepsTheDialogOpen) {
    WithNextModal<SvolumeDLG>([](SvolumeDLG& dialog) {
        dialog.Entry(0)->setFocus();
        QTest::keyClick(dialog.Entry(0), Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.Entry(2)->hasFocus());
        QTest::keyClick(dialog.Entry(4), Qt::Key_Return);
        EXPECT_TRUE(dialog.Entry(0)->hasFocus());
    });
    view_->Commands().Run(kCmdSourceVolumeEn);
}

// The capacity is 15, so the 19 characters typed keep only their first 15, giving "A name of
// ninet". A rejected dialog writes nothing back into the buffer.
TEST(NameDialog, OkCopiesAtMostTheCapacityAndCancelLeavesTheBuffer) {
    QString buffer = QStringLiteral("Before");
    {
        InputSourceNameDlg dialog(nullptr, buffer, 15);
        EXPECT_EQ(dialog.Edit()->text(), "Before");
        dialog.Edit()->setText(QStringLiteral("Something else"));
        dialog.reject();
    }
    EXPECT_EQ(buffer, "Before");
    {
        InputSourceNameDlg dialog(nullptr, buffer, 15);
        dialog.Edit()->clear();
        QTest::keyClicks(dialog.Edit(), QStringLiteral("A name of nineteen!"));
        dialog.accept();
    }
    EXPECT_EQ(buffer, "A name of ninet");
}

TEST(NameDialog, ChineseFillsTheBytesOfTheFieldAndWhatTheUnitCannotShowIsNamed) {
    ModelReset reset;
    QString buffer = QStringLiteral("Source1");
    {
        InputSourceNameDlg dialog(nullptr, buffer, 15);
        dialog.Edit()->clear();
        // Two bytes each: the eighth does not fit in fifteen, and is not taken.
        TypeText(dialog.Edit(), QStringLiteral("一二三四五六七八"));
        EXPECT_EQ(dialog.Edit()->text(), QStringLiteral("一二三四五六七"));
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(buffer, QStringLiteral("一二三四五六七"));
    {
        InputSourceNameDlg dialog(nullptr, buffer, 15);
        dialog.Edit()->clear();
        // Accepting a name with this character keeps the dialog open and names the code point in
        // the problem label. Backspace removes that character and hides the label, so the second
        // accept takes "Bass " with its trailing space.
        TypeText(dialog.Edit(), QStringLiteral("Bass 가"));  // Hangul: not in the unit's set
        dialog.accept();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(dialog.Problem()->isVisibleTo(&dialog));
        EXPECT_TRUE(dialog.Problem()->text().contains(QStringLiteral("U+AC00")))
            << dialog.Problem()->text().toStdString();
        // Editing puts the message away; a name the unit can show is taken.
        QTest::keyClick(dialog.Edit(), Qt::Key_Backspace);
        EXPECT_FALSE(dialog.Problem()->isVisibleTo(&dialog));
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(buffer, QStringLiteral("Bass "));
}

TEST(ChannelTypeDialog, EscapeAndTheCloseBoxAnswerCancel) {
    ModelReset reset;
    SPEKDlg dialog(nullptr);
    // As with WithNextModal, the key press is queued before Run so it reaches the dialog from
    // inside its loop; Escape and closing both return kSpekCancel.
    QTimer::singleShot(0, [&dialog] { QTest::keyClick(&dialog, Qt::Key_Escape); });
    EXPECT_EQ(dialog.Run(), kSpekCancel);
    QTimer::singleShot(0, [&dialog] { dialog.close(); });
    EXPECT_EQ(dialog.Run(), kSpekCancel);
}

TEST_F(DialogTest, TransferWindowRanOverTheEighteenReadBackPacketsAndIsHidden) {
    EXPECT_FALSE(view_->TransferWindow().isVisible());
    // Position 17 is the last of the eighteen read-back packets, counted 0 to 17.
    EXPECT_EQ(view_->TransferWindow().Pos(), 17);
    EXPECT_TRUE(view_->isEnabled());
    // A reconnect shows it again while the unit is read back.
    QTest::mouseClick(view_->Button(kIdConnect), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !view_->IsConnected(); }));
    QTest::mouseClick(view_->Button(kIdConnect), Qt::LeftButton);
    ASSERT_TRUE(WaitOnline());
    EXPECT_FALSE(view_->TransferWindow().isVisible());
    EXPECT_EQ(view_->TransferWindow().Pos(), 17);
    EXPECT_TRUE(view_->isEnabled());
}

}  // namespace
}  // namespace view_test

namespace view_test {
namespace {

// The small dialogs of both languages, grabbed for a person to look at.
TEST(DialogScreens, EveryDialogIsGrabbedInBothLanguages) {
    ModelReset reset;
    for (int language : {kLangEnglish, kLangChinese}) {
        // The global language is set before any dialog is built, so each dialog takes its texts
        // from it; the suffix keeps the two languages' pictures apart.
        g_nLanguage.store(language);
        const QString suffix = language == kLangChinese ? "_zh.png" : "_en.png";
        SPEKDlg spek(nullptr);
        SvolumeDLG volume(nullptr, [] {});
        AboutSoftDlg about(nullptr, QStringLiteral("DSP-K720T-EQ-V200"));
        QString name = QStringLiteral("Source1");
        InputSourceNameDlg names(nullptr, name, 15);
        // The same with a name the unit cannot show, after OK.
        InputSourceNameDlg refused(nullptr, name, 15);
        refused.Edit()->setText(QStringLiteral("夜间 가"));
        refused.accept();
        QWidget owner;
        owner.resize(400, 200);
        DisplayDlg transfer(&owner);
        // Range 0 to 17 with position 9 pictures a transfer about halfway through.
        transfer.SetRange(0, 17);
        transfer.SetPos(9);
        const std::pair<QWidget*, const char*> dialogs[] = {
            {&spek, "channel_type"}, {&volume, "source_volume"}, {&about, "about"},
            {&names, "name"},        {&refused, "name_refused"}, {&transfer, "transfer"},
        };
        for (const auto& [dialog, file] : dialogs) {
            // The dialogs are never shown, so each is polished first to bring its style into the
            // grabbed picture.
            dialog->ensurePolished();
            const QPixmap picture = dialog->grab();
            EXPECT_FALSE(picture.isNull()) << file;
            EXPECT_TRUE(picture.save(ScreensDir() + "/" + file + suffix)) << file;
        }
        EXPECT_EQ(transfer.windowTitle(), TextTable::Text(TextId::TitleTransfer, language));
        EXPECT_EQ(spek.windowTitle(), TextTable::Text(TextId::TitleChannelType, language));
    }
}

}  // namespace
}  // namespace view_test
