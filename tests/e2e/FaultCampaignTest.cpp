// Every fault the simulated unit can show, met by a scripted session: the session ends with the
// message the user is owed (or none), nothing crashes or hangs, the link's thread is gone, the
// records keep what the user set, and a reconnect afterwards reads the unit back in full.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "firmware/FirmwareUpdate.h"
#include "firmware/MemoryUpdateSettings.h"
#include "link/LinkTestSupport.h"
#include "link/SessionTestSupport.h"
#include "model/BlockLayout.h"
#include "model/KTV_Data.h"
#include "model/ZT350Doc.h"
#include "support/FileBytes.h"

using namespace session_test;
using EndReason = ConnectionSession::EndReason;

namespace {

Bytes LiveBytes(std::size_t offset, std::size_t size) {
    ModelLock lock(ModelMutex());
    const auto live = TheDeviceImage().Live().subspan(offset, size);
    return Bytes(live.begin(), live.end());
}

// When the fault strikes.
enum class Stage {
    kConnect,    // from the first packet on
    kReadBack,   // the unit leaves part-way through the read-back after connecting
    kSlotStore,  // the unit leaves part-way through storing the program in a slot
    kFirmware,   // the unit leaves part-way through a firmware update, or refuses a step of it
};

struct FaultCase {
    const char* name;
    Stage stage;
    UnitFaults faults;
    std::optional<std::string> identity;  // identity text the unit reports, if not its own
    EndReason end;
    std::vector<SessionText> shown;
    bool newPathOnReturn = false;  // the unit comes back from its restart under a new path
};

// Test names and failures show the case by its name.
void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.name;
}

const std::vector<SessionText> kUnable{SessionText::kUnableToConnect};

std::vector<FaultCase> Cases() {
    return {
        {"Silence", Stage::kConnect, {.silent = true}, {}, EndReason::kLinkFailed, kUnable},
        {"Garbage", Stage::kConnect, {.garbage = true}, {}, EndReason::kLinkFailed, kUnable},
        {"BadChecksum", Stage::kConnect, {.badChecksumEvery = 1}, {}, EndReason::kLinkFailed, kUnable},
        {"ZeroLengthData",
         Stage::kConnect,
         {.zeroLengthData = true},
         {},
         EndReason::kFirmwareOld,
         {SessionText::kFirmwareOld}},
        {"WrongIdentity", Stage::kConnect, {}, "DSP-K720T-EX-V200", EndReason::kIdentityMismatch, {}},
        // Another version of our own unit is still our unit.
        {"OtherVersion", Stage::kConnect, {}, "DSP-K720T-EQ-V100", EndReason::kNone, {}},
        {"RemovedInReadBack", Stage::kReadBack, {.removeAfterPackets = 6}, {}, EndReason::kRemoved, kUnable},
        {"RemovedInSlotStore", Stage::kSlotStore, {}, {}, EndReason::kRemoved, kUnable},
        {"RemovedInFirmwareUpdate", Stage::kFirmware, {}, {}, EndReason::kRemoved, kUnable},
        {"RefusedEnterUpdater",
         Stage::kFirmware,
         {.refuseStep = 0xB0},
         {},
         EndReason::kUpdateFailed,
         {SessionText::kUpdateFailed}},
        {"RefusedChecksum",
         Stage::kFirmware,
         {.refuseStep = 0xB3},
         {},
         EndReason::kUpdateFailed,
         {SessionText::kUpdateFailed}},
        {"RefusedControllerEnd",
         Stage::kFirmware,
         {.refuseStep = 0xE3, .refuseKind = 0},
         {},
         EndReason::kUpdateFailed,
         {SessionText::kControllerWarning, SessionText::kUpdateFailed}},
        // Not a fault of the unit but of the system: the claim moves with the unit to its new path.
        {"BackUnderANewPathAfterItsRestart",
         Stage::kFirmware,
         {},
         {},
         EndReason::kUpdateDone,
         {SessionText::kUpdateDone},
         true},
    };
}

class FaultCampaignTest : public ::testing::TestWithParam<FaultCase>, public SimulatedSession {
protected:
    void SetUp() override { g_nLanguage.store(kLangEnglish); }

    // The user's settings, made while connected so the unit has them too.
    void TuneAndSettle() {
        CKTV_OutData& out = rig.doc.GetData().GetOutput(2);
        out.SetGain(17);
        out.SetDelay(96);
        out.SetName("Door");
        out.GetBand(4).SetGainCode(245);
        // Edits go out whenever the queue runs empty; wait until the unit has them.
        ASSERT_TRUE(rig.PumpUntil(
            [&] { return UnitBytes(0, OutputBlockOffset(2) + OutBlock::kGain, 1)[0] == 17; }, 5000ms));
        ASSERT_TRUE(rig.Drain());
    }

