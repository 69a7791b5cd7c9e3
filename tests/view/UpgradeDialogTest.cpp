// The firmware update dialog on the main view with its simulated unit: a whole main-unit update
// through the real link, the buttons refused while it runs, keys that never close it, the factory
// reset, and the dialog's screens in both languages.

#include "view/SlotTestSupport.h"

#include <QLabel>
#include <QLineEdit>

#include "controls/MyProgressCtrl.h"
#include "controls/XPButton.h"
#include "firmware/FirmwareUpdate.h"
#include "skin/Skin.h"
#include "skin/SkinIds.h"
#include "view/UpgradeDlg.h"

namespace view_test {
namespace {

// Fills size bytes with i*13+5 wrapped to 8 bits. Byte 0 is 5, byte 1 is 18, and byte 20 is 265
// mod 256 = 9.
QByteArray Pattern(int size) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>(i * 13 + 5);
    }
    return bytes;
}

class UpgradeDialogTest : public DialogFixture {
protected:
    // The dialog is shown and events are processed so that it is visible before the first click.
    // The unique_ptr owns it, so it is destroyed when the test or loop iteration ends.
    std::unique_ptr<UpgradeDlg> Open() {
        auto dialog = std::make_unique<UpgradeDlg>(*view_, Commands(), Commands().Firmware());
        dialog->show();
        QApplication::processEvents();
        return dialog;
    }
    void Click(const UpgradeDlg& dialog, int id) { QTest::mouseClick(dialog.Button(id), Qt::LeftButton); }
    // Asks the firmware update object itself, not the dialog, whether a run is in progress.
    bool Updating() { return Commands().Firmware().Updating(); }

    // The Connect button's face as a picture.
    QImage ConnectFace() const { return view_->Button(kIdConnect)->grab().toImage(); }
};

