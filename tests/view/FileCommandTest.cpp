// The file commands behind the sound-effect dialogs' file buttons: program and all-slots files in
// both directions, the names the save dialogs accept, what goes to the unit afterwards, and the
// messages of every failure in both languages.

#include "view/SlotTestSupport.h"

#include <QFileInfo>

#include "controls/XPButton.h"
#include "view/EditSession.h"
#include "view/SourceLoadDlg.h"
#include "view/SourceSaveDlg.h"

namespace view_test {
namespace {

// All gain checks run on output channel 2, which also names the out2.gain line in the range
// message.
constexpr int kChannel = 2;

class FileCommandTest : public DialogFixture {
protected:
    // Slot 3 on the simulated unit gets the name Club Bass. The all-slots file must later contain
    // it, which shows the slots were read back.
    void PrepareUnit(SimulatedUnit& unit) override { SetUnitSlotName(unit, 3, "Club Bass"); }

    // answer: to a question the open asks after the file dialog, if any.
    void OpenFile(const QString& path, std::optional<bool> answer = std::nullopt) {
        // The load dialog is built on the live view and commands, shown, and its file button
        // clicked. The path and any answer are queued before the click, because the dialogs come
        // up during it.
        SourceLoadDlg load(*view_, Commands());
        load.show();
        // What the tests set directly is their starting point, not unsaved work: the question
        // before unsaved work goes has tests of its own.
        view_->Edits().MarkSaved();
        dialogs_.QueueFile(path);
        if (answer) {
            *answer ? dialogs_.QueueAccept() : dialogs_.QueueReject();
        }
        QTest::mouseClick(load.FileButton(), Qt::LeftButton);
    }
    // Choosing the all-slots option first makes the same file button save every slot instead of
    // the current program.
    void SaveFile(const QString& path, bool allSlots) {
        SourceSaveDlg save(*view_, Commands());
        save.show();
        if (allSlots) {
            QTest::mouseClick(save.AllSlotsOption(), Qt::LeftButton);
        }
        dialogs_.QueueFile(path);
        QTest::mouseClick(save.FileButton(), Qt::LeftButton);
    }
    // Copies the live device image under the model lock, so tests can compare it byte for byte
    // before and after a failed open.
    static std::vector<std::uint8_t> LiveImage() {
        ModelLock lock(ModelMutex());
        const auto live = TheDeviceImage().Live();
        return {live.begin(), live.end()};
    }
    // Sets channel 2's gain, calls WriteAll on the document data, then saves a program file
    // directly without any dialog.
    QString WriteProgramFile(const QString& name, int gain) {
        Output(kChannel).SetGain(static_cast<std::int16_t>(gain));
        doc_->GetData().WriteAll();
        const QString path = Path(name);
        EXPECT_EQ(doc_->SaveProgramFile(path.toStdString()), FileResult::Ok);
        return path;
    }
};

// A name without an extension gets .dsps added, and a name already ending in .dsps is not given a
// second one.
TEST_F(FileCommandTest, ProgramFileSavedUnderANewNameThenOverItselfThenOpenedAndSent) {
    Output(kChannel).SetGain(11);
    SaveFile(Path("live"), false);
    ASSERT_TRUE(QFileInfo::exists(Path("live.dsps")));
    EXPECT_EQ(FileTitle()->Text(), "live");
    ASSERT_EQ(dialogs_.AllShown().size(), 1U);
    EXPECT_EQ(dialogs_.AllShown()[0].kind, DialogHook::Kind::SaveFile);
    EXPECT_EQ(dialogs_.AllShown()[0].filter, "*.dsps (*.dsps)");

    Output(kChannel).SetGain(12);
    SaveFile(Path("live.dsps"), false);
    EXPECT_FALSE(QFileInfo::exists(Path("live.dsps.dsps")));
    // The bytes of the second save are kept to show that opening leaves the file untouched.
    const QByteArray saved = ReadBytes(Path("live.dsps"));

    // Gain 4 is sent and the title cleared first. The open can then be seen to restore 12 in the
    // model, the strip, the unit and the title.
    Output(kChannel).SetGain(4);
    ASSERT_TRUE(Drain());
    FileTitle()->SetText({});
    OpenFile(Path("live.dsps"));
    EXPECT_EQ(dialogs_.AllShown().back().kind, DialogHook::Kind::OpenFile);
    // The open dialog accepts both the program and the all-slots extensions.
    EXPECT_EQ(dialogs_.AllShown().back().filter, "*.dsps;*.dspa (*.dsps *.dspa)");
    EXPECT_EQ(Output(kChannel).GetGainStep(), 12);
    EXPECT_EQ(view_->Strips().Strip(kChannel).gainSpin->GetValue(), 12);
    EXPECT_EQ(FileTitle()->Text(), "live");
    ASSERT_TRUE(Drain());
    EXPECT_EQ(Word(UnitOutput(kChannel), OutBlock::kGain), 12);
    EXPECT_EQ(ReadBytes(Path("live.dsps")), saved);  // opening writes nothing
}

// TUNE.DSPS does not match the lower-case extensions. The open loads nothing, shows nothing after
// the chooser and leaves the title empty.
TEST_F(FileCommandTest, UpperCaseExtensionDoesNothing) {
    const QString path = WriteProgramFile("TUNE.DSPS", 21);
    Output(kChannel).SetGain(5);
    dialogs_.Clear();
    OpenFile(path);
    EXPECT_EQ(Output(kChannel).GetGainStep(), 5);
    EXPECT_EQ(dialogs_.AllShown().size(), 1U);  // the open dialog only
    EXPECT_TRUE(FileTitle()->Text().isEmpty());
}

// Offline, the program still loads into the model and the view, and only then is unable to connect
// shown as the second dialog.
TEST_F(FileCommandTest, OpeningAProgramOfflineLoadsAndShowsItThenReportsTheConnectionFailure) {
    const QString path = WriteProgramFile("evening drive tune.dsps", 21);
    Output(kChannel).SetGain(5);
    Disconnect();
    dialogs_.Clear();
    dialogs_.QueueFile(path);
    view_->Edits().MarkSaved();
    SourceLoadDlg load(*view_, Commands());
    load.show();
    QTest::mouseClick(load.FileButton(), Qt::LeftButton);
    ASSERT_EQ(dialogs_.AllShown().size(), 2U);
    EXPECT_EQ(dialogs_.Texts().back(), "unable to connect");
    EXPECT_EQ(Output(kChannel).GetGainStep(), 21);
    // The title shows the first 13 characters of the name.
    EXPECT_EQ(FileTitle()->Text(), "evening drive");
    EXPECT_EQ(view_->Strips().Strip(kChannel).gainSpin->GetValue(), 21);
}

// Offline, asking for all slots shows one information dialog and no file chooser, and no file is
// written.
TEST_F(FileCommandTest, AllSlotsWhileOfflineIsRefusedBeforeAnyFileDialog) {
    Disconnect();
    dialogs_.Clear();
    SaveFile(Path("all"), true);
    ASSERT_EQ(dialogs_.AllShown().size(), 1U);
    EXPECT_EQ(dialogs_.AllShown()[0].kind, DialogHook::Kind::Information);
    EXPECT_EQ(dialogs_.AllShown()[0].text, "unable to connect");
    EXPECT_FALSE(QFileInfo::exists(Path("all.dspa")));
}

// The file appears only after each of slots 1 to 6 has been read once, both its music block and
// output channel 7.
TEST_F(FileCommandTest, AllSlotsFileIsWrittenAfterTheSixSlotsAreReadBackAndLoadsBackIntoEverySlot) {
    SaveFile(Path("car"), true);
    EXPECT_FALSE(QFileInfo::exists(Path("car.dspa")));  // not before the slots have arrived
    ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(Path("car.dspa")); }));
    for (int slot = 1; slot <= 6; ++slot) {
        EXPECT_EQ(SlotFrames(*unit_, kClassRead, slot, kBlockMusic, kMusicChannel), 1) << slot;
        EXPECT_EQ(SlotFrames(*unit_, kClassRead, slot, kBlockOutput, 7), 1) << slot;
    }
    // Club Bass is the name set on slot 3 of the unit, so finding it shows the file holds
    // read-back data.
    EXPECT_TRUE(ReadBytes(Path("car.dspa")).contains("Club Bass"));
    EXPECT_EQ(FileTitle()->Text(), "car");
    ASSERT_TRUE(WaitOnline());

    // Loading it back sends every slot and limits the input source to 3.
    {
        ModelLock lock(ModelMutex());
        // Source 5 is set first so the limit can be seen acting.
        TheDeviceImage().System().master[SystemArea::kMasterSource] = 5;
    }
    FileTitle()->SetText({});
    OpenFile(Path("car.dspa"));
    EXPECT_EQ(FileTitle()->Text(), "car");
    {
        ModelLock lock(ModelMutex());
        EXPECT_LE(TheDeviceImage().System().master[SystemArea::kMasterSource], 3);
    }
    ASSERT_TRUE(Drain());
    // Each slot gets its name and its output channel 7 block written once.
    for (int slot = 1; slot <= 6; ++slot) {
        EXPECT_EQ(SlotFrames(*unit_, kClassWrite, slot, kBlockSystem, kSysSlotName), 1) << slot;
        EXPECT_EQ(SlotFrames(*unit_, kClassWrite, slot, kBlockOutput, 7), 1) << slot;
    }
}