    void ExpectTuningKept() {
        CKTV_OutData& out = rig.doc.GetData().GetOutput(2);
        EXPECT_EQ(out.GetGain(), 17);
        EXPECT_EQ(out.GetDelay(), 96);
        EXPECT_EQ(out.GetName(), "Door");
        EXPECT_EQ(out.GetBand(4).GetGainCode(), 245);
    }

    // Leaves after this many more command frames.
    void RemoveAfter(int frames) {
        UnitFaults faults;
        faults.removeAfterPackets = unit->FramesReceived() + frames;
        unit->SetFaults(faults);
    }

    // A main-unit file, or a hand-controller file for a fault of the controller's steps.
    std::string WriteFirmware(const UnitFaults& faults) {
        const bool controller = faults.refuseStep >= 0xE0;
        Bytes bytes(controller ? 100 : 3000);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = static_cast<std::uint8_t>(i * 13 + 5);
        }
        const std::string file = dir.File(controller ? "hand.contr" : "unit.mva");
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return file;
    }

    link_test::TempDir dir;
};

TEST_P(FaultCampaignTest, EndsWithItsMessageAndAReconnectReadsEverythingBack) {
    const FaultCase& c = GetParam();
    MemoryUpdateSettings settings;
    FirmwareUpdate update{session, settings};
    session.Start();  // watches the bus, so a unit that leaves and comes back is seen

    if (c.stage == Stage::kConnect || c.stage == Stage::kReadBack) {
        // Settings made before connecting; the read-back replaces them only when it completes.
        ASSERT_TRUE(rig.PumpUntilOnline());
        TuneAndSettle();
        session.OnConnectButton();  // disconnect, then meet the fault on connecting
        ASSERT_FALSE(session.Connected());
        frontEnd.shown.clear();
        unit->SetFaults(c.faults);
        if (c.identity) {
            unit->SetIdentityText(*c.identity);
        }
        if (c.stage == Stage::kReadBack) {
            RemoveAfter(c.faults.removeAfterPackets);
        }
        session.OnConnectButton();
    } else {
        ASSERT_TRUE(rig.PumpUntilOnline());
        TuneAndSettle();
        frontEnd.shown.clear();
        if (c.newPathOnReturn) {
            bus.SetNewPathOnReturn(true);
        } else if (c.faults.refuseStep != 0) {
            unit->SetFaults(c.faults);
        } else {
            RemoveAfter(c.stage == Stage::kSlotStore ? 5 : 8);
        }
        if (c.stage == Stage::kSlotStore) {
            frontEnd.slotName = "Evening";
            ASSERT_TRUE(session.Transfers().SaveToSlot(2, true));
        } else {
            ASSERT_TRUE(update.OnStartUpdate(WriteFirmware(c.faults)));
        }
    }

    if (c.end == EndReason::kNone) {
        ASSERT_TRUE(rig.PumpUntilOnline());
    } else {
        ASSERT_TRUE(
            rig.PumpUntil([&] { return !session.Connected() && !session.Busy() && !update.Updating(); }));
        rig.PumpFor(100ms);  // late reports of the ended link are no news
        EXPECT_EQ(session.LastEnd(), c.end);
        EXPECT_EQ(frontEnd.shown, c.shown);
        EXPECT_EQ(g_nOnline.load(), 0);
        EXPECT_FALSE(session.Link().WorkerAlive());
        EXPECT_TRUE(claims.IsPathFree(path));
        EXPECT_TRUE(claims.IsPathFree(session.Link().DevicePath()));
        EXPECT_EQ(session.Link().DevicePath() != path, c.newPathOnReturn);
        EXPECT_TRUE(session.ClaimedPath().empty());
        ExpectTuningKept();

        // The fault is cured, the unit (back) on the bus, and the user connects again.
        unit->SetFaults({});
        unit->SetIdentityText(SimulatedUnit::kDefaultIdentity);
        if (c.end == EndReason::kRemoved) {
            unit->SignalArrival();
        }
        if (!rig.PumpUntil([&] { return session.Connected(); }, 2000ms)) {
            session.OnConnectButton();
        }
        ASSERT_TRUE(rig.PumpUntilOnline());
    }
    ASSERT_TRUE(rig.Drain());
    for (int channel = 0; channel < kImageOutputs; ++channel) {
        EXPECT_EQ(LiveBytes(OutputBlockOffset(channel), kOutputBlockSentSize),
                  UnitBytes(0, OutputBlockOffset(channel), kOutputBlockSentSize))
            << "output " << channel;
    }
    EXPECT_EQ(rig.doc.GetData().GetOutput(2).GetGain(), 17);  // what the unit held all along
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultCampaignTest, ::testing::ValuesIn(Cases()),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
