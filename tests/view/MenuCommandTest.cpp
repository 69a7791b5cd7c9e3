// The popup menus of the main view's top bar in both languages, the commands they reach, and the
// modeless dialogs that ask the view to close them.

#include "view/SlotTestSupport.h"

#include <QDialog>
#include <QPointer>
#include <vector>

#include "view/ModelessDialogs.h"

#include "skin/TextTable.h"

namespace view_test {
namespace {

// Fixture in which a MenuChooser made by a test records or answers the menus opened through Open.
class MenuCommandTest : public DialogFixture {
protected:
    // Opens a menu by clicking its button; the chooser records it.
    void Open(int button) { QTest::mouseClick(view_->Button(button), Qt::LeftButton); }
};

// Each case holds the item texts of the system and file menus in one language; both menus are also
// expected at fixed points.
TEST_F(MenuCommandTest, SystemAndFileMenusOfBothLanguagesAtTheirPlaces) {
    struct Case {
        int language;
        QStringList system;
        QStringList file;
    };
    const Case cases[] = {
        {kLangEnglish,
         {"Firmware Update", "Chinese", "SourceVolume", "Measurement...", "About", "Scale"},
         {"Open", "Save", "", "Undo", "Redo", "", "Switch to B", "Copy A to B", "Copy B to A", "",
          "Recent files"}},
        {kLangChinese,
         {"固件更新", "英文", "音源音量", "测量...", "关于", "缩放"},
         {"音效调用", "音效保存", "", "撤销", "重做", "", "切换到B", "复制A到B", "复制B到A", "",
          "最近的文件"}},
    };
    const XPButton* system = view_->Button(kIdSystemMenu);
    // Both positions are taken from the system button: 10 px left of it and 5 px below it for the
    // system menu, 50 px right for the file menu.
    const QPoint systemAt = system->mapToGlobal(QPoint(-10, system->height() + 5));
    const QPoint fileAt = system->mapToGlobal(QPoint(50, system->height() + 5));
    for (const Case& c : cases) {
        g_nLanguage.store(c.language);
        // A new chooser for each language, so that its lists hold only this round's two menus.
        MenuChooser chooser;
        Open(kIdSystemMenu);
        Open(kIdFileMenu);
        ASSERT_EQ(chooser.menus.size(), 2U);
        EXPECT_EQ(chooser.menus[0], c.system);
        EXPECT_EQ(chooser.menus[1], c.file);
        EXPECT_EQ(chooser.positions[0], systemAt);
        EXPECT_EQ(chooser.positions[1], fileAt);
    }
}

// Each file menu command opens a modal dialog whose title is in the chosen language; each language
// has its own load and save commands.
TEST_F(MenuCommandTest, FileMenuItemsOpenTheSoundEffectDialogsInEitherLanguage) {
    struct Case {
        int language;
        int command;
        QString title;
    };
    const Case cases[] = {
        {kLangEnglish, kCmdSlotLoadEn, "Source Load"},
        {kLangEnglish, kCmdSlotSaveEn, "Source Save"},
        {kLangChinese, kCmdSlotLoadZh, "音效调用"},
        {kLangChinese, kCmdSlotSaveZh, "音效保存"},
    };
    for (const Case& c : cases) {
        g_nLanguage.store(c.language);
        QString seen;
        // The timer, armed before the menu click, reads and closes whatever modal window appears.
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                seen = modal->windowTitle();
                modal->close();
            }
        });
        // The chooser picks this command from the file menu.
        MenuChooser chooser(c.command);
        Open(kIdFileMenu);
        EXPECT_EQ(seen, c.title);
    }
}