// Four damaged files are tried: a program 7 bytes short, one with byte 3 of its marker changed, an
// all-slots file cut in half, and an empty one.
TEST_F(FileCommandTest, DamagedFilesChangeNothingAndSaySoInBothLanguages) {
    const QString program = WriteProgramFile("good.dsps", 21);
    ASSERT_EQ(doc_->SaveAllPresetsFile(Path("good.dspa").toStdString()), FileResult::Ok);
    const QByteArray programBytes = ReadBytes(program);
    const QByteArray allBytes = ReadBytes(Path("good.dspa"));
    QByteArray wrongMarker = programBytes;
    wrongMarker[3] = 'X';
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* english;
        const char* chinese;
    };
    const Case cases[] = {
        {"short.dsps", programBytes.left(programBytes.size() - 7), "error for file!", "文件错误!"},
        {"marker.dsps", wrongMarker, "error for file!", "文件错误!"},
        {"short.dspa", allBytes.left(allBytes.size() / 2), "Read all MusicFile Error", "读所有音乐文件错误!"},
        {"empty.dspa", QByteArray(), "Read all MusicFile Error", "读所有音乐文件错误!"},
    };
    Output(kChannel).SetGain(5);
    ASSERT_TRUE(Drain());
    const std::vector<std::uint8_t> before = LiveImage();
    // Each case runs in both languages. The last message must be the one for the file kind, the
    // live image and gain 5 must be unchanged, and the title must stay empty.
    for (const int language : {kLangEnglish, kLangChinese}) {
        g_nLanguage.store(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ASSERT_TRUE(WriteBytes(Path(c.name), c.bytes));
            dialogs_.Clear();
            OpenFile(Path(c.name));
            EXPECT_EQ(dialogs_.Texts().back(),
                      QString::fromUtf8(language == kLangChinese ? c.chinese : c.english));
            EXPECT_EQ(LiveImage(), before);
            EXPECT_EQ(Output(kChannel).GetGainStep(), 5);
            EXPECT_TRUE(FileTitle()->Text().isEmpty());
        }
    }
    ASSERT_TRUE(Drain());
    // No output block was written for slot 0, so nothing reached the unit.
    EXPECT_EQ(SlotFrames(*unit_, kClassWrite, 0, kBlockOutput, 7), 0);

    // A longer file is read as the unit's program reads it: by its leading bytes.
    ASSERT_TRUE(WriteBytes(Path("long.dsps"), programBytes + QByteArray(3, 'x')));
    dialogs_.Clear();
    OpenFile(Path("long.dsps"));
    for (const QString& shown : dialogs_.Texts()) {
        EXPECT_TRUE(shown.isEmpty()) << shown.toStdString();  // the file chooser only
    }
    EXPECT_EQ(Output(kChannel).GetGainStep(), 21);
    EXPECT_FALSE(FileTitle()->Text().isEmpty());
}

