// Undo and redo, A/B, the choice at connect and the unsaved-work prompts, on the real view and the
// simulated unit: every undo, redo and switch is checked in the unit's memory.
#include "ViewTestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>
#include <atomic>

#include "dsp/PixelMap.h"
#include "graph/FStatic.h"
#include "model/LinkGroupTable.h"
#include "model/ProgramState.h"
#include "platform/SettingsStore.h"
#include "view/EditBar.h"
#include "view/EditIds.h"
#include "view/EditMenu.h"
#include "view/EditSession.h"
#include "view/OutputDlg.h"
#include "view/PopupMenu.h"
#include "view/RecentFiles.h"
#include "view/TuningFileActions.h"
#include "view/ViewIds.h"

namespace view_test {
namespace {

// The bytes of an output block the program sends, and a state holds; the name is compared as text
// (the unit pads a blank name with spaces).
struct Range {
    std::size_t from, to;
};
constexpr Range kSentRanges[] = {
    {0, OutBlock::kMix + OutBlock::kMixLevels},
    {OutBlock::kLimitThreshold, OutBlock::kLimitRelease + 1},
};

class EditSafetyTest : public ViewFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(config_.isValid());
        if (const char* home = std::getenv("XDG_CONFIG_HOME")) {
            previousConfig_ = home;
        }
        ::setenv("XDG_CONFIG_HOME", config_.path().toUtf8().constData(), 1);
        ViewFixture::SetUp();
        unit_->SetWriteObserver([this](const UnitCommand&, const UnitMemory&) { ++writes_; });
    }

    OutputDlg& Panel() { return *view_->findChild<OutputDlg*>(); }
    EditSession& Edits() { return view_->Edits(); }
    ProgramState Now() { return ProgramState::Capture(doc_->GetData()); }
    QString UndoText() { return EditMenu::UndoText(Edits(), kLangEnglish); }
    QString RedoText() { return EditMenu::RedoText(Edits(), kLangEnglish); }

    void Key(int key, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(view_, static_cast<Qt::Key>(key), modifiers);
        QApplication::processEvents();
    }
    void Undo() { Key(Qt::Key_Z, Qt::ControlModifier); }
    void Redo() { Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }
    void RedoY() { Key(Qt::Key_Y, Qt::ControlModifier); }

    // Every byte the unit holds of every output is the program's.
    ::testing::AssertionResult UnitHoldsTheProgram() {
        const ProgramState program = Now();
        for (int c = 0; c < kOutputChannels; ++c) {
            const std::vector<std::uint8_t> unit = UnitOutput(c);
            const auto block = program.Channel(c);
            for (const Range& range : kSentRanges) {
                for (std::size_t i = range.from; i < range.to; ++i) {
                    if (unit[i] != block[i]) {
                        return ::testing::AssertionFailure() << "output " << c << " byte " << i << ": unit "
                                                             << int(unit[i]) << ", program " << int(block[i]);
                    }
                }
            }
            const auto name = [](auto bytes) {
                return TrimmedTextRead(
                    std::span(bytes).template subspan<OutBlock::kName, OutBlock::kNameSize>());
            };
            if (name(unit) != name(block)) {
                return ::testing::AssertionFailure()
                       << "output " << c << " name: unit " << name(unit) << ", program " << name(block);
            }
        }
        return ::testing::AssertionSuccess();
    }

    void DragBand(int channel, int band, int hz, double db) {
        CFStatic* graph = view_->Graph();
        const dsp::Point centre = graph->Plot().Boxes(Output(channel).GetBand(band)).handle.Center();
        const QPoint from(centre.x, centre.y);
        const QPoint to(dsp::FreqToX(hz, graph->width() - 45) + 35,
                        dsp::DbToY(db, graph->height() - 30) + 10);
        QTest::mouseMove(graph, {1, 1});
        QTest::mouseMove(graph, from);
        QTest::mousePress(graph, Qt::LeftButton, {}, from);
        QTest::mouseMove(graph, (from + to) / 2);
        QTest::mouseMove(graph, to);
        QTest::mouseRelease(graph, Qt::LeftButton, {}, to);
    }