// The source volume command has a separate id per language, while the firmware update command is
// the same for both; each dialog's title comes from the text table.
TEST_F(MenuCommandTest, SourceVolumeAndFirmwareItemsOpenTheirDialogs) {
    for (const auto& [language, command] :
         {std::pair{kLangEnglish, kCmdSourceVolumeEn}, std::pair{kLangChinese, kCmdSourceVolumeZh},
          std::pair{kLangEnglish, kCmdFirmwareUpdate}, std::pair{kLangChinese, kCmdFirmwareUpdate}}) {
        g_nLanguage.store(language);
        QString seen;
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                seen = modal->windowTitle();
                modal->close();
            }
        });
        MenuChooser chooser(command);
        Open(kIdSystemMenu);
        // The firmware update dialog has the upgrade title; the other dialog has the source volume
        // title.
        const TextId title = command == kCmdFirmwareUpdate ? TextId::TitleUpgrade : TextId::TitleSourceVolume;
        EXPECT_EQ(seen, TextTable::Text(title, language));
    }
}

// Modeless dialogs the view holds are closed one by one through CloseLater; a null request or one
// for a dialog it does not hold closes nothing.
TEST_F(MenuCommandTest, ModelessDialogsAreDestroyedWhenTheyAskToBeClosed) {
    ModelessDialogs& modeless = view_->Modeless();
    std::vector<QPointer<QDialog>> dialogs;
    for (int i = 0; i < 3; ++i) {
        dialogs.emplace_back(new QDialog(view_));
        dialogs.back()->show();
        // Adopt hands the dialog to the view, and Holds must then report it.
        modeless.Adopt(dialogs.back());
        EXPECT_TRUE(modeless.Holds(dialogs.back())) << i;
    }
    // Each request closes its own dialog, later, and leaves the others open.
    std::vector<bool> closed(dialogs.size(), false);
    // Closed out of order, 1, 0, then 2, so that the position in the list does not decide.
    for (std::size_t i : {1U, 0U, 2U}) {
        modeless.CloseLater(dialogs[i]);
        // CloseLater only posts the request; the dialog still exists when it returns.
        EXPECT_FALSE(dialogs[i].isNull()) << "posted, not done at once";
        ASSERT_TRUE(WaitFor([&] { return dialogs[i].isNull(); })) << i;
        closed[i] = true;
        // After each close, the closed dialogs are gone and no longer held, and the rest are still
        // open and held.
        for (std::size_t j = 0; j < dialogs.size(); ++j) {
            EXPECT_EQ(dialogs[j].isNull(), closed[j]) << j;
            EXPECT_EQ(modeless.Holds(dialogs[j]), !closed[j]) << j;
        }
    }
    // A request with nothing open, or for a window the view does not hold, changes nothing.
    QPointer<QDialog> stranger = new QDialog(view_);
    // Neither a null request nor one for the stranger, which was never adopted, may close
    // anything.
    modeless.CloseLater(nullptr);
    modeless.CloseLater(stranger);
    // Two rounds of events give the posted requests time to run.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FALSE(stranger.isNull());
    // The rejected requests must also leave the unit's session connected.
    EXPECT_TRUE(view_->Session()->Connected());
    // The stranger was never adopted, so the test deletes it itself.
    delete stranger.data();
}

// Each menu is grabbed into a picture file per language without choosing any command.
TEST_F(MenuCommandTest, MenusAreGrabbedInBothLanguages) {
    for (const int language : {kLangEnglish, kLangChinese}) {
        g_nLanguage.store(language);
        const QString suffix = language == kLangChinese ? "zh" : "en";
        int n = 0;
        // n counts the menus shown: the first is saved as the system menu and the second as the
        // file menu.
        PopupHook hook([&](QMenu& menu, const QPoint&) -> QAction* {
            menu.adjustSize();
            EXPECT_TRUE(menu.grab().save(ScreensDir() + (n++ == 0 ? "/menu_system_" : "/menu_file_") +
                                         suffix + ".png"));
            // Returning null chooses nothing, so no command runs.
            return nullptr;
        });
        Open(kIdSystemMenu);
        Open(kIdFileMenu);
        EXPECT_EQ(n, 2);
    }
}

}  // namespace
}  // namespace view_test