TEST_F(UpgradeDialogTest, MainUnitUpdateRunsToItsEndAndLeavesTheViewDisconnected) {
    const QString file = Path("unit.mva");
    // The file holds 600 bytes. After Start, the progress range is 8, and the unit records six
    // steps in the order checked below.
    ASSERT_TRUE(WriteBytes(file, Pattern(600)));
    const QImage connectedFace = ConnectFace();
    const auto dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), "Device Firmware Update");
    EXPECT_EQ(dialog->Progress()->GetPos(), 0);
    dialog->PathField()->setText(file);

    Click(*dialog, kIdUpgradeStart);
    EXPECT_TRUE(Updating());
    EXPECT_EQ(dialog->ProgressMaximum(), 8);
    Click(*dialog, kIdUpgradeStart);  // a second press while it runs does nothing more

    // Closing, choosing and resetting are refused while it runs.
    dialogs_.Clear();
    Click(*dialog, kIdUpgradeClose);
    dialog->close();
    Click(*dialog, kIdUpgradeChoose);
    Click(*dialog, kIdUpgradeFactoryReset);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialogs_.Texts(), QStringList(4, "Don't close up the update!"));

    // The run finishes on its own timer. The test waits for the success box before checking the
    // session, the unit's steps and the status line's blue text.
    ASSERT_TRUE(WaitFor([&] { return dialogs_.Texts().contains("Update successfully!"); }));
    EXPECT_FALSE(Updating());
    EXPECT_FALSE(view_->Session()->Connected());
    EXPECT_EQ(unit_->Steps(), (std::vector<int>{0xB0, 0xB1, 0xB2, 0xB2, 0xB2, 0xB3}));
    EXPECT_EQ(dialog->StatusLine()->text(), "Update successfully!");
    EXPECT_GT(dialog->Progress()->GetPos(), 0);
    EXPECT_EQ(dialog->StatusLine()->palette().color(QPalette::WindowText), QColor(0, 0, 255));

    // The Connect button shows "not connected": another face than while connected, which comes
    // back with the next connection.
    const QImage disconnectedFace = ConnectFace();
    EXPECT_NE(disconnectedFace, connectedFace);
    Reconnect();
    EXPECT_EQ(ConnectFace(), connectedFace);
    Disconnect();
    EXPECT_EQ(ConnectFace(), disconnectedFace);

    // Once finished the dialog closes again.
    Click(*dialog, kIdUpgradeClose);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(UpgradeDialogTest, AStepTheUnitRefusesFailsTheUpdateAndTheDialogTriesAgain) {
    const QString file = Path("unit.mva");
    ASSERT_TRUE(WriteBytes(file, Pattern(600)));
    // With step 0xB3 refused, the run fails: one failure box appears, the session ends
    // disconnected, and the dialog stays open.
    unit_->SetFaults({.refuseStep = 0xB3});
    const auto dialog = Open();
    dialog->PathField()->setText(file);
    Click(*dialog, kIdUpgradeStart);
    ASSERT_TRUE(WaitFor([&] { return !Updating(); }));
    // The extra event pass lets anything queued when the run stopped reach the dialog hook before
    // the texts are compared.
    QApplication::processEvents();
    EXPECT_EQ(dialogs_.Texts(), QStringList{"Update failed! The device refused the update."});
    EXPECT_NE(dialog->StatusLine()->text(), "Update successfully!");
    EXPECT_FALSE(view_->Session()->Connected());
    EXPECT_TRUE(dialog->isVisible());

    // Once the fault is cleared, Start works again in the same dialog, so a failed run leaves no
    // state that blocks a retry.
    unit_->SetFaults({});
    dialogs_.Clear();
    Click(*dialog, kIdUpgradeStart);
    EXPECT_TRUE(Updating());
    ASSERT_TRUE(WaitFor([&] { return dialogs_.Texts().contains("Update successfully!"); }));
    EXPECT_EQ(dialog->StatusLine()->text(), "Update successfully!");
    Click(*dialog, kIdUpgradeClose);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(UpgradeDialogTest, WithoutAUnitTheDialogSearchesThenGivesUp) {
    const std::string path = view_->Session()->Link().DevicePath();
    Disconnect();
    // After disconnecting, the unit is unplugged from the bus, so a search can find nothing.
    bus_.Unplug(path);
    ASSERT_TRUE(WriteBytes(Path("unit.mva"), Pattern(300)));
    const auto dialog = Open();
    dialog->PathField()->setText(Path("unit.mva"));
    Click(*dialog, kIdUpgradeStart);
    // The checks follow the click with no wait, so the search and its "unable to connect" box
    // finish inside the click, and no step reaches the unit.
    EXPECT_EQ(dialog->StatusLine()->text(), "Search for upgraded devices");
    EXPECT_EQ(dialogs_.Texts(), QStringList{"unable to connect"});
    EXPECT_FALSE(Updating());
    EXPECT_TRUE(unit_->Steps().empty());
}

TEST_F(UpgradeDialogTest, EnterAndEscapeNeverCloseTheDialog) {
    const auto dialog = Open();
    // Each key goes both to the focused path field and to the dialog itself. The test also checks
    // that no message box is shown for any of them.
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        dialog->PathField()->setFocus();
        QTest::keyClick(dialog->PathField(), key);
        QTest::keyClick(dialog.get(), key);
        EXPECT_TRUE(dialog->isVisible()) << key;
    }
    EXPECT_TRUE(dialogs_.AllShown().empty());
}

