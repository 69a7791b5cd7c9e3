// Slot and file transfers through the real session and link against the simulated unit.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "link/LinkTestSupport.h"
#include "link/SessionTestSupport.h"
#include "model/BlockLayout.h"
#include "model/KTV_Data.h"
#include "model/TuningFileCheck.h"

using namespace session_test;
namespace fs = std::filesystem;

namespace {

Bytes LiveBytes(std::size_t offset, std::size_t size) {
    ModelLock lock(ModelMutex());
    const auto live = TheDeviceImage().Live().subspan(offset, size);
    return Bytes(live.begin(), live.end());
}

Bytes StoreBytes(int slot, std::size_t offset, std::size_t size) {
    ModelLock lock(ModelMutex());
    const auto image = TheDeviceImage().Store(slot).subspan(offset, size);
    return Bytes(image.begin(), image.end());
}

Bytes Text(std::string_view text, std::size_t size) {
    Bytes bytes(size, 0);
    std::copy(text.begin(), text.end(), bytes.begin());
    return bytes;
}

// A frame as the unit received it, reduced to what the tests compare.
struct Sent {
    int commandClass;
    int slot;
    int blockType;
    int code;
    int item;
    bool operator==(const Sent&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Sent& s) {
        return out << "{" << s.commandClass << "," << s.slot << "," << s.blockType << "," << s.code << ","
                   << s.item << "}";
    }
};

class SlotTransfersTest : public ::testing::Test, public SimulatedSession {
protected:
    void SetUp() override {
        session.OnConnectButton();
        ASSERT_TRUE(rig.PumpUntilOnline());
        framesBefore = unit->Frames().size();
        transfers = &session.Transfers();
    }

    // Waits for the transfer and for everything queued behind it.
    void Finish() {
        ASSERT_TRUE(rig.PumpUntil([&] { return !session.Busy(); }));
        ASSERT_TRUE(rig.Drain());
    }

    // The frames since the test began, without status polls and the drain's marker.
    std::vector<Sent> SentSinceStart() {
        std::vector<Sent> sent;
        const auto frames = unit->Frames();
        for (std::size_t i = framesBefore; i < frames.size(); ++i) {
            const auto& f = frames[i];
            if (!(f[4] == kClassRead && f[7] == kBlockSystem && f[8] == kSysStatusPoll)) {
                sent.push_back({f[4], f[6], f[7], f[8], f[9]});
            }
        }
        return sent;
    }

    int MasterOnInUnit() {
        int on = -1;
        unit->WithMemory([&](UnitMemory& m) { on = m.SystemBlock(kSysMaster)[SystemArea::kMasterOn]; });
        return on;
    }

    std::size_t framesBefore = 0;
    SlotTransfers* transfers = nullptr;
    link_test::TempDir dir;
};

const Sent kMute{kClassWrite, 0, kBlockSystem, kSysMaster, 0};

}  // namespace

TEST_F(SlotTransfersTest, SavingUnderANineteenCharacterNameStoresFifteenAndSendsNameAndEightBlocks) {
    frontEnd.slotName = "ABCDEFGHIJKLMNOPQRS";
    ASSERT_TRUE(transfers->SaveToSlot(2, false));
    Finish();

    EXPECT_EQ(frontEnd.namePrompts, (std::vector<std::pair<int, std::string>>{{2, "Rock"}}));
    EXPECT_EQ(StoreBytes(2, 0, 16), Text("ABCDEFGHIJKLMNO", 16));
    EXPECT_EQ(LiveBytes(0, 16), Text("ABCDEFGHIJKLMNO", 16));
    EXPECT_EQ(frontEnd.labels, (std::vector<std::pair<int, std::string>>{{2, "ABCDEFGHIJKLMNO"}}));
    EXPECT_EQ(frontEnd.programNameShows, 1);

    std::vector<Sent> expected = {kMute, {kClassWrite, 2, kBlockSystem, kSysSlotName, 0}};
    for (int c = 0; c < kImageOutputs; ++c) {
        expected.push_back({kClassWrite, 2, kBlockOutput, c, 0});
    }
    expected.push_back(kMute);
    EXPECT_EQ(SentSinceStart(), expected);
    EXPECT_EQ(frontEnd.viewRanges.back(), 8);
    EXPECT_EQ(frontEnd.busyModes.back(), BusyMode::kMainFrame);

    // The unit holds the name and the live program in slot 2, and sounds again.
    EXPECT_EQ(UnitBytes(2, 0, 16), Text("ABCDEFGHIJKLMNO", 16));
    for (int c = 0; c < kImageOutputs; ++c) {
        EXPECT_EQ(UnitBytes(2, OutputBlockOffset(c), kOutputBlockSentSize),
                  LiveBytes(OutputBlockOffset(c), kOutputBlockSentSize));
    }
    EXPECT_EQ(MasterOnInUnit(), 1);
}

