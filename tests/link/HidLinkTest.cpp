// The link worker against the simulated unit, on a virtual clock: every pause and time-out of the
// protocol is taken at its full length in clock time, at a hundredth of it in real time.
#include <gtest/gtest.h>

#include <chrono>
#include <numeric>
#include <thread>

#include "link/HidLink.h"
#include "link/LinkMessages.h"
#include "link/LinkTestSupport.h"
#include "link/LinkWorkerSupport.h"
#include "link/SimulatedBus.h"
#include "link/VirtualClock.h"
#include "link/VirtualHidBus.h"
#include "model/BlockLayout.h"
#include "model/DataDefine.h"
#include "model/KTV_Data.h"
#include "model/Messages.h"
#include "model/ModelMutex.h"
#include "sim/SimulatedUnit.h"
#include "sim/VirtualHidServer.h"

using namespace link_test;
using namespace std::chrono_literals;

namespace {

constexpr std::uint32_t kClockSpeedUp = 100;
constexpr auto kPatience = 20000ms;  // real time; generous for sanitizer builds

Bytes UnitBytes(SimulatedUnit& unit, int slot, std::size_t offset, std::size_t size) {
    Bytes bytes;
    unit.WithMemory([&](UnitMemory& memory) {
        const ImageBytes* image = memory.Image(slot);
        bytes.assign(image->begin() + static_cast<std::ptrdiff_t>(offset),
                     image->begin() + static_cast<std::ptrdiff_t>(offset + size));
    });
    return bytes;
}

Bytes ProgramBytes(std::size_t offset, std::size_t size) {
    ModelLock lock(ModelMutex());
    const auto live = TheDeviceImage().Live().subspan(offset, size);
    return Bytes(live.begin(), live.end());
}

// Gives the unit settings that differ from the program's defaults everywhere the read-back looks.
void TuneUnit(SimulatedUnit& unit) {
    unit.WithMemory([](UnitMemory& memory) {
        ImageBytes& live = *memory.Image(0);
        for (int c = 0; c < kImageOutputs; ++c) {
            for (std::size_t i = 0; i < kOutputBlockSentSize; ++i) {
                live[OutputBlockOffset(c) + i] = static_cast<std::uint8_t>(c * 29 + i * 5 + 1);
            }
        }
        memory.SetMasterVolume(33);
        memory.SystemBlock(kSysSpeakerTypes)[0] = 22;
    });
}

// What the read-back must have brought into the program's image.
void ExpectReadBackArrived(SimulatedUnit& unit) {
    for (int c = 0; c < kImageOutputs; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(ProgramBytes(OutputBlockOffset(c), kOutputBlockSentSize),
                  UnitBytes(unit, 0, OutputBlockOffset(c), kOutputBlockSentSize));
    }
    ModelLock lock(ModelMutex());
    EXPECT_EQ(TheDeviceImage().MasterVolume(), 33);
    EXPECT_EQ(TheDeviceImage().System().speakerTypes[0], 22);
    const auto& identity = TheDeviceImage().System().identity;
    EXPECT_EQ(std::string(identity.begin(), identity.begin() + 17), unit.IdentityText());
    const auto name = TheDeviceImage().Store(4).first(15);
    // The unit's name, of which the program keeps 13 characters.
    EXPECT_EQ(std::string(name.begin(), name.end()), std::string("Vocal") + std::string(8, '\0') + "  ");
}

// One connection's parts on any bus: the program record, the queue and the link, reporting to a
// sink that stamps each message with the virtual clock's time.
class LinkRig {
public:
    // The clock must outlive every unit that times its restart on it.
    LinkRig(HidBus& bus, VirtualClock& clock_)
        : clock(clock_),
          link(
              bus, clock, command, sink, [this] { return nextChange ? nextChange() : SendData{}; },
              [this] {
                  if (queueBlocks) {
                      queueBlocks();
                  }
              }) {
        ResetModelGlobals();
        TheDeviceImage().InitImage();
        TheDeviceImage().SetMessageSink(&sink);
    }
    ~LinkRig() {
        link.StopLink();
        TheDeviceImage().SetMessageSink(nullptr);
        ResetModelGlobals();
        TheDeviceImage().InitImage();
    }

    // As the view does on a link failure: the link is closed, so the worker stays quiet.
    void CloseOnFailure() {
        sink.SetHook([this](unsigned message) {
            if (message == WM_LINK_FAILED) {
                link.Flags().deviceOpen = 0;
            }
        });
    }

    void PushReadBack() {
        std::lock_guard lock(link.LinkLock());
        for (SendData& packet : ReadBackSequence()) {
            command.Push(std::move(packet));
        }
    }

    // Set before StartLink; called on the worker thread.
    std::function<SendData()> nextChange = [this] { return data.NextChange(); };
    std::function<void()> queueBlocks;