    QToolButton* Side(int id) { return view_->findChild<QToolButton*>(QStringLiteral("ctl_%1").arg(id)); }
    QString Notice() { return view_->EditIndicators().NoticeText(); }
    void Activate() {
        QApplication::setActiveWindow(view_);
        ASSERT_TRUE(QTest::qWaitForWindowActive(view_));
    }

    void TearDown() override {
        ViewFixture::TearDown();
        ::setenv("XDG_CONFIG_HOME", previousConfig_.c_str(), 1);
    }

    QTemporaryDir config_;
    std::string previousConfig_;
    std::atomic<int> writes_{0};
};

TEST_F(EditSafetyTest, UndoAndRedoOfOneActionReachTheUnit) {
    struct Case {
        std::string what;
        std::function<void()> act;
        QString undo;
    };
    const std::vector<Case> cases = {
        {"a graph drag, start to release",
         [this] {
             DragBand(0, 4, 150, 7.5);
             // The panel copies the band to a linked channel when the graph reports: still the drag.
         },
         "Undo band 5"},
        {"a typed gain of a linked pair",
         [this] {
             {
                 ModelLock lock(ModelMutex());
                 LinkGroups().SetGroup(1, 0);
             }
             TypeInto(Panel().Band(7).gain, "6");
             ASSERT_EQ(Output(1).GetBand(7).GetGainCode(), 260);
         },
         "Undo band 8 gain"},
        {"a held Up key in a gain entry, repeating",
         [this] {
             NumEdit* entry = Panel().Band(3).gain;
             entry->setFocus();
             const auto send = [entry](QEvent::Type type, bool repeat) {
                 QKeyEvent key(type, Qt::Key_Up, Qt::NoModifier, QString(), repeat);
                 QApplication::sendEvent(entry, &key);
                 QApplication::processEvents();
             };
             send(QEvent::KeyPress, false);
             for (int i = 0; i < 4; ++i) {
                 send(QEvent::KeyRelease, true);
                 send(QEvent::KeyPress, true);
             }
             send(QEvent::KeyRelease, false);
         },
         "Undo band 4 gain"},
        {"an EQ reset",
         [this] {
             dialogs_.QueueAccept();
             QTest::mouseClick(view_->Button(kIdEqReset), Qt::LeftButton);
         },
         "Undo EQ reset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Drain());
        const ProgramState before = Now();
        c.act();
        ASSERT_TRUE(WaitFor([&] { return UndoText() == c.undo; })) << UndoText().toStdString();
        const ProgramState after = Now();
        ASSERT_NE(after, before);
        ASSERT_TRUE(Drain());
        EXPECT_TRUE(UnitHoldsTheProgram());

        Undo();
        EXPECT_EQ(Now(), before);
        EXPECT_EQ(RedoText(), "Redo" + c.undo.mid(4));
        ASSERT_TRUE(Drain());
        EXPECT_TRUE(UnitHoldsTheProgram());

        Redo();
        EXPECT_EQ(Now(), after);
        ASSERT_TRUE(Drain());
        EXPECT_TRUE(UnitHoldsTheProgram());
        Undo();
        RedoY();
        EXPECT_EQ(Now(), after);
    }
    // Four actions, one press each.
    EXPECT_EQ(Edits().History().UndoCount(), 4u);

    // The buttons over the graph do the same, their tips naming the action.
    const ProgramState reset = Now();
    EXPECT_EQ(Side(kIdUndoButton)->toolTip(), "Undo EQ reset (Ctrl+Z)");
    EXPECT_FALSE(Side(kIdRedoButton)->isEnabled());
    QTest::mouseClick(Side(kIdUndoButton), Qt::LeftButton);
    EXPECT_NE(Now(), reset);
    ASSERT_TRUE(Side(kIdRedoButton)->isEnabled());
    EXPECT_EQ(Side(kIdRedoButton)->toolTip(), "Redo EQ reset (Ctrl+Shift+Z, Ctrl+Y)");
    QTest::mouseClick(Side(kIdRedoButton), Qt::LeftButton);
    EXPECT_EQ(Now(), reset);
    ASSERT_TRUE(Drain());
    EXPECT_TRUE(UnitHoldsTheProgram());

    // The File menu names them, with their keys, in both languages.
    for (const auto& [language, undo, redo, picture] :
         {std::tuple{kLangEnglish, "Undo EQ reset", "Redo", "/edit_menu_en.png"},
          std::tuple{kLangChinese, "撤销EQ复位", "重做", "/edit_menu_zh.png"}}) {
        g_nLanguage.store(language);
        QStringList entries;
        PopupHook hook([&](QMenu& menu, const QPoint&) -> QAction* {
            for (const QAction* action : menu.actions()) {
                entries << action->text() + QLatin1Char('|') + action->shortcut().toString();
            }
            menu.grab().save(ScreensDir() + picture);
            return nullptr;
        });
        view_->Button(kIdFileMenu)->click();
        EXPECT_TRUE(entries.contains(QString::fromUtf8(undo) + "|Ctrl+Z")) << entries.join(',').toStdString();
        EXPECT_TRUE(entries.contains(QString::fromUtf8(redo) + "|Ctrl+Shift+Z"))
            << entries.join(',').toStdString();
    }
    g_nLanguage.store(kLangEnglish);
}

TEST_F(EditSafetyTest, AnABSwitchSendsOnlyTheDifferenceAndIsNoAction) {
    TypeInto(view_->Strips().Strip(4).gainEntry, "-12");
    ASSERT_TRUE(Drain());
    const ProgramState a = Now();
    EXPECT_TRUE(Side(kIdSwitchA)->isChecked());

    // B starts as a copy of A: the first switch sends nothing.
    int before = writes_;
    QTest::mouseClick(Side(kIdSwitchB), Qt::LeftButton);
    ASSERT_TRUE(Drain());
    EXPECT_EQ(writes_ - before, 0);
    EXPECT_TRUE(Side(kIdSwitchB)->isChecked());
    EXPECT_FALSE(Side(kIdSwitchA)->isChecked());
    EXPECT_EQ(UndoText(), "Undo") << "B has a history of its own";

    // B: two bands of output 2, one band of output 3.
    QTest::mouseClick(view_->Strips().Strip(2).header, Qt::LeftButton);
    TypeInto(Panel().Band(3).gain, "4");
    TypeInto(Panel().Band(9).gain, "-7");
    QTest::mouseClick(view_->Strips().Strip(3).header, Qt::LeftButton);
    TypeInto(Panel().Band(20).gain, "2.5");
    ASSERT_TRUE(WaitFor([&] { return UndoText() == "Undo band 21 gain"; })) << UndoText().toStdString();
    ASSERT_TRUE(Drain());
    const ProgramState b = Now();

    // Back to A: output 2 differs in two items and goes as one block, output 3 as one item.
    before = writes_;
    Key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(Now(), a);
    ASSERT_TRUE(Drain());
    EXPECT_EQ(writes_ - before, 2);
    EXPECT_TRUE(UnitHoldsTheProgram());
    EXPECT_TRUE(Side(kIdSwitchA)->isChecked());
    EXPECT_EQ(UndoText(), "Undo channel gain") << "A's history came back";

    before = writes_;
    QTest::mouseClick(Side(kIdSwitchB), Qt::LeftButton);
    EXPECT_EQ(Now(), b);
    ASSERT_TRUE(Drain());
    EXPECT_EQ(writes_ - before, 2);
    EXPECT_TRUE(UnitHoldsTheProgram());
    view_->grab().save(ScreensDir() + "/edit_ab_en.png");

    // The switch is never undone: undo works on B's own edits.
    Undo();
    EXPECT_EQ(Output(3).GetBand(20).GetGainCode(), 200);
    EXPECT_TRUE(Side(kIdSwitchB)->isChecked());

    // Copy A to B makes B hear as A, as an action of B.
    view_->Commands().Run(kCmdCopyAToB);
    EXPECT_EQ(Now(), a);
    EXPECT_EQ(UndoText(), "Undo copy A to B");
    ASSERT_TRUE(Drain());
    EXPECT_TRUE(UnitHoldsTheProgram());
}

TEST_F(EditSafetyTest, AtConnectEditsTheUnitHasNotReceivedAreSentOrDiscardedAsChosen) {
    QAbstractButton* connect = view_->Button(kIdConnect);
    const auto disconnectAndEdit = [&](const char* gain) {
        QTest::mouseClick(connect, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return !view_->IsConnected(); }));
        EXPECT_EQ(Notice(), "Offline: your edits are kept here and are not yet on a unit");
        view_->grab().save(ScreensDir() + "/edit_offline_en.png");
        // The notice lets clicks through to the graph's band handles beneath it.
        const auto* notice = view_->findChild<QLabel*>(QStringLiteral("ctl_%1").arg(kIdEditNotice));
        QWidget* under = view_->childAt(notice->geometry().center());
        EXPECT_TRUE(under == view_->Graph() || view_->Graph()->isAncestorOf(under));
        TypeInto(view_->Strips().Strip(3).gainEntry, gain);
    };
    const auto question = [&] {
        int asked = 0;
        for (const auto& shown : dialogs_.AllShown()) {
            asked += shown.kind == DialogHook::Kind::Choice &&
                     shown.text == "The program holds changes that the unit has not received.";
        }
        return asked;
    };

    // Without edits, a reconnect reads the unit as ever and asks nothing.
    QTest::mouseClick(connect, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !view_->IsConnected(); }));
    QTest::mouseClick(connect, Qt::LeftButton);
    ASSERT_TRUE(WaitOnline());
    EXPECT_EQ(question(), 0);
    EXPECT_EQ(Notice(), "");

    // Send this tuning: the unit takes the offline edit.
    disconnectAndEdit("-21");
    dialogs_.QueueChoice(0);
    QTest::mouseClick(connect, Qt::LeftButton);
    ASSERT_TRUE(WaitOnline());
    ASSERT_TRUE(Drain());
    EXPECT_EQ(question(), 1);
    EXPECT_EQ(Output(3).GetGainStep(), 39);
    EXPECT_EQ(Word(UnitOutput(3), OutBlock::kGain), 39);
    EXPECT_TRUE(UnitHoldsTheProgram());
    EXPECT_EQ(UndoText(), "Undo channel gain") << "the history stays";

    // Read the unit's tuning: the offline edit goes, and the history with it, as the notice says.
    disconnectAndEdit("-44");
    dialogs_.QueueChoice(1);
    QTest::mouseClick(connect, Qt::LeftButton);
    ASSERT_TRUE(WaitOnline());
    EXPECT_EQ(question(), 2);
    EXPECT_EQ(Output(3).GetGainStep(), 39);
    EXPECT_EQ(Word(UnitOutput(3), OutBlock::kGain), 39);
    EXPECT_EQ(UndoText(), "Undo");
    EXPECT_EQ(Notice(), "history cleared: settings read from the unit");

    // Save first, then send; dismissing the question instead keeps the unit and the edit apart.
    const QString file = config_.path() + "/kept.dsps";
    disconnectAndEdit("-50");
    dialogs_.QueueChoice(2);
    dialogs_.QueueFile(file);
    dialogs_.QueueChoice(-1);
    QTest::mouseClick(connect, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return question() == 4; }));
    ASSERT_TRUE(WaitFor([&] { return !view_->IsConnected(); }));
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(Output(3).GetGainStep(), 10);
    EXPECT_EQ(Word(UnitOutput(3), OutBlock::kGain), 39);
}