TEST_F(FileCommandTest, AFileWithValuesTheUnitCannotHoldIsSentOnlyWhenTheUserSaysSo) {
    // The gain at channel 2's offset in the file, after the marker, is set to step 70. With 0 dB
    // at 60, that is above the unit's -60..0 dB range.
    QByteArray bytes = ReadBytes(WriteProgramFile("odd.dsps", 21));
    const int gainAt =
        static_cast<int>(CZT350Doc::kMarkerSize + OutputBlockOffset(kChannel) + OutBlock::kGain);
    bytes[gainAt] = 70;  // +10 dB
    bytes[gainAt + 1] = 0;
    ASSERT_TRUE(WriteBytes(Path("odd.dsps"), bytes));
    Output(kChannel).SetGain(5);
    ASSERT_TRUE(Drain());
    const std::vector<std::uint8_t> before = LiveImage();
    // The current count of output writes is kept so the later checks count only new sends.
    const int sentBefore = SlotFrames(*unit_, kClassWrite, 0, kBlockOutput, 7);

    struct Case {
        int language;
        QString line;
        QString question;
    };
    const Case cases[] = {
        {kLangEnglish, "out2.gain is 10 dB (the unit holds -60..0 dB)", "Send the file to the unit anyway?"},
        {kLangChinese, "out2.gain 为 10 dB（设备范围：-60..0 dB）", "仍要把文件发送到设备吗？"},
    };
    // Declining the question in either language leaves the model, gain 5 and the title as they
    // were. The second dialog is an OK/Cancel holding the range line and ending with the question.
    for (const Case& c : cases) {
        g_nLanguage.store(c.language);
        dialogs_.Clear();
        OpenFile(Path("odd.dsps"), false);
        ASSERT_EQ(dialogs_.AllShown().size(), 2U);
        EXPECT_EQ(dialogs_.AllShown()[1].kind, DialogHook::Kind::OkCancel);
        EXPECT_TRUE(dialogs_.Texts()[1].contains(c.line)) << dialogs_.Texts()[1].toStdString();
        EXPECT_TRUE(dialogs_.Texts()[1].endsWith(c.question));
        EXPECT_EQ(LiveImage(), before);
        EXPECT_EQ(Output(kChannel).GetGainStep(), 5);
        EXPECT_TRUE(FileTitle()->Text().isEmpty());
    }
    ASSERT_TRUE(Drain());
    EXPECT_EQ(SlotFrames(*unit_, kClassWrite, 0, kBlockOutput, 7), sentBefore);

    g_nLanguage.store(kLangEnglish);
    // Accepting loads step 70 and sends exactly one more output block.
    OpenFile(Path("odd.dsps"), true);
    EXPECT_EQ(Output(kChannel).GetGainStep(), 70);
    ASSERT_TRUE(Drain());
    EXPECT_EQ(SlotFrames(*unit_, kClassWrite, 0, kBlockOutput, 7), sentBefore + 1);
}

// A path inside a missing folder cannot be written. The program save reports at once, but the
// all-slots save reports only after its read-back, hence the wait. The unit is back online before
// the next language.
TEST_F(FileCommandTest, FilesThatCannotBeWrittenAreReportedInBothLanguages) {
    const QString missingFolder = Path("no such folder/x");
    for (const int language : {kLangEnglish, kLangChinese}) {
        g_nLanguage.store(language);
        dialogs_.Clear();
        SaveFile(missingFolder, false);
        EXPECT_EQ(dialogs_.Texts().back(),
                  language == kLangChinese ? "保存音乐文件错误!" : "Save MusicFile Error!");
        dialogs_.Clear();
        SaveFile(missingFolder, true);
        ASSERT_TRUE(WaitFor([&] { return dialogs_.AllShown().size() > 1; }));
        EXPECT_EQ(dialogs_.Texts().back(), language == kLangChinese ? "保存文件错误!" : "save File Error!");
        ASSERT_TRUE(WaitOnline());
    }
    EXPECT_TRUE(FileTitle()->Text().isEmpty());
}

}  // namespace
}  // namespace view_test
