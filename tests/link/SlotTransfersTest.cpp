// Slot and file transfers through the real session and link against the simulated unit.
#include <gtest/gtest.h>

#include <fstream>

#include "link/LinkTestSupport.h"
#include "link/SessionTestSupport.h"
#include "model/BlockLayout.h"
#include "model/KTV_Data.h"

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
    EXPECT_EQ(frontEnd.busyModes.back(), kBusyMainFrame);

    // The unit holds the name and the live program in slot 2, and sounds again.
    EXPECT_EQ(UnitBytes(2, 0, 16), Text("ABCDEFGHIJKLMNO", 16));
    for (int c = 0; c < kImageOutputs; ++c) {
        EXPECT_EQ(UnitBytes(2, OutputBlockOffset(c), kOutputBlockSentSize),
                  LiveBytes(OutputBlockOffset(c), kOutputBlockSentSize));
    }
    EXPECT_EQ(MasterOnInUnit(), 1);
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
    EXPECT_EQ(session.Command().Count() <= 1, true);  // at most the worker's own status poll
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
    const int queued = session.Command().Count();
    const Bytes before = StoreBytes(5, 0, 16);
    EXPECT_FALSE(transfers->DeleteSlot(5));
    EXPECT_EQ(StoreBytes(5, 0, 16), before);
    EXPECT_EQ(frontEnd.labels.size(), 1u);
    EXPECT_EQ(session.Command().Count(), queued);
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
    // A file whose slots differ from the unit's.
    const fs::path file = dir.File("set.dspa");
    {
        ModelLock lock(ModelMutex());
        for (int slot = 1; slot <= 6; ++slot) {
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
        EXPECT_EQ(sent[static_cast<std::size_t>(c)], (Sent{kClassWrite, 0, kBlockOutput, c, kItemBasic}));
        EXPECT_EQ(sent[sent.size() - 8 + static_cast<std::size_t>(c)],
                  (Sent{kClassWrite, 0, kBlockOutput, c, kItemBasic}));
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
    const fs::path upper = dir.File("TUNE.DSPS");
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
    const int queued = session.Command().Count();  // a disconnect leaves the queue as it was
    frontEnd.shown.clear();
    frontEnd.chosenFile = file.string();
    EXPECT_EQ(transfers->OpenTuningFile(), SlotTransfers::FileOutcome::kDone);
    EXPECT_EQ(rig.doc.GetData().GetOutput(2).GetGain(), 17);
    EXPECT_EQ(frontEnd.shown, std::vector{SessionText::kUnableToConnect});
    EXPECT_EQ(frontEnd.titles, std::vector<std::string>{"a-rather-long"});  // 13 characters
    EXPECT_EQ(session.Command().Count(), queued);
}

TEST_F(SlotTransfersTest, ProgramFileNamesGetTheirExtensionOnce) {
    for (const auto& [chosen, written] : std::vector<std::pair<std::string, std::string>>{
             {"live", "live.dsps"}, {"live.dsps", "live.dsps"}, {"live.DSPS", "live.DSPS.dsps"}}) {
        frontEnd.chosenFile = dir.File(chosen);
        EXPECT_EQ(transfers->SaveProgramFile(), SlotTransfers::FileOutcome::kDone);
        EXPECT_TRUE(fs::exists(dir.File(written))) << written;
    }
    EXPECT_FALSE(fs::exists(dir.File("live.dsps.dsps")));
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
    for (int slot = 1; slot <= 6; ++slot) {
        EXPECT_EQ(StoreBytes(slot, OutputBlockOffset(3), kOutputBlockSentSize),
                  UnitBytes(slot, OutputBlockOffset(3), kOutputBlockSentSize));
    }
    EXPECT_EQ(frontEnd.titles.back(), "backup");
}

TEST_F(SlotTransfersTest, TransfersNeedAConnectionAndSayWhenItIsMissing) {
    session.OnConnectButton();
    const int queued = session.Command().Count();
    frontEnd.shown.clear();
    frontEnd.chosenFile = dir.File("x");
    EXPECT_EQ(transfers->SaveAllSlotsFile(), SlotTransfers::FileOutcome::kNotConnected);
    EXPECT_TRUE(frontEnd.dialogs.empty());  // refused before the dialog
    transfers->SendProgram(1, true);
    transfers->SendAllSlots();
    transfers->RecallSlot(2, false);
    EXPECT_EQ(frontEnd.shown, std::vector<SessionText>(4, SessionText::kUnableToConnect));
    EXPECT_EQ(session.Command().Count(), queued);
    EXPECT_FALSE(frontEnd.busyShown);
}