TEST_F(EditSafetyTest, UnsavedWorkIsOfferedForSavingBeforeItGoes) {
    const QString saved = config_.path() + "/mine.dsps";
    const QString other = config_.path() + "/other.dsps";
    ASSERT_EQ(doc_->SaveProgramFile(other.toStdString()), FileResult::Ok);
    const auto asked = [&] {
        return std::count_if(dialogs_.AllShown().begin(), dialogs_.AllShown().end(), [](const auto& s) {
            return s.kind == DialogHook::Kind::Choice &&
                   s.text == "The changes to this tuning are not saved.";
        });
    };

    // Nothing unsaved: another file opens without a word.
    dialogs_.QueueFile(other);
    EXPECT_TRUE(view_->Files().OpenTuningFile());
    EXPECT_EQ(asked(), 0);
    ASSERT_TRUE(Drain());
    Activate();  // the transfer window had it

    // Cancel keeps both the work and the window.
    TypeInto(view_->Strips().Strip(1).gainEntry, "-9");
    dialogs_.QueueChoice(2);
    QTest::mouseClick(view_->findChild<QAbstractButton*>(QStringLiteral("ctl_%1").arg(kIdClose)),
                      Qt::LeftButton);
    EXPECT_EQ(asked(), 1);
    EXPECT_TRUE(view_->isVisible());
    EXPECT_TRUE(view_->Session()->Link().WorkerAlive());

    // Discard before opening another file: the file's tuning replaces the work, as one action.
    dialogs_.QueueChoice(1);
    dialogs_.QueueFile(other);
    EXPECT_TRUE(view_->Files().OpenTuningFile());
    EXPECT_EQ(asked(), 2);
    EXPECT_EQ(Output(1).GetGainStep(), 60);
    EXPECT_EQ(UndoText(), "Undo file load");
    ASSERT_TRUE(Drain());
    Activate();

    // Save, then close: the file holds the work and the recent files list both files.
    TypeInto(view_->Strips().Strip(1).gainEntry, "-8");
    dialogs_.QueueChoice(0);
    dialogs_.QueueFile(saved);
    QTest::mouseClick(view_->findChild<QAbstractButton*>(QStringLiteral("ctl_%1").arg(kIdClose)),
                      Qt::LeftButton);
    EXPECT_EQ(asked(), 3);
    EXPECT_FALSE(view_->isVisible());
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_EQ(bytes.size(), 2808);
    EXPECT_EQ(bytes[static_cast<qsizetype>(CZT350Doc::kMarkerSize + OutputBlockOffset(1) + OutBlock::kGain)],
              52);
    EXPECT_EQ(RecentFiles().List(), (QStringList{saved, other}));
}