TEST_F(SlotTransfersTest, ChineseNamesTravelInTheUnitsCharacterSet) {
    // Six Chinese characters take twelve of the fifteen bytes: stored whole, in GBK.
    const Bytes night = {0xD2, 0xB9, 0xBC, 0xE4, 0xBC, 0xDD, 0xCA, 0xBB, 0xC4, 0xA3, 0xCA, 0xBD, 0, 0, 0, 0};
    frontEnd.slotName = "夜间驾驶模式";
    ASSERT_TRUE(transfers->SaveToSlot(2, false));
    Finish();
    EXPECT_EQ(StoreBytes(2, 0, 16), night);
    EXPECT_EQ(UnitBytes(2, 0, 16), night);
    EXPECT_EQ(frontEnd.labels, (std::vector<std::pair<int, std::string>>{{2, "夜间驾驶模式"}}));
    EXPECT_EQ(transfers->SlotLabel(2), "夜间驾驶模式");

    // What the unit cannot show is refused, and nothing goes to the unit.
    const std::size_t sent = SentSinceStart().size();
    for (const char* refused : {"Bass \xF0\x9F\x94\x8A", "A\tB"}) {
        frontEnd.slotName = refused;
        EXPECT_FALSE(transfers->SaveToSlot(3, false)) << refused;
    }
    EXPECT_EQ(StoreBytes(3, 0, 5), Text("Jazz", 5));
    ASSERT_TRUE(rig.Drain());
    EXPECT_EQ(SentSinceStart().size(), sent);

    // Names the unit holds in GBK arrive as text. Seven characters fill fourteen bytes, but the
    // unit reports only the first thirteen: the seventh character is lost, not shown half.
    unit->WithMemory([](UnitMemory& memory) {
        const std::string seven =
            "\xD2\xBB\xB6\xFE\xC8\xFD\xCB\xC4\xCE\xE5\xC1\xF9\xC6\xDF";  // 一二三四五六七
        std::fill_n(memory.Image(4)->begin(), 16, std::uint8_t{0});
        std::copy(seven.begin(), seven.end(), memory.Image(4)->begin());
    });
    session.OnConnectButton();
    session.OnConnectButton();
    ASSERT_TRUE(rig.PumpUntilOnline());
    EXPECT_EQ(transfers->SlotLabel(4), "一二三四五六");
    EXPECT_EQ(transfers->SlotLabel(2), "夜间驾驶模式");
}

TEST_F(SlotTransfersTest, BlankOrCancelledNamesChangeNothing) {
    for (const std::optional<std::string>& name :
         {std::optional<std::string>("   "), std::optional<std::string>()}) {
        frontEnd.shown.clear();
        frontEnd.slotName = name;
        EXPECT_FALSE(transfers->SaveToSlot(3, false));
        EXPECT_EQ(frontEnd.shown,
                  name ? std::vector{SessionText::kNameAllSpaces} : std::vector<SessionText>{});
    }
    EXPECT_EQ(StoreBytes(3, 0, 5), Text("Jazz", 5));
    EXPECT_TRUE(frontEnd.labels.empty());
    EXPECT_EQ(session.QueuedCount() <= 1, true);  // at most the worker's own status poll
    ASSERT_TRUE(rig.Drain());
    EXPECT_TRUE(SentSinceStart().empty());
}

