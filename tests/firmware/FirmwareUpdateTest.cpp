// Firmware updates and the factory reset through the real session, link and block senders against
// the simulated unit, on a virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "firmware/FirmwareUpdate.h"
#include "firmware/MemoryUpdateSettings.h"
#include "link/LinkTestSupport.h"
#include "link/SessionTestSupport.h"
#include "link/UpgradeStatusTexts.h"

using namespace session_test;

namespace {

// Byte i is (i * 13 + 5) cut to eight bits, so 0 gives 5 and 20 gives 265 - 256 = 9.
Bytes Pattern(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 13 + 5);
    }
    return bytes;
}

class FirmwareUpdateTest : public ::testing::Test, public SimulatedSession {
protected:
    void SetUp() override {
        session.Start();  // watches the bus: the unit's restart after 0xB0 is announced
        // Each test begins with the unit online.
        ASSERT_TRUE(rig.PumpUntilOnline());
    }

    std::string Write(const std::string& name, const Bytes& bytes) {
        const std::string file = dir.File(name);
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return file;
    }

    // Until the update has ended and every message posted meanwhile has been delivered. A silent
    // unit is polled every 2 ms of virtual time until the 10 s time-out: thousands of short real
    // sleeps, each over a millisecond under Wine, so the patience is longer than the rig's.
    bool PumpUntilEnded() {
        // Updates end disconnected whether they succeed or fail. The second wait lets the front
        // end receive every posted message before the test reads its lists.
        return rig.PumpUntil([&] { return !update.Updating() && !session.Connected(); }, 4 * kPatience) &&
               rig.PumpUntil([&] { return rig.messages.Empty(); });
    }

    link_test::TempDir dir;
    MemoryUpdateSettings settings;
    // Base classes are built before members, so the session exists when update is built from it.
    FirmwareUpdate update{session, settings};
};

}  // namespace