    VirtualClock& clock;
    TestSink sink{&clock};
    KTVCommand command{&sink};
    CKTV_Data data;
    HidLink link;
};

class HidLinkTest : public ::testing::Test {
protected:
    VirtualClock clock{kClockSpeedUp};
    Notifications notifications;  // outlives the bus's watcher
    SimulatedBus bus;
    LinkRig rig{bus, clock};
    std::shared_ptr<SimulatedUnit> unit = std::make_shared<SimulatedUnit>(&rig.clock);
    std::string path = bus.Plug(unit);
    HidLink& link = rig.link;
    TestSink& sink = rig.sink;
    KTVCommand& command = rig.command;
};

TEST_F(HidLinkTest, TheReadBackFillsTheImage) {
    TuneUnit(*unit);
    ASSERT_TRUE(link.FindHidDevice());
    EXPECT_EQ(link.DevicePath(), path);
    rig.PushReadBack();
    link.StartLink();
    ASSERT_TRUE(sink.WaitFor(WM_READBACK_DONE, 1, kPatience));
    ExpectReadBackArrived(*unit);
    // The transfer window runs from 0 to 17 and is hidden by the last block's reply.
    std::vector<std::uintptr_t> positions;
    for (const auto& m : sink.Of(WM_TRANSFER_POSITION)) {
        positions.push_back(m.wParam);
    }
    std::vector<std::uintptr_t> expected(17);
    std::iota(expected.begin(), expected.end(), 1u);
    EXPECT_EQ(positions, expected);
    EXPECT_EQ(sink.Of(WM_TRANSFER_DONE), (std::vector<TestSink::Message>{{WM_TRANSFER_DONE, 0, 0, {}}}));
    EXPECT_EQ(sink.Count(WM_DEVICE_IDENTITY), 1);
    EXPECT_EQ(sink.Count(WM_SLOT_NAME), 6);
}

// A setter raises a pending flag; the worker finds it through the next-change provider, sends it
// and the unit stores it, also when the unit asks for the command again or cuts its reply.
TEST_F(HidLinkTest, AnEditTravelsFromTheSetterIntoTheUnit) {
    const UnitFaults cases[] = {{}, {.sendAgainEvery = 2}, {.splitReplyAt = 2}, {.noiseBeforeReply = 30}};
    ASSERT_TRUE(link.FindHidDevice());
    link.StartLink();
    g_nOnline = 1;
    std::int16_t gain = 40;
    for (const UnitFaults& faults : cases) {
        SCOPED_TRACE(::testing::Message()
                     << faults.sendAgainEvery << faults.splitReplyAt << faults.noiseBeforeReply);
        unit->SetFaults(faults);
        ++gain;
        rig.data.GetOutput(2).SetGain(gain);
        rig.data.GetOutput(2).SetDelay(static_cast<std::int16_t>(gain * 2));
        const std::size_t basic = OutputBlockOffset(2) + OutBlock::kItemSize * OutBlock::kBasicItem;
        EXPECT_TRUE(WaitUntil(
            [&] {
                const Bytes item = UnitBytes(*unit, 0, basic, OutBlock::kItemSize);
                return GetWord(item, 2) == gain && GetWord(item, 4) == gain * 2;
            },
            kPatience));
        EXPECT_EQ(UnitBytes(*unit, 0, basic, OutBlock::kItemSize), ProgramBytes(basic, OutBlock::kItemSize));
    }
    EXPECT_EQ(sink.Count(WM_LINK_FAILED), 0);
}

// With nothing to send, a cycle only asks for the next change and queues it; the next cycle sends
// it. So every question comes after the previous poll has been answered, with the queue empty.
TEST_F(HidLinkTest, TheIdlePollIsQueuedInOneCycleAndSentInTheNext) {
    struct Ask {
        int framesSoFar;
        int queued;
    };
    std::mutex mutex;
    std::vector<Ask> asks;
    rig.nextChange = [&] {
        std::lock_guard lock(mutex);
        asks.push_back({unit->FramesReceived(), command.Count()});
        return rig.data.NextChange();
    };
    ASSERT_TRUE(link.FindHidDevice());
    link.StartLink();
    ASSERT_TRUE(WaitUntil([&] { return unit->FramesReceived() >= 4; }, kPatience));
    link.StopLink();

    std::lock_guard lock(mutex);
    ASSERT_GE(asks.size(), 4u);
    for (std::size_t i = 0; i < asks.size(); ++i) {
        EXPECT_EQ(asks[i].framesSoFar, static_cast<int>(i));
        EXPECT_EQ(asks[i].queued, 0);
    }
    for (const Bytes& frame : unit->Frames()) {
        EXPECT_EQ((Bytes(frame.begin() + 4, frame.begin() + 10)),
                  (Bytes{kClassRead, 1, 0, kBlockSystem, kSysStatusPoll, 0}));
    }
}

// A unit that answers nothing usable: one WM_LINK_FAILED, about three seconds (clock time) after
// the cycle began, and none once the view has closed the link.
class HidLinkFailureTest : public HidLinkTest, public ::testing::WithParamInterface<UnitFaults> {};

TEST_P(HidLinkFailureTest, ASilentUnitFailsTheLinkOnceAfterThreeSeconds) {
    rig.nextChange = nullptr;
    rig.CloseOnFailure();
    command.Push(BuildSystemRead(kSysMaster, 0));
    ASSERT_TRUE(link.FindHidDevice());
    unit->SetFaults(GetParam());
    const Clock::Duration cycleStart = rig.clock.Now();
    link.StartLink();
    ASSERT_TRUE(sink.WaitFor(WM_LINK_FAILED, 1, kPatience));
    // Let the worker go round a few more cycles before stopping it.
    std::this_thread::sleep_for(30ms);
    link.StopLink();
    const auto failures = sink.Of(WM_LINK_FAILED);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_GE(failures[0].at - cycleStart, 3000ms);
    EXPECT_LT(failures[0].at - cycleStart, 3100ms);
    EXPECT_EQ(command.Count(), 1) << "the unanswered packet stays queued";
}

INSTANTIATE_TEST_SUITE_P(Faults, HidLinkFailureTest,
                         ::testing::Values(UnitFaults{.silent = true}, UnitFaults{.garbage = true},
                                           UnitFaults{.badChecksumEvery = 1},
                                           UnitFaults{.removeAfterPackets = 1}));

TEST_F(HidLinkTest, StopLinkDuringAReadWaitsForItAndWritesNothingMore) {
    rig.nextChange = nullptr;
    unit->SetFaults({.silent = true});
    command.Push(BuildSystemRead(kSysMaster, 0));
    ASSERT_TRUE(link.FindHidDevice());
    const Clock::Duration cycleStart = rig.clock.Now();
    link.StartLink();
    ASSERT_TRUE(WaitUntil([&] { return unit->InputRequests() >= 3; }, kPatience));
    link.StopLink();
    EXPECT_GE(rig.clock.Now() - cycleStart, 3000ms) << "the read ran to its time-out";
    EXPECT_FALSE(link.WorkerAlive());
    EXPECT_EQ(link.Flags().deviceOpen.load(), 0);
    EXPECT_EQ(link.Flags().connected.load(), 0);
    const int written = unit->OutputReports();
    EXPECT_EQ(written, 1);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(unit->OutputReports(), written);
}

TEST_F(HidLinkTest, DataWithoutPayloadStopsTheLink) {
    rig.nextChange = nullptr;
    unit->SetFaults({.zeroLengthData = true});
    command.Push(BuildSystemRead(kSysIdentity, 0));
    ASSERT_TRUE(link.FindHidDevice());
    link.StartLink();
    ASSERT_TRUE(sink.WaitFor(WM_FIRMWARE_OLD, 1, kPatience));
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(unit->FramesReceived(), 1) << "nothing is sent while the link is stopped";
    EXPECT_EQ(command.Count(), 1);
    EXPECT_EQ(sink.Count(WM_FIRMWARE_OLD), 1);
    EXPECT_EQ(sink.Count(WM_LINK_FAILED), 0);
}

TEST_F(HidLinkTest, OnlyTheFirstUnitOfTheRightVersionIsOpened) {
    unit->SetHidIdentity({0x0483, 0x5750, 0x0201});
    EXPECT_FALSE(link.FindHidDevice());
    EXPECT_EQ(link.Flags().deviceOpen.load(), 0);

    auto first = std::make_shared<SimulatedUnit>(&rig.clock);
    auto second = std::make_shared<SimulatedUnit>(&rig.clock);
    const std::string firstPath = bus.Plug(first);
    bus.Plug(second);
    ASSERT_TRUE(link.FindHidDevice());
    EXPECT_EQ(link.DevicePath(), firstPath);
    link.StartLink();
    ASSERT_TRUE(WaitUntil([&] { return first->FramesReceived() >= 2; }, kPatience));
    link.StopLink();
    EXPECT_EQ(second->OutputReports() + second->InputRequests(), 0);
    EXPECT_EQ(unit->OutputReports() + unit->InputRequests(), 0);
}

// Upgrade cycles: a packet answered "send again" every time is written twice; the third attempt
// fails the update, once, and the upgrade cycles stop.
TEST_F(HidLinkTest, AnUpgradePacketIsWrittenTwiceAtMost) {
    link.Flags().upgrade = 1;
    unit->SetFaults({.sendAgainEvery = 1});
    bool queued = false;
    rig.queueBlocks = [&] {
        if (!std::exchange(queued, true)) {
            command.Push(StepPacket(0xB2, Bytes(296, 0x3C)));
        }
    };
    ASSERT_TRUE(link.FindHidDevice());
    link.StartLink();
    ASSERT_TRUE(sink.WaitFor(WM_UPGRADE_FAILED, 1, kPatience));
    std::this_thread::sleep_for(30ms);
    link.StopLink();
    EXPECT_EQ(unit->FramesReceived(), 2);
    EXPECT_EQ(sink.Of(WM_UPGRADE_FAILED),
              (std::vector<TestSink::Message>{{WM_UPGRADE_FAILED, 0xB2, KTVCommand::kReplySendAgain, {}}}));
    EXPECT_EQ(sink.Count(WM_UPGRADE_PROGRESS), 0) << "a step asked for again is no progress";
    EXPECT_EQ(sink.Count(WM_LINK_FAILED), 0);
}

// After the reply to 0xB0 the unit restarts into its updater: the worker waits three seconds and
// opens it again. A unit back in time takes the rest of the update; one that is not fails the link.
TEST_F(HidLinkTest, TheUnitIsReopenedAfterItsRestart) {
    const struct {
        std::chrono::milliseconds restart;
        bool back;
    } cases[] = {{1000ms, true}, {3000ms, true}, {3100ms, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.restart.count());
        auto updater = std::make_shared<SimulatedUnit>(&rig.clock);
        const std::string updaterPath = bus.Plug(updater);
        updater->SetRestartDelay(c.restart);
        sink.Clear();
        command.Clear();
        link.Flags().upgrade = 1;
        link.Flags().upgradeFinished = 0;
        link.Flags().mainUnitLoaded = 1;
        bool queued = false;
        rig.queueBlocks = [&] {
            if (!std::exchange(queued, true)) {
                for (int step : {0xB0, 0xB1, 0xB2, 0xB3}) {
                    command.Push(StepPacket(step, step == 0xB2 ? Bytes(296, 0x11) : Bytes(16, 0)));
                }
            }
        };
        int stepAtRemoval = -1;
        bus.Watch(notifications.Arrival(), [&](const std::string& removed) {
            notifications.Removal()(removed);
            stepAtRemoval = link.Flags().lastStep.load();
        });
        unit->SignalRemoval();  // only the updater is there
        ASSERT_TRUE(link.FindHidDevice());
        link.StartLink();
        if (c.back) {
            ASSERT_TRUE(sink.WaitFor(WM_UPGRADE_DONE, 1, kPatience));
            EXPECT_EQ(updater->Steps(), (std::vector{0xB0, 0xB1, 0xB2, 0xB3}));
            EXPECT_EQ(link.DevicePath(), updaterPath);
            EXPECT_EQ(sink.Count(WM_LINK_FAILED), 0);
        } else {
            ASSERT_TRUE(sink.WaitFor(WM_LINK_FAILED, 1, kPatience));
            EXPECT_EQ(updater->Steps(), (std::vector{0xB0}));
        }
        link.StopLink();
        bus.Unwatch();
        EXPECT_EQ(updater->Restarts(), 1);
        EXPECT_EQ(stepAtRemoval, 0xB0) << "the removal comes while 0xB0 is the last step";
        bus.Unplug(updaterPath);
        unit->SignalArrival();
    }
}

// The same traffic with the unit in another "process": served on a socket, reached through the
// socket bus.
TEST(HidLinkOverSocket, ReadBackAndAnEdit) {
    TempDir dir;
    const std::string path = dir.File("unit");
    VirtualClock clock{kClockSpeedUp};
    VirtualHidBus bus(path);
    LinkRig rig(bus, clock);
    auto unit = std::make_shared<SimulatedUnit>(&rig.clock);
    VirtualHidServer server(unit);
    ASSERT_TRUE(server.Listen(path));
    TuneUnit(*unit);

    ASSERT_TRUE(rig.link.FindHidDevice());
    EXPECT_EQ(rig.link.DevicePath(), path);
    rig.PushReadBack();
    rig.link.StartLink();
    ASSERT_TRUE(rig.sink.WaitFor(WM_READBACK_DONE, 1, kPatience));
    ExpectReadBackArrived(*unit);

    g_nOnline = 1;
    rig.data.GetOutput(6).SetGain(12);
    const std::size_t gain = OutputBlockOffset(6) + OutBlock::kGain;
    EXPECT_TRUE(WaitUntil([&] { return GetWord(UnitBytes(*unit, 0, gain, 2), 0) == 12; }, kPatience));
    rig.link.StopLink();
    EXPECT_EQ(rig.sink.Count(WM_LINK_FAILED), 0);
}

}  // namespace