TEST_F(SlotTransfersTest, DeleteClearsTheNameOnlineAndChangesNothingOffline) {
    frontEnd.answerYes = false;
    EXPECT_FALSE(transfers->DeleteSlot(4));  // Cancel
    frontEnd.answerYes = true;
    ASSERT_TRUE(transfers->DeleteSlot(4));
    ASSERT_TRUE(rig.Drain());
    EXPECT_EQ(StoreBytes(4, 0, 16), Bytes(16, 0));
    EXPECT_EQ(UnitBytes(4, 0, 16), Bytes(16, 0));
    EXPECT_EQ(frontEnd.labels, (std::vector<std::pair<int, std::string>>{{4, "Source4"}}));
    EXPECT_EQ(frontEnd.asked.size(), 2u);

    session.OnConnectButton();  // offline from here on
    const int queued = session.QueuedCount();
    const Bytes before = StoreBytes(5, 0, 16);
    EXPECT_FALSE(transfers->DeleteSlot(5));
    EXPECT_EQ(StoreBytes(5, 0, 16), before);
    EXPECT_EQ(frontEnd.labels.size(), 1u);
    EXPECT_EQ(session.QueuedCount(), queued);
}

TEST_F(SlotTransfersTest, RecallBringsTheSlotIntoTheLiveSettingsMutedAround) {
    unit->WithMemory([](UnitMemory& m) {
        for (int c = 0; c < kImageOutputs; ++c) {
            PutWord(*m.Image(3), OutputBlockOffset(c) + OutBlock::kGain, 20 + c);
        }
    });
    transfers->RecallSlot(3, false);
    EXPECT_EQ(g_nOnline.load(), 0);
    ASSERT_TRUE(rig.PumpUntilOnline());
    Finish();
    for (int c = 0; c < kImageOutputs; ++c) {
        EXPECT_EQ(rig.doc.GetData().GetOutput(c).GetGain(), 20 + c);
        EXPECT_EQ(UnitBytes(0, OutputBlockOffset(c), kOutputBlockSentSize),
                  UnitBytes(3, OutputBlockOffset(c), kOutputBlockSentSize));
    }
    std::vector<Sent> expected = {kMute};
    for (int c = 0; c < kImageOutputs; ++c) {
        expected.push_back({kClassRead, 3, kBlockOutput, c, 0});  // unmarked: into the live image
    }
    expected.push_back(kMute);
    EXPECT_EQ(SentSinceStart(), expected);
    EXPECT_EQ(MasterOnInUnit(), 1);

    // Quiet recalls do without the bracket.
    const std::size_t count = SentSinceStart().size();
    transfers->RecallSlot(5, true);
    ASSERT_TRUE(rig.PumpUntilOnline());
    Finish();
    const auto sent = SentSinceStart();
    ASSERT_EQ(sent.size(), count + 8);
    EXPECT_EQ(sent[count], (Sent{kClassRead, 5, kBlockOutput, 0, 0}));
}

TEST_F(SlotTransfersTest, AllSlotsFileLoadSendsEverythingWithTheOutputsMutedThenRestored) {
    // A file whose slots differ from the unit's: its tuning in every slot, as reading the slots
    // back would bring it, with names and gains of their own.
    const fs::path file = dir.File("set.dspa");
    {
        ModelLock lock(ModelMutex());
        for (int slot = 1; slot <= 6; ++slot) {
            std::copy(TheDeviceImage().Live().begin(), TheDeviceImage().Live().end(),
                      TheDeviceImage().Store(slot).begin());
            PaddedTextCopy(TheDeviceImage().Store(slot).first(16), "File" + std::to_string(slot));
            PutWord(TheDeviceImage().Store(slot), OutputBlockOffset(1) + OutBlock::kGain, 10 + slot);
        }
    }
    ASSERT_EQ(rig.doc.SaveAllPresetsFile(file), FileResult::Ok);
    frontEnd.chosenFile = file.string();
    EXPECT_EQ(transfers->OpenTuningFile(), SlotTransfers::FileOutcome::kDone);
    Finish();

    const auto sent = SentSinceStart();
    ASSERT_EQ(sent.size(), 8u + 9u + 1u + 6u * 10u + 8u);
    for (int c = 0; c < kImageOutputs; ++c) {
        EXPECT_EQ(sent[static_cast<std::size_t>(c)],
                  (Sent{kClassWrite, 0, kBlockOutput, c, OutBlock::kBasicItem}));
        EXPECT_EQ(sent[sent.size() - 8 + static_cast<std::size_t>(c)],
                  (Sent{kClassWrite, 0, kBlockOutput, c, OutBlock::kBasicItem}));
    }
    EXPECT_EQ(sent[8], (Sent{kClassWrite, 0, kBlockMusic, kMusicChannel, 0}));
    EXPECT_EQ(sent[17], (Sent{kClassWrite, 0, kBlockSystem, kSysPanelSettings, 0}));
    EXPECT_EQ(sent[18], (Sent{kClassWrite, 1, kBlockSystem, kSysSlotName, 0}));
    EXPECT_EQ(frontEnd.viewRanges.back(), 9 + 6 * 9);
    for (int slot = 1; slot <= 6; ++slot) {
        EXPECT_EQ(UnitBytes(slot, 0, 16), Text("File" + std::to_string(slot), 16));
        EXPECT_EQ(GetWord(UnitBytes(slot, OutputBlockOffset(1) + OutBlock::kGain, 2), 0), 10 + slot);
    }
    // Every output sounds again, in the unit and in the image.
    for (int c = 0; c < kImageOutputs; ++c) {
        EXPECT_EQ(UnitBytes(0, OutputBlockOffset(c) + OutBlock::kOn, 1), Bytes{1});
        EXPECT_EQ(LiveBytes(OutputBlockOffset(c) + OutBlock::kOn, 1), Bytes{1});
    }
    EXPECT_EQ(frontEnd.titles.back(), "set");
}

