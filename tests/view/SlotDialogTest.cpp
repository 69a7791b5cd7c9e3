// The sound-effect load and save dialogs on the main view with its simulated unit: labels, slot
// clicks, the right-click menu through the slot button hub, names and the view's dialog state.

#include "view/SlotTestSupport.h"

#include <QMenu>

#include "controls/BitButton.h"
#include "controls/ControlIds.h"
#include "view/EditBar.h"
#include "view/EditSession.h"
#include "view/SourceLoadDlg.h"
#include "view/SourceSaveDlg.h"

namespace view_test {
namespace {

// Slots are numbered from 1. Slot 2 holds a name padded with spaces, and slot 3 holds only spaces.
constexpr int kClubBassSlot = 2;
constexpr int kBlankSlot = 3;

class SlotDialogTest : public DialogFixture {
protected:
    // Every slot's name is cleared before two are set. Slot 2 therefore reads back trimmed as
    // "Club Bass", and the all-space slot 3 falls back to the default label.
    void PrepareUnit(SimulatedUnit& unit) override {
        for (int slot = 1; slot <= SourceSlotDlg::kSlots; ++slot) {
            SetUnitSlotName(unit, slot, "");
        }
        SetUnitSlotName(unit, kClubBassSlot, "  Club Bass ");
        SetUnitSlotName(unit, kBlankSlot, "               ");
    }

    // Collects the button texts in slot order 1..kSlots, so the list compares item by item with
    // the expected labels.
    static QStringList Labels(const SourceSlotDlg& dialog) {
        QStringList labels;
        for (int slot = 1; slot <= SourceSlotDlg::kSlots; ++slot) {
            labels << dialog.SlotButton(slot)->text();
        }
        return labels;
    }