TEST_F(FirmwareUpdateTest, MainUnitFileGoesOutThroughTheRestartAndTheUpdateEndsDisconnected) {
    const Bytes bytes = Pattern(600);
    ASSERT_TRUE(update.OnStartUpdate(Write("unit.mva", bytes)));
    // The update from the first call is still running, so the second call is refused.
    EXPECT_FALSE(update.OnStartUpdate(dir.File("unit.mva")));  // a second press does nothing
    // The range 8 matches the file's ProgressSteps for 600 bytes.
    EXPECT_EQ(frontEnd.upgradeRanges, std::vector<int>{8});
    ASSERT_TRUE(PumpUntilEnded());

    EXPECT_EQ(session.LastEnd(), ConnectionSession::EndReason::kUpdateDone);
    EXPECT_EQ(unit->Steps(), (std::vector<int>{0xB0, 0xB1, 0xB2, 0xB2, 0xB2, 0xB3}));
    Bytes sent = bytes;
    // The unit gets three 296-byte blocks, 888 bytes, with the last 288 bytes filled with 0xFF.
    sent.resize(3 * 296, 0xFF);
    EXPECT_EQ(unit->FirmwareData(), sent);
    EXPECT_EQ(unit->Restarts(), 1);
    // The restart's removal was expected: the only message is the success.
    EXPECT_EQ(frontEnd.shown, std::vector{SessionText::kUpdateDone});
    EXPECT_EQ(frontEnd.connectStates.back(), false);
    EXPECT_EQ(frontEnd.statuses, (std::vector<std::string>{"Equipment upgrade ready", "Programming......",
                                                           "Update successfully!"}));
    // The bar moves one step at a time from 0 to 6 and is not pushed to the range 8.
    EXPECT_EQ(frontEnd.upgradePositions, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    // Once the update has ended, nothing holds the connection's path.
    EXPECT_TRUE(claims.IsPathFree(path));
}

TEST_F(FirmwareUpdateTest, ControllerFileGoesOutInItsFiveStepsAfterTheWarning) {
    g_nLanguage.store(kLangChinese);
    const Bytes bytes = Pattern(50);
    ASSERT_TRUE(update.OnStartUpdate(Write("hand.contr", bytes)));
    ASSERT_TRUE(PumpUntilEnded());
    EXPECT_EQ(unit->Steps(), (std::vector<int>{0xE0, 0xE1, 0xE2, 0xE2, 0xE3}));
    Bytes sent(bytes.begin(), bytes.begin() + 48);
    // After the first 48 bytes comes the tail block: file bytes 48 and 49, the two zero counter
    // bytes left showing, then 0xFF up to 96.
    sent.insert(sent.end(), {bytes[48], bytes[49], 0x00, 0x00});
    sent.resize(96, 0xFF);
    EXPECT_EQ(unit->ControllerData(), sent);
    // A controller update does not restart the unit.
    EXPECT_EQ(unit->Restarts(), 0);
    EXPECT_EQ(frontEnd.shown, (std::vector{SessionText::kControllerWarning, SessionText::kUpdateDone}));
    EXPECT_EQ(frontEnd.statuses,
              (std::vector<std::string>{"数据传输", "DSP更新开始", "DSP更新开始", "DSP更新完成!"}));
    // The end step of a controller update carries 0 when no main-unit file was read in this run.
    EXPECT_EQ(unit->Frames().back()[14], 0x00);
}

TEST_F(FirmwareUpdateTest, UnitThatStopsAnsweringMidUpdateFailsTheLinkWithTheQueueCleared) {
    // 2000 bytes are six full 296-byte blocks and a tail, so a whole update would be 2 + 7 + 1 =
    // 10 steps.
    ASSERT_TRUE(update.OnStartUpdate(Write("unit.mva", Pattern(2000))));
    // The unit falls silent after the two opening steps and at least two data steps.
    ASSERT_TRUE(rig.PumpUntil([&] { return unit->Steps().size() >= 4; }));
    unit->SetFaults({.silent = true});
    ASSERT_TRUE(PumpUntilEnded());
    EXPECT_EQ(session.LastEnd(), ConnectionSession::EndReason::kLinkFailed);
    EXPECT_EQ(session.QueuedCount(), 0);
    EXPECT_EQ(session.Flags().upgrade.load(), 0);
    EXPECT_EQ(frontEnd.shown, std::vector{SessionText::kUnableToConnect});
    // Fewer than the 10 steps of the whole file show that the update stopped early.
    EXPECT_LT(unit->Steps().size(), 10u);
}

// A step the unit refuses never reads as success: "send again" is tried once more, anything else
// ends the update at once; either way it fails with its message, the link is closed, and the same
// dialog runs the update to its end once the unit takes it.
TEST_F(FirmwareUpdateTest, ARefusedStepFailsTheUpdateAndASecondTryCanSucceed) {
    const struct {
        const char* name;
        const char* file;
        std::size_t size;
        int step;
        int kind;
        // A send-again reply gets one retry, so that step is written twice; any other reply ends
        // it after one write.
        int writes;  // of the refused step
        std::vector<std::string> statuses;
        // Expected restarts: only the 0xB3 cases come after an acknowledged 0xB0, so only they
        // count one.
        int restarts;
    } cases[] = {
        {"enter updater, send again", "unit.mva", 600, 0xB0, KTVCommand::kReplySendAgain, 2, {}, 0},
        {"enter updater, data", "unit.mva", 600, 0xB0, KTVCommand::kReplyData, 1, {}, 0},
        {"checksum, send again",
         "unit.mva",
         600,
         0xB3,
         KTVCommand::kReplySendAgain,
         2,
         {"Equipment upgrade ready", "Programming......"},
         1},
        {"checksum, unknown kind",
         "unit.mva",
         300,
         0xB3,
         7,
         1,
         {"Equipment upgrade ready", "Programming......"},
         1},
        {"controller end, send again",
         "hand.contr",
         50,
         0xE3,
         KTVCommand::kReplySendAgain,
         2,
         {"Programming......", "Programming......"},
         0},
        {"controller end, acknowledge of another kind",
         "hand.contr",
         50,
         0xE3,
         KTVCommand::kReplyData,
         1,
         {"Programming......", "Programming......"},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each earlier case ends with the link closed, so it is reconnected first.
        if (!session.Connected()) {
            session.OnConnectButton();
            ASSERT_TRUE(rig.PumpUntilOnline());
        }
        frontEnd.shown.clear();
        frontEnd.statuses.clear();
        const int restarts = unit->Restarts();
        // Writes of this step are counted before and after, so earlier cases and retries do not
        // skew the number.
        const int writesBefore = FramesLike(kClassWrite, kBlockSystem, c.step);
        unit->SetFaults({.refuseStep = c.step, .refuseKind = c.kind});
        const std::string file = Write(c.file, Pattern(c.size));
        ASSERT_TRUE(update.OnStartUpdate(file));
        ASSERT_TRUE(PumpUntilEnded());

        EXPECT_EQ(session.LastEnd(), ConnectionSession::EndReason::kUpdateFailed);
        EXPECT_EQ(session.RefusedStep(), c.step);
        EXPECT_EQ(FramesLike(kClassWrite, kBlockSystem, c.step) - writesBefore, c.writes);
        EXPECT_EQ(frontEnd.shown.back(), SessionText::kUpdateFailed);
        EXPECT_EQ(std::count(frontEnd.shown.begin(), frontEnd.shown.end(), SessionText::kUpdateDone), 0);
        EXPECT_EQ(frontEnd.statuses, c.statuses);
        EXPECT_EQ(unit->Restarts() - restarts, c.restarts) << "only an acknowledged 0xB0 restarts the unit";
        EXPECT_FALSE(update.Updating());
        EXPECT_EQ(session.QueuedCount(), 0);
        EXPECT_FALSE(session.Link().WorkerAlive());
        EXPECT_TRUE(claims.IsPathFree(path));
        EXPECT_TRUE(update.OnCloseRequest()) << "the dialog may close or try again";

        // The same dialog, once the unit takes the step.
        unit->SetFaults({});
        frontEnd.shown.clear();
        ASSERT_TRUE(update.OnStartUpdate(file));
        ASSERT_TRUE(PumpUntilEnded());
        EXPECT_EQ(session.LastEnd(), ConnectionSession::EndReason::kUpdateDone);
        EXPECT_EQ(frontEnd.shown.back(), SessionText::kUpdateDone);
    }
}

TEST_F(FirmwareUpdateTest, NoUnitWithinTenSecondsMeansNoUpdate) {
    // The unplugged unit leaves the session offline before the update is asked for.
    bus.Unplug(path);
    rig.PumpUntil([&] { return !session.Connected(); });
    frontEnd.shown.clear();
    // The clock is virtual: OnStartUpdate searches for at least 10 s of it and then gives up.
    const auto start = clock.Now();
    EXPECT_FALSE(update.OnStartUpdate(Write("unit.mva", Pattern(300))));
    EXPECT_GE(clock.Now() - start, 10s);
    EXPECT_EQ(frontEnd.shown, std::vector{SessionText::kUnableToConnect});
    EXPECT_EQ(frontEnd.statuses.back(), "Search for upgraded devices");
    // A refused start leaves no upgrade flag set.
    EXPECT_EQ(session.Flags().upgrade.load(), 0);
    EXPECT_FALSE(session.Connected());
}

TEST_F(FirmwareUpdateTest, BadFilesAreRefusedBeforeAnythingIsSentAndTheConnectionStays) {
    struct Case {
        std::string name;
        std::size_t size;
        SessionText message;
        // Empty or missing files clear the shown path; a wrong extension keeps it so the user sees
        // which file was refused.
        bool pathCleared;
    };
    const Case cases[] = {
        {"empty.mva", 0, SessionText::kHexFileError, true},
        {"empty.contr", 0, SessionText::kHexFileError, true},
        {"UNIT.MVA", 100, SessionText::kUpgradeFileType, false},
        {"missing.mva", 0, SessionText::kHexFileError, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frontEnd.shown.clear();
        // missing.mva is never written, so the load cannot open it.
        const std::string file = c.name == "missing.mva" ? dir.File(c.name) : Write(c.name, Pattern(c.size));
        EXPECT_FALSE(update.OnStartUpdate(file));
        EXPECT_EQ(frontEnd.shown, std::vector{c.message});
        EXPECT_EQ(frontEnd.updatePaths.back(), c.pathCleared ? std::string() : file);
        EXPECT_TRUE(session.Connected());
    }
    // No case sent a single step to the unit.
    EXPECT_TRUE(unit->Steps().empty());
}

TEST_F(FirmwareUpdateTest, DialogCommandsAreRefusedWhileUpdating) {
    ASSERT_TRUE(update.OnStartUpdate(Write("unit.mva", Pattern(1000))));
    EXPECT_FALSE(update.OnCloseRequest());
    EXPECT_FALSE(update.OnFactoryReset());
    update.OnChooseFile();
    // The two refused calls and OnChooseFile each show the same warning, and no file dialog opens.
    EXPECT_EQ(frontEnd.shown, std::vector<SessionText>(3, SessionText::kDontCloseUpdate));
    EXPECT_TRUE(frontEnd.dialogs.empty());
    ASSERT_TRUE(PumpUntilEnded());
    EXPECT_TRUE(update.OnCloseRequest());
}

TEST_F(FirmwareUpdateTest, FactoryResetAsksThenResetsTheConnectedUnit) {
    // A volume of 11 lets the reset show by bringing it back to 60.
    unit->WithMemory([](UnitMemory& m) { m.SetMasterVolume(11); });
    frontEnd.answerYes = false;
    EXPECT_FALSE(update.OnFactoryReset());  // No: the dialog stays
    frontEnd.answerYes = true;
    EXPECT_TRUE(update.OnFactoryReset());
    ASSERT_TRUE(rig.Drain());
    // Only the Yes answer sent a reset frame.
    EXPECT_EQ(FramesLike(kClassWrite, kBlockSystem, kSysFactoryReset), 1);
    int volume = 0;
    unit->WithMemory([&](UnitMemory& m) { volume = m.MasterVolume(); });
    EXPECT_EQ(volume, 60);
    EXPECT_EQ(frontEnd.asked, std::vector<SessionText>(2, SessionText::kFactoryResetQuestion));

    // While connected, the connect button disconnects.
    session.OnConnectButton();
    // Without a unit, the reset still returns true, but it only shows that no device is connected.
    EXPECT_TRUE(update.OnFactoryReset());
    EXPECT_EQ(frontEnd.shown, std::vector{SessionText::kDeviceNotConnected});
}

TEST_F(FirmwareUpdateTest, TheChosenFileIsRememberedInTheSettings) {
    update.LoadSettings();  // nothing stored yet: both values are written
    EXPECT_TRUE(settings.Exists());
    EXPECT_EQ(settings.Read(UpdateSettings::kName), "");
    // The default path is built with std::filesystem::path, so the separator is the platform's
    // own.
    EXPECT_TRUE(settings.Read(UpdateSettings::kPath)
                    .ends_with((std::filesystem::path("DataFile") / "*.bin").string()));

    frontEnd.chosenFile = "/fw/unit.mva";
    update.OnChooseFile();
    EXPECT_EQ(frontEnd.dialogs, std::vector{FileDialog::kOpenUpdate});
    EXPECT_EQ(settings.Read(UpdateSettings::kName), "/fw/unit.mva");
    // An empty chosenFile stands for a cancelled dialog.
    frontEnd.chosenFile.reset();
    update.OnChooseFile();  // cancelled: the previous path stays
    EXPECT_EQ(update.UpdateFilePath(), "/fw/unit.mva");
    EXPECT_EQ(frontEnd.updatePaths.back(), "/fw/unit.mva");

    // A new FirmwareUpdate on the same settings reads back the stored path.
    FirmwareUpdate next{session, settings};
    next.LoadSettings();
    EXPECT_EQ(next.UpdateFilePath(), "/fw/unit.mva");
}