TEST_F(SlotTransfersTest, ProgramFilesOpenOnlyByTheirExactExtensionAndOnlyGoodOnesAreSent) {
    const fs::path good = dir.File("tune.dsps");
    ASSERT_EQ(rig.doc.SaveProgramFile(good), FileResult::Ok);
    // In a folder of its own: where the file system ignores case, the two names are one file.
    fs::create_directory(dir.File("upper"));
    const fs::path upper = fs::path(dir.File("upper")) / "TUNE.DSPS";
    fs::copy_file(good, upper);
    // Cut in the middle: the whole file is checked before anything is taken from it.
    const fs::path damaged = dir.File("cut.dsps");
    {
        std::ifstream in(good, std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        bytes.erase(1000, 100);
        std::ofstream(damaged, std::ios::binary) << bytes;
    }
    const fs::path missing = dir.File("none.dsps");

    struct Case {
        fs::path file;
        SlotTransfers::FileOutcome outcome;
        std::vector<SessionText> shown;
    };
    const Case cases[] = {
        {upper, SlotTransfers::FileOutcome::kIgnored, {}},
        {damaged, SlotTransfers::FileOutcome::kFailed, {SessionText::kFileError}},
        {missing, SlotTransfers::FileOutcome::kFailed, {SessionText::kFileError}},
        {dir.File("none.dspa"), SlotTransfers::FileOutcome::kFailed, {SessionText::kReadAllFileError}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        frontEnd.shown.clear();
        frontEnd.chosenFile = c.file.string();
        EXPECT_EQ(transfers->OpenTuningFile(), c.outcome);
        EXPECT_EQ(frontEnd.shown, c.shown);
    }
    frontEnd.chosenFile.reset();
    EXPECT_EQ(transfers->OpenTuningFile(), SlotTransfers::FileOutcome::kCancelled);
    ASSERT_TRUE(rig.Drain());
    EXPECT_TRUE(SentSinceStart().empty());
    EXPECT_TRUE(frontEnd.titles.empty());

    frontEnd.chosenFile = good.string();
    EXPECT_EQ(transfers->OpenTuningFile(), SlotTransfers::FileOutcome::kDone);
    Finish();
    const auto sent = SentSinceStart();
    ASSERT_EQ(sent.size(), 11u);
    EXPECT_EQ(sent[1], (Sent{kClassWrite, 0, kBlockSystem, kSysSlotName, 0}));
    EXPECT_EQ(frontEnd.titles, std::vector<std::string>{"tune"});
}

TEST_F(SlotTransfersTest, ProgramFileOpenedOfflineIsLoadedAndShownThenTheFailureNotice) {
    const fs::path file = dir.File("a-rather-long-title.dsps");
    rig.doc.GetData().GetOutput(2).SetGain(17);
    ASSERT_EQ(rig.doc.SaveProgramFile(file), FileResult::Ok);
    rig.doc.GetData().GetOutput(2).SetGain(60);
    session.OnConnectButton();
    const int queued = session.QueuedCount();  // a disconnect leaves the queue as it was
    frontEnd.shown.clear();
    frontEnd.chosenFile = file.string();
    EXPECT_EQ(transfers->OpenTuningFile(), SlotTransfers::FileOutcome::kDone);
    EXPECT_EQ(rig.doc.GetData().GetOutput(2).GetGain(), 17);
    EXPECT_EQ(frontEnd.shown, std::vector{SessionText::kUnableToConnect});
    EXPECT_EQ(frontEnd.titles, std::vector<std::string>{"a-rather-long"});  // 13 characters
    EXPECT_EQ(session.QueuedCount(), queued);
}

TEST_F(SlotTransfersTest, ProgramFileNamesGetTheirExtensionOnce) {
    for (const auto& [chosen, written] : std::vector<std::pair<std::string, std::string>>{
             {"live", "live.dsps"}, {"live.dsps", "live.dsps"}, {"live.DSPS", "live.DSPS.dsps"}}) {
        frontEnd.chosenFile = dir.File(chosen);
        EXPECT_EQ(transfers->SaveProgramFile(), SlotTransfers::FileOutcome::kDone);
        EXPECT_TRUE(fs::exists(dir.File(written))) << written;
    }
    // Where the file system ignores case (Windows), that name is the one written last.
    const bool caseBlind = fs::exists(dir.File("LIVE.DSPS")) && fs::exists(dir.File("live.dsps"));
    if (!caseBlind) {
        EXPECT_FALSE(fs::exists(dir.File("live.dsps.dsps")));
    }
    frontEnd.chosenFile = dir.File("no-such-folder/live");
    EXPECT_EQ(transfers->SaveProgramFile(), SlotTransfers::FileOutcome::kFailed);
    EXPECT_EQ(frontEnd.shown, std::vector{SessionText::kSaveProgramFileError});
}

TEST_F(SlotTransfersTest, AllSlotsSaveReadsTheSixSlotsMutedAroundThenWritesTheFile) {
    frontEnd.chosenFile = dir.File("backup");
    EXPECT_EQ(transfers->SaveAllSlotsFile(), SlotTransfers::FileOutcome::kStarted);
    ASSERT_TRUE(rig.PumpUntil([&] { return transfers->LastAllSlotsWrite().has_value(); }));
    EXPECT_EQ(*transfers->LastAllSlotsWrite(), SlotTransfers::FileOutcome::kDone);
    Finish();

    const auto sent = SentSinceStart();
    ASSERT_EQ(sent.size(), 2u + 6u * 9u);
    EXPECT_EQ(sent.front(), kMute);
    EXPECT_EQ(sent[1], (Sent{kClassRead, 1, kBlockMusic, kMusicChannel, kStoredSlotMarker}));
    EXPECT_EQ(sent[sent.size() - 2], (Sent{kClassRead, 6, kBlockOutput, 7, kStoredSlotMarker}));
    EXPECT_EQ(sent.back(), kMute);
    EXPECT_EQ(MasterOnInUnit(), 1);

    CZT350Doc check;
    ASSERT_EQ(check.LoadAllPresetsFile(dir.File("backup.dspa")), FileResult::Ok);
    // What the unit gave out is in its own ranges.
    Bytes saved;
    ASSERT_EQ(ReadLeadingBytes(dir.File("backup.dspa"), CZT350Doc::kAllPresetsFileSize, saved),
              FileResult::Ok);
    for (const OutOfRangeField& field : TuningFileCheck::File(saved, true)) {
        ADD_FAILURE() << field.Describe();
    }
    for (int slot = 1; slot <= 6; ++slot) {
        EXPECT_EQ(StoreBytes(slot, OutputBlockOffset(3), kOutputBlockSentSize),
                  UnitBytes(slot, OutputBlockOffset(3), kOutputBlockSentSize));
    }
    EXPECT_EQ(frontEnd.titles.back(), "backup");

    // A place no file can be written is found before the unit is touched.
    const std::size_t count = SentSinceStart().size();
    for (const std::string& place : {std::string("/proc/backup"), dir.File("no-such-folder/backup")}) {
        frontEnd.shown.clear();
        frontEnd.chosenFile = place;
        EXPECT_EQ(transfers->SaveAllSlotsFile(), SlotTransfers::FileOutcome::kFailed) << place;
        EXPECT_EQ(frontEnd.shown, std::vector{SessionText::kSaveAllFileError});
    }
    ASSERT_TRUE(rig.Drain());
    EXPECT_EQ(SentSinceStart().size(), count);
}

TEST_F(SlotTransfersTest, TransfersNeedAConnectionAndSayWhenItIsMissing) {
    session.OnConnectButton();
    const int queued = session.QueuedCount();
    frontEnd.shown.clear();
    frontEnd.chosenFile = dir.File("x");
    EXPECT_EQ(transfers->SaveAllSlotsFile(), SlotTransfers::FileOutcome::kNotConnected);
    EXPECT_TRUE(frontEnd.dialogs.empty());  // refused before the dialog
    transfers->SendProgram(1, true);
    transfers->SendAllSlots();
    transfers->RecallSlot(2, false);
    EXPECT_EQ(frontEnd.shown, std::vector<SessionText>(4, SessionText::kUnableToConnect));
    EXPECT_EQ(session.QueuedCount(), queued);
    EXPECT_FALSE(frontEnd.busyShown);
}

namespace {

// A transfer cut short, as a stop request, a failure of its own or a file that could not be written
// cuts it: what it must still have sent, and where it may have stopped.
struct StopCase {
    const char* name;
    int masterOnBefore;  // the unit's master switch before the transfer (0: off from earlier)
    // Starts the transfer; returns false if it could not be started.
    std::function<bool(SlotTransfers&, RecordingFrontEnd&, const fs::path& folder)> start;
    int stopAfterFrames;                // of the transfer's own; 0: stopped before anything went out
    std::vector<std::size_t> partEnds;  // frame counts after which the transfer may stop
    std::size_t restoreFrames;          // frames of the restore at its end
    std::size_t fullFrames;             // frames of the whole transfer, restore included
};

void PrintTo(const StopCase& c, std::ostream* out) {
    *out << c.name;
}

// Load-all: eight mutes, the live settings (music, eight outputs, panel settings), then per slot
// its name, music block and eight outputs, then eight restores.
std::vector<std::size_t> LoadAllPartEnds() {
    std::vector<std::size_t> ends = {8 + 10};
    for (int slot = 1; slot <= 6; ++slot) {
        ends.push_back(ends.back() + 10);
    }
    return ends;
}

std::vector<std::size_t> SaveAllPartEnds() {
    std::vector<std::size_t> ends;
    for (std::size_t read = 1; read <= 6 * 9; ++read) {
        ends.push_back(1 + read);
    }
    return ends;
}

bool StartLoadAll(SlotTransfers& transfers, RecordingFrontEnd& frontEnd, const fs::path& folder) {
    const fs::path file = folder / "set.dspa";
    {
        ModelLock lock(ModelMutex());
        for (int slot = 1; slot <= 6; ++slot) {
            std::copy(TheDeviceImage().Live().begin(), TheDeviceImage().Live().end(),
                      TheDeviceImage().Store(slot).begin());
            PaddedTextCopy(TheDeviceImage().Store(slot).first(16), "File" + std::to_string(slot));
        }
    }
    // The records of the unit's read-back, which the file's live settings are written from.
    CZT350Doc doc;
    doc.GetData().ApplyImage(TheDeviceImage().Live(), 0);
    if (doc.SaveAllPresetsFile(file) != FileResult::Ok) {
        return false;
    }
    frontEnd.chosenFile = file.string();
    return transfers.OpenTuningFile() == SlotTransfers::FileOutcome::kDone;
}

std::vector<StopCase> StopCases() {
    const auto write = [](SlotTransfers& t, RecordingFrontEnd&, const fs::path&) {
        t.SendProgram(0, false);
        return true;
    };
    const auto recall = [](SlotTransfers& t, RecordingFrontEnd&, const fs::path&) {
        t.RecallSlot(4, false);
        return true;
    };
    const auto saveAll = [](SlotTransfers& t, RecordingFrontEnd& f, const fs::path& folder) {
        f.chosenFile = (folder / "backup").string();
        return t.SaveAllSlotsFile() == SlotTransfers::FileOutcome::kStarted;
    };
    return {
        // A program is written whole, then the master comes back.
        {"WriteStoppedAfterTwoFrames", 1, write, 2, {10}, 1, 11},
        {"WriteWithTheMasterOffFromEarlier", 0, write, 2, {10}, 1, 11},
        // The unit takes a recalled slot into its live settings as it reads: the recall ends.
        {"RecallStoppedAfterOneFrame", 1, recall, 1, {9}, 1, 10},
        {"SaveAllStoppedBeforeAnythingWentOut", 1, saveAll, 0, SaveAllPartEnds(), 1, 56},
        {"SaveAllStoppedAfterFiveFrames", 1, saveAll, 5, SaveAllPartEnds(), 1, 56},
        {"LoadAllStoppedBeforeAnythingWentOut", 1, StartLoadAll, 0, LoadAllPartEnds(), 8, 86},
        {"LoadAllStoppedInTheLiveSettings", 1, StartLoadAll, 12, LoadAllPartEnds(), 8, 86},
        {"LoadAllStoppedInSlotTwo", 1, StartLoadAll, 30, LoadAllPartEnds(), 8, 86},
    };
}

class StoppedTransferTest : public SlotTransfersTest, public ::testing::WithParamInterface<StopCase> {
protected:
    // The unit's switches as a transfer may have muted them: master, and each output's on byte.
    std::vector<int> UnitSwitches() {
        std::vector<int> switches = {MasterOnInUnit()};
        for (int c = 0; c < kImageOutputs; ++c) {
            switches.push_back(UnitBytes(0, OutputBlockOffset(c) + OutBlock::kOn, 1)[0]);
        }
        return switches;
    }
};

TEST_P(StoppedTransferTest, EndsAtASafePointAndGivesTheUnitBackItsSwitches) {
    const StopCase& c = GetParam();
    if (c.masterOnBefore == 0) {
        // Off in the unit, as an earlier transfer cut short by a pulled plug leaves it.
        unit->WithMemory([](UnitMemory& m) { m.SystemBlock(kSysMaster)[SystemArea::kMasterOn] = 0; });
        session.OnConnectButton();
        session.OnConnectButton();
        ASSERT_TRUE(rig.PumpUntilOnline());
        framesBefore = unit->Frames().size();
    }
    const std::vector<int> before = UnitSwitches();
    ASSERT_EQ(before[0], c.masterOnBefore);

    if (c.stopAfterFrames == 0) {
        // Nothing can go out while the worker is held off.
        bool started = false;
        bool stopped = false;
        session.QueueTogether([&] {
            started = c.start(*transfers, frontEnd, fs::path(dir.File("")));
            stopped = started && transfers->StopAtSafePoint();
        });
        ASSERT_TRUE(started);
        ASSERT_TRUE(stopped);
    } else {
        ASSERT_TRUE(c.start(*transfers, frontEnd, fs::path(dir.File(""))));
        ASSERT_TRUE(rig.PumpUntil([&] { return SentSinceStart().size() >= std::size_t(c.stopAfterFrames); }));
        ASSERT_TRUE(transfers->StopAtSafePoint());
    }
    ASSERT_TRUE(rig.PumpUntil([&] { return session.QueuedCount() == 0; }));
    ASSERT_TRUE(rig.Drain());

    const std::size_t sent = SentSinceStart().size();
    ASSERT_GE(sent, c.restoreFrames);
    const std::size_t stoppedAfter = sent - c.restoreFrames;
    EXPECT_NE(std::find(c.partEnds.begin(), c.partEnds.end(), stoppedAfter), c.partEnds.end())
        << "stopped after " << stoppedAfter << " frames, not at the end of a part";
    if (c.stopAfterFrames == 0) {
        EXPECT_EQ(stoppedAfter, c.partEnds.front());
    }
    // Stopped, not run to its end (a part that is the whole transfer excepted).
    if (c.partEnds.size() > 1) {
        EXPECT_LT(sent, c.fullFrames);
    }
    EXPECT_EQ(UnitSwitches(), before);
    EXPECT_FALSE(session.Busy());
    EXPECT_FALSE(transfers->LastAllSlotsWrite().has_value());  // a save cut short writes no file
    EXPECT_FALSE(fs::exists(dir.File("backup.dspa")));
    // Stopping again sends nothing more: everything went out.
    EXPECT_FALSE(transfers->StopAtSafePoint());
}

INSTANTIATE_TEST_SUITE_P(Transfers, StoppedTransferTest, ::testing::ValuesIn(StopCases()),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