    // A right press on a slot button, and the menu it brings delivered.
    static void RightClick(BitButton* button) {
        // Processing events lets the popup that the right press raises be shown and answered by
        // whatever hook is installed.
        QTest::mouseClick(button, Qt::RightButton);
        QApplication::processEvents();
    }
};

TEST_F(SlotDialogTest, LabelsShowStoredNamesWhileConnectedAndDefaultsOtherwiseInBothLanguages) {
    struct Case {
        int language;
        bool connected;
        QStringList labels;
    };
    // While connected, stored names replace the defaults, and blank or all-space names keep them.
    // When disconnected, only the defaults show.
    const Case cases[] = {
        {kLangEnglish, true, {"Source1", "Club Bass", "Source3", "Source4", "Source5", "Source6"}},
        {kLangChinese, true, {"音效1", "Club Bass", "音效3", "音效4", "音效5", "音效6"}},
        {kLangEnglish, false, {"Source1", "Source2", "Source3", "Source4", "Source5", "Source6"}},
        {kLangChinese, false, {"音效1", "音效2", "音效3", "音效4", "音效5", "音效6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.labels.join(QChar(0x2c)).toStdString());
        if (!c.connected) {
            // Disconnect clicks only while connected, so the fourth case, which follows an offline
            // case, just stays offline.
            Disconnect();
        }
        g_nLanguage.store(c.language);
        // The dialogs are built after the language and the connection are set, and their labels
        // are checked with no refresh.
        SourceLoadDlg load(*view_, Commands());
        SourceSaveDlg save(*view_, Commands());
        EXPECT_EQ(Labels(load), c.labels);
        EXPECT_EQ(Labels(save), c.labels);
        EXPECT_EQ(load.windowTitle(), c.language == kLangChinese ? "音效调用" : "Source Load");
        EXPECT_EQ(save.windowTitle(), c.language == kLangChinese ? "音效保存" : "Source Save");
    }
}

TEST_F(SlotDialogTest, SavingUnderANineteenCharacterNameStoresFifteenAndSendsNameAndEightBlocks) {
    // Showing the save dialog sets the view's sound-effect state to Save.
    SourceSaveDlg save(*view_, Commands());
    save.show();
    EXPECT_EQ(view_->SoundEffectState(), kSoundEffectSave);
    const std::string name = "ABCDEFGHIJKLMNOPQRS";  // 19 characters
    // The answer is armed before the click, because the click opens the name dialog modally and
    // only the polling timer can fill it in.
    AnswerNextName(QString::fromStdString(name));
    QTest::mouseClick(save.SlotButton(2), Qt::LeftButton);
    ASSERT_TRUE(Drain());

    // The first 15 of the 19 characters, "ABCDEFGHIJKLMNO", are expected in the model, on the
    // button, in the program name and at the end of the window title.
    const std::string stored = name.substr(0, 15);
    EXPECT_EQ(StoredSlotName(2), stored);
    EXPECT_EQ(save.SlotButton(2)->text().toStdString(), stored);
    EXPECT_EQ(ProgramName()->Text().toStdString(), stored);
    EXPECT_TRUE(view_->window()->windowTitle().endsWith(QString::fromStdString(stored)));
    // The save sends one name write for slot 2 and one output-block write for each channel
    // 0..kImageOutputs-1.
    EXPECT_EQ(SlotFrames(*unit_, kClassWrite, 2, kBlockSystem, kSysSlotName), 1);
    for (int channel = 0; channel < kImageOutputs; ++channel) {
        EXPECT_EQ(SlotFrames(*unit_, kClassWrite, 2, kBlockOutput, channel), 1) << channel;
    }
    std::string unitName;
    // Reads the unit's memory directly, so the check does not depend on the view's own copy.
    unit_->WithMemory([&](UnitMemory& memory) { unitName = std::string(memory.SlotName(2)); });
    EXPECT_EQ(unitName, stored);
}

TEST_F(SlotDialogTest, ChineseNamesGoToTheUnitInItsCharacterSetAndComeBackAsText) {
    SourceSaveDlg save(*view_, Commands());
    save.show();
    const QString name = QStringLiteral("夜间驾驶模式");
    AnswerNextName(name);
    QTest::mouseClick(save.SlotButton(2), Qt::LeftButton);
    ASSERT_TRUE(Drain());
    EXPECT_EQ(save.SlotButton(2)->text(), name);
    EXPECT_EQ(ProgramName()->Text(), name);
    EXPECT_TRUE(view_->window()->windowTitle().endsWith(name));
    // The unit's slot memory must hold exactly these bytes for the name typed above, not its UTF-8
    // form.
    const std::string gbk = "\xD2\xB9\xBC\xE4\xBC\xDD\xCA\xBB\xC4\xA3\xCA\xBD";
    std::string unitName;
    unit_->WithMemory([&](UnitMemory& memory) { unitName = std::string(memory.SlotName(2)); });
    EXPECT_EQ(unitName, gbk);

    // After a reconnect, names are read back from the unit and converted to text. Slot 2 still
    // shows the name saved earlier.
    SetUnitSlotName(*unit_, 6, "\xD2\xBB\xB6\xFE\xC8\xFD");  // 一二三 as the unit holds it
    Disconnect();
    Reconnect();
    EXPECT_EQ(save.SlotButton(6)->text(), QStringLiteral("一二三"));
    EXPECT_EQ(save.SlotButton(2)->text(), name);
}

TEST_F(SlotDialogTest, BlankOrCancelledNamesLeaveSlotAndLabelAlone) {
    for (const int language : {kLangEnglish, kLangChinese}) {
        g_nLanguage.store(language);
        SourceSaveDlg save(*view_, Commands());
        save.show();
        // Messages are cleared each round, so only this language's warning is compared.
        dialogs_.Clear();
        AnswerNextName("     ");
        QTest::mouseClick(save.SlotButton(kClubBassSlot), Qt::LeftButton);
        EXPECT_EQ(
            dialogs_.Texts(),
            QStringList{language == kLangChinese ? "组名不能全为空格!" : "The name can not be all spaces!"});
        // Passing false makes the helper press the dialog's cancel button, so the slot keeps "Club
        // Bass" in both the label and the model.
        AnswerNextName("Other", false);
        QTest::mouseClick(save.SlotButton(kClubBassSlot), Qt::LeftButton);
        EXPECT_EQ(save.SlotButton(kClubBassSlot)->text(), "Club Bass");
        EXPECT_EQ(StoredSlotName(kClubBassSlot), "Club Bass");
        // Draining before counting means a late write would still be seen. Neither the name nor
        // output 0 of the slot may have been written.
        ASSERT_TRUE(Drain());
        EXPECT_EQ(SlotFrames(*unit_, kClassWrite, kClubBassSlot, kBlockSystem, kSysSlotName), 0);
        EXPECT_EQ(SlotFrames(*unit_, kClassWrite, kClubBassSlot, kBlockOutput, 0), 0);
    }
}

TEST_F(SlotDialogTest, RightClickMenuLoadsSavesAndDeletesTheClickedSlot) {
    SourceLoadDlg load(*view_, Commands());
    load.show();
    // Every popup picks Delete until Choose changes the command. QueueAccept then answers the
    // confirmation box that follows.
    MenuChooser menu(kCmdSlotMenuDelete);
    dialogs_.QueueAccept();
    RightClick(load.SlotButton(4));
    EXPECT_EQ(load.MenuSlot(), 4);
    ASSERT_EQ(menu.menus.size(), 1U);
    EXPECT_EQ(menu.menus[0], (QStringList{"Load", "Save", "Delete"}));
    EXPECT_EQ(dialogs_.Texts(), QStringList{"Are you delete this Source Data?"});
    ASSERT_TRUE(Drain());
    // The delete reaches the unit as one name write for slot 4.
    EXPECT_EQ(SlotFrames(*unit_, kClassWrite, 4, kBlockSystem, kSysSlotName), 1);

    // Deleting the named slot clears its name and shows the default label again.
    dialogs_.QueueAccept();
    RightClick(load.SlotButton(kClubBassSlot));
    EXPECT_EQ(StoredSlotName(kClubBassSlot), "");
    EXPECT_EQ(load.SlotButton(kClubBassSlot)->text(), "Source2");

    // Save from the load dialog writes the program record into the image first.
    Output(0).SetGain(17);
    menu.Choose(kCmdSlotMenuSave);
    AnswerNextName("Evening");
    RightClick(load.SlotButton(5));
    ASSERT_TRUE(Drain());
    EXPECT_EQ(load.SlotButton(5)->text(), "Evening");
    int storedGain = -1;
    unit_->WithMemory([&](UnitMemory& memory) {
        const ImageBytes& image = *memory.Image(5);
        const std::size_t at = OutputBlockOffset(0) + OutBlock::kGain;
        // The gain is read as a little-endian 16-bit value: the low byte at `at`, the high byte at
        // at + 1. For example, 17 is stored as 17, 0.
        storedGain = image[at] | (image[at + 1] << 8);
    });
    EXPECT_EQ(storedGain, 17);

    // Load recalls the slot into the live settings.
    Output(0).SetGain(3);
    ASSERT_TRUE(Drain());
    menu.Choose(kCmdSlotMenuLoad);
    RightClick(load.SlotButton(5));
    // The recall is checked only once the session reports online again.
    ASSERT_TRUE(WaitOnline());
    EXPECT_EQ(Output(0).GetGainStep(), 17);
}

TEST_F(SlotDialogTest, DeletingSlotFourWhileOfflineChangesNothing) {
    // The name is put into the unit and read in by the reconnect. The dialog is then opened while
    // connected, and the link is dropped only afterwards.
    SetUnitSlotName(*unit_, 4, "Keep Me");
    Disconnect();
    Reconnect();
    SourceLoadDlg load(*view_, Commands());
    load.show();
    Disconnect();
    ASSERT_EQ(StoredSlotName(4), "Keep Me");
    // An unchanged frame count shows that the confirmed delete sent nothing while offline.
    const int frames = unit_->FramesReceived();
    MenuChooser menu(kCmdSlotMenuDelete);
    dialogs_.QueueAccept();
    RightClick(load.SlotButton(4));
    EXPECT_EQ(StoredSlotName(4), "Keep Me");
    EXPECT_EQ(load.SlotButton(4)->text(), "Keep Me");  // labels stay until the next refresh
    EXPECT_EQ(unit_->FramesReceived(), frames);
}

TEST_F(SlotDialogTest, RightClickWithNoDialogOpenShowsNoMenu) {
    MenuChooser menu(kCmdSlotMenuDelete);
    { SourceLoadDlg load(*view_, Commands()); }
    BitButton orphan(kLoadSlotButtonFirst + 4);  // slot 5, in no dialog
    orphan.show();
    RightClick(&orphan);
    // The wait gives a popup, if one were raised later, time to appear before the count is read.
    QTest::qWait(20);
    EXPECT_EQ(menu.Shown(), 0);
    EXPECT_EQ(view_->SoundEffectState(), kSoundEffectNone);
}

TEST_F(SlotDialogTest, ClickingASlotRecallsItOnlyWhileOnline) {
    // Slot 1's image gets gain 9 for output 1, so a recall shows up in the model as that gain
    // step.
    unit_->WithMemory([](UnitMemory& memory) {
        ImageBytes* image = memory.Image(1);
        (*image)[OutputBlockOffset(1) + OutBlock::kGain] = 9;
    });
    // An edit on strip 2 fills the undo history, so the history clearing on recall can be
    // observed.
    TypeInto(view_->Strips().Strip(2).gainEntry, "-20");
    ASSERT_TRUE(WaitFor([&] { return view_->Edits().UndoName() != nullptr; }));
    SourceLoadDlg load(*view_, Commands());
    load.show();
    QTest::mouseClick(load.SlotButton(1), Qt::LeftButton);
    ASSERT_TRUE(WaitOnline());
    EXPECT_EQ(Output(1).GetGainStep(), 9);
    EXPECT_EQ(SlotFrames(*unit_, kClassRead, 1, kBlockOutput, 7), 1);
    // The recalled slot replaced what undo would take back: the history starts afresh, and says why.
    ASSERT_TRUE(WaitFor([&] { return view_->Edits().UndoName() == nullptr; }));
    EXPECT_EQ(view_->EditIndicators().NoticeText(), "history cleared: slot 1 recalled");

    Disconnect();
    dialogs_.Clear();
    // Offline, a slot click sends no frame and shows no message box.
    const int frames = unit_->FramesReceived();
    QTest::mouseClick(load.SlotButton(1), Qt::LeftButton);
    EXPECT_EQ(unit_->FramesReceived(), frames);
    EXPECT_TRUE(dialogs_.Texts().isEmpty());
}

TEST_F(SlotDialogTest, NamesReadFromTheUnitAndRefreshesReachTheOpenDialog) {
    SourceSaveDlg save(*view_, Commands());
    save.show();
    SetUnitSlotName(*unit_, 6, "Night Drive");
    Disconnect();
    // Disconnecting alone leaves the labels as they were. Only the reconnect brings in slot 6's
    // new name.
    EXPECT_EQ(save.SlotButton(kClubBassSlot)->text(), "Club Bass");  // nothing asked for a refresh
    Reconnect();
    EXPECT_EQ(save.SlotButton(6)->text(), "Night Drive");

    {
        // The model's store is written under its mutex. The name is padded into the first
        // kImageNameSize bytes of slot 1, and RefreshAll must carry it to the open dialog.
        ModelLock lock(ModelMutex());
        PaddedTextCopy(TheDeviceImage().Store(1).first(kImageNameSize), "Changed");
    }
    view_->RefreshAll();
    EXPECT_EQ(save.SlotButton(1)->text(), "Changed");
}

TEST_F(SlotDialogTest, MenuCommandsRunTheDialogsModallyAndTheStateFollows) {
    struct Case {
        int language;
        int command;
        int state;
        const char* title;
    };
    const Case cases[] = {
        {kLangEnglish, kCmdSlotLoadEn, kSoundEffectLoad, "Source Load"},
        {kLangEnglish, kCmdSlotSaveEn, kSoundEffectSave, "Source Save"},
        {kLangChinese, kCmdSlotLoadZh, kSoundEffectLoad, "音效调用"},
        {kLangChinese, kCmdSlotSaveZh, kSoundEffectSave, "音效保存"},
    };
    for (const Case& c : cases) {
        g_nLanguage.store(c.language);
        int seenState = -1;
        QString seenTitle;
        // A zero-delay timer fires only once an event loop runs, here inside the modal dialog the
        // command starts. It records the state and title there and closes the dialog with Escape,
        // which lets Run return.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            seenState = view_->SoundEffectState();
            if (modal != nullptr) {
                seenTitle = modal->windowTitle();
                QTest::keyClick(modal, Qt::Key_Escape);
            }
        });
        view_->Commands().Run(c.command);
        EXPECT_EQ(seenState, c.state) << c.title;
        EXPECT_EQ(seenTitle, QString::fromUtf8(c.title));
        EXPECT_EQ(view_->SoundEffectState(), kSoundEffectNone);
        // After the modal run the state goes back to None, and the commands hold no open slot
        // dialog.
        EXPECT_EQ(Commands().OpenSlotDialog(), nullptr);
    }
}

TEST_F(SlotDialogTest, ScreensOfBothDialogsInBothLanguages) {
    for (const int language : {kLangEnglish, kLangChinese}) {
        g_nLanguage.store(language);
        const QString suffix = language == kLangChinese ? "zh" : "en";
        SourceLoadDlg load(*view_, Commands());
        SourceSaveDlg save(*view_, Commands());
        for (QDialog* dialog : {static_cast<QDialog*>(&load), static_cast<QDialog*>(&save)}) {
            dialog->show();
            QApplication::processEvents();
        }
        save.AllSlotsOption()->click();
        EXPECT_TRUE(save.AllSlotsChosen());
        EXPECT_FALSE(save.ProgramOption()->isChecked());
        // The two options act as a radio pair: clicking the chosen one again leaves it chosen.
        save.AllSlotsOption()->click();  // a radio pair: clicking again keeps it
        EXPECT_TRUE(save.AllSlotsChosen());
        const QString dir = ScreensDir();
        EXPECT_TRUE(load.grab().save(dir + "/slot_load_" + suffix + ".png"));
        EXPECT_TRUE(save.grab().save(dir + "/slot_save_" + suffix + ".png"));

        QMenu* shown = nullptr;
        // The hook saves the menu's image and returns null, so no command is chosen and the menu
        // is dismissed.
        PopupHook hook([&](QMenu& menu, const QPoint&) {
            menu.adjustSize();
            EXPECT_TRUE(menu.grab().save(dir + "/slot_menu_" + suffix + ".png"));
            shown = &menu;
            return nullptr;
        });
        RightClick(load.SlotButton(1));
        EXPECT_NE(shown, nullptr);
    }
}

}  // namespace
}  // namespace view_test