TEST_F(EditSafetyTest, RecentFilesOpenFromTheMenuAndAFileThatIsGoneLeavesTheList) {
    const QString kept = config_.path() + "/kept.dsps";
    const QString gone = config_.path() + "/gone.dsps";
    Output(2).SetGain(33);
    ASSERT_EQ(doc_->SaveProgramFile(kept.toStdString()), FileResult::Ok);
    ASSERT_EQ(doc_->SaveProgramFile(gone.toStdString()), FileResult::Ok);
    RecentFiles().Add(kept);
    RecentFiles().Add(gone);
    ASSERT_TRUE(QFile::remove(gone));
    Output(2).SetGain(60);
    Edits().MarkSaved();

    // Newest first: the file that is gone says so and leaves the list; nothing else changes.
    view_->Commands().Run(kCmdRecentFirst);
    EXPECT_EQ(dialogs_.Texts().back(), "error for file!");
    EXPECT_EQ(Output(2).GetGainStep(), 60);
    EXPECT_EQ(RecentFiles().List(), QStringList{kept});

    view_->Commands().Run(kCmdRecentFirst);
    EXPECT_EQ(Output(2).GetGainStep(), 33);
    EXPECT_EQ(UndoText(), "Undo file load");
    ASSERT_TRUE(Drain());
    EXPECT_EQ(Word(UnitOutput(2), OutBlock::kGain), 33);
}

}  // namespace
}  // namespace view_test