TEST_F(UpgradeDialogTest, FactoryResetAsksFirstAndNeedsAConnection) {
    struct Case {
        int language;
        bool connected;
        bool yes;
        bool closes;
        QStringList texts;
    };
    const QString questionEn = Words(SessionText::kFactoryResetQuestion);
    const Case cases[] = {
        {kLangEnglish, true, false, false, {questionEn}},
        {kLangEnglish, true, true, true, {questionEn}},
        {kLangEnglish, false, true, true, {questionEn, "The device is not connected"}},
        {kLangChinese,
         false,
         true,
         true,
         {"恢复出厂设置后，您的数据会全部丢失，这个过程是不可恢复的！ "
          "选择'是'则清除数据，选择'否'则不进行操作",
          "设备未连接"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.join('|').toStdString());
        // The language is set before Open, so the question and the later box use that language.
        g_nLanguage.store(c.language);
        // Nothing in the loop connects again. Once a case disconnects, every later case runs
        // disconnected, which is why the connected cases come first.
        if (!c.connected) {
            Disconnect();
        }
        const auto dialog = Open();
        dialogs_.Clear();
        // This queues the answer to the Yes/No question. Yes closes the dialog even without a
        // connection, after the "not connected" box.
        c.yes ? dialogs_.QueueAccept() : dialogs_.QueueReject();
        Click(*dialog, kIdUpgradeFactoryReset);
        EXPECT_EQ(dialogs_.Texts(), c.texts);
        EXPECT_EQ(dialog->isVisible(), !c.closes);
        EXPECT_EQ(dialogs_.AllShown().front().kind, DialogHook::Kind::YesNo);
        if (c.connected) {
            // Drain waits until every queued packet has been answered before the frames are
            // counted: one factory-reset write for Yes, none for No.
            ASSERT_TRUE(Drain());
            EXPECT_EQ(SlotFrames(*unit_, kClassWrite, 0, kBlockSystem, kSysFactoryReset), c.yes ? 1 : 0);
        }
    }
}

TEST_F(UpgradeDialogTest, ABadFileIsRefusedAndTheConnectionStays) {
    const auto dialog = Open();
    dialog->PathField()->setText(Path("missing.mva"));
    // For a missing file the dialog shows "Hex File error!", empties the path field, starts
    // nothing and keeps the connection.
    Click(*dialog, kIdUpgradeStart);
    EXPECT_EQ(dialogs_.Texts(), QStringList{"Hex File error!"});
    EXPECT_TRUE(dialog->PathField()->text().isEmpty());
    EXPECT_FALSE(Updating());
    EXPECT_TRUE(view_->Session()->Connected());

    // The chosen file is shown in the path field and remembered for the next opening.
    const QString file = Path("next.mva");
    // The queued name answers the next file chooser. The filter it was opened with is checked
    // next.
    dialogs_.QueueFile(file);
    Click(*dialog, kIdUpgradeChoose);
    EXPECT_EQ(dialog->PathField()->text(), file);
    EXPECT_EQ(dialogs_.AllShown().back().filter, "*.contr;*.mva (*.contr *.mva)");
    // A second dialog opens with the chosen path already filled in.
    const auto again = Open();
    EXPECT_EQ(again->PathField()->text(), file);
}

TEST_F(UpgradeDialogTest, MenuCommandRunsTheDialogAndItsRegistrationEndsWithIt) {
    UpgradeDlg* seen = nullptr;
    // The zero-delay timer fires while Run is still inside the dialog. The test depends on that:
    // clicking Close ends the dialog, and the registration is checked after Run returns.
    QTimer::singleShot(0, [&] {
        seen = Commands().OpenUpgradeDialog();
        if (seen != nullptr) {
            QTest::mouseClick(seen->Button(kIdUpgradeClose), Qt::LeftButton);
        }
    });
    view_->Commands().Run(kCmdFirmwareUpdate);
    EXPECT_NE(seen, nullptr);
    EXPECT_EQ(Commands().OpenUpgradeDialog(), nullptr);
}

TEST_F(UpgradeDialogTest, ScreensInBothLanguagesIdleAndSearching) {
    for (const int language : {kLangEnglish, kLangChinese}) {
        // For each language, the dialog is opened after the language is set. It is grabbed once
        // idle and once with progress 3 of 8 and the searching status, and each grab is saved
        // under ScreensDir.
        g_nLanguage.store(language);
        const QString suffix = language == kLangChinese ? "zh" : "en";
        const auto dialog = Open();
        EXPECT_EQ(dialog->windowTitle(),
                  language == kLangChinese ? "设备固件更新" : "Device Firmware Update");
        dialog->ShowPath(QStringLiteral("/home/tuner/DataFile/unit.mva"));
        EXPECT_TRUE(dialog->grab().save(ScreensDir() + "/upgrade_" + suffix + ".png"));
        dialog->SetProgressRange(8);
        dialog->SetProgress(3);
        dialog->ShowStatus(Words(SessionText::kSearchingDevice));
        EXPECT_TRUE(dialog->grab().save(ScreensDir() + "/upgrade_busy_" + suffix + ".png"));
    }
}

}  // namespace
}  // namespace view_test
