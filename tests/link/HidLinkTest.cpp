// The link worker against the simulated unit, on a virtual clock: every pause and time-out of the
// protocol is taken at its full length in clock time, at a hundredth of it in real time. Each test
// runs on the simulated bus, on the USB bus over a fake unit on hidraw, and on the Windows USB bus
// over a fake of the Windows HID calls.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <numeric>
#include <optional>
#include <sstream>
#include <thread>
#include <tuple>

#include "link/FakeHidraw.h"
#include "link/HeldClock.h"
#include "link/HidLink.h"
#include "link/LinkTestSupport.h"
#include "link/LinkTrace.h"
#include "link/LinkWorkerSupport.h"
#include "link/SimulatedBus.h"
#include "link/SteadyClock.h"
#include "link/TraceReader.h"
#include "link/UnitBuses.h"
#include "link/UpgradeStatusTexts.h"
#include "link/VirtualClock.h"
#include "link/VirtualHidBus.h"
#include "model/BlockLayout.h"
#include "model/DataDefine.h"
#include "model/KTV_Data.h"
#include "model/ModelMutex.h"
#include "model/PostedEvents.h"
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
    LinkRig(HidBus& bus, Clock& clock_)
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
        sink.SetHook([this](const PostedEvent& event) {
            if (std::holds_alternative<posted::LinkFailed>(event)) {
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

    Clock& clock;
    TestSink sink{&clock};
    KTVCommand command{&sink};
    CKTV_Data data;
    HidLink link;
};

using FailureCase = std::tuple<BusKind, UnitFaults>;

template <typename Param>
class LinkFixture : public ::testing::TestWithParam<Param> {
protected:
    static BusKind KindOf(BusKind kind) { return kind; }
    static BusKind KindOf(const FailureCase& failure) { return std::get<0>(failure); }

    VirtualClock clock{kClockSpeedUp};
    Notifications notifications;  // outlives the bus's watcher
    std::unique_ptr<UnitBus> unitBus = MakeUnitBus(KindOf(this->GetParam()));
    UnitBus& bus = *unitBus;
    LinkRig rig{bus.Bus(), clock};
    std::shared_ptr<SimulatedUnit> unit = std::make_shared<SimulatedUnit>(&rig.clock);
    std::string path = bus.Plug(unit);
    HidLink& link = rig.link;
    TestSink& sink = rig.sink;
    KTVCommand& command = rig.command;
};

class HidLinkTest : public LinkFixture<BusKind> {};

INSTANTIATE_TEST_SUITE_P(Buses, HidLinkTest, ::testing::ValuesIn(kAllBusKinds), BusKindParamName);

TEST_P(HidLinkTest, TheReadBackFillsTheImage) {
    TuneUnit(*unit);
    ASSERT_TRUE(link.FindHidDevice());
    EXPECT_EQ(link.DevicePath(), path);
    rig.PushReadBack();
    link.StartLink();
    ASSERT_TRUE(sink.WaitFor<posted::ReadBackDone>(1, kPatience));
    ExpectReadBackArrived(*unit);
    // The transfer window runs from 0 to 17 and is hidden by the last block's reply.
    std::vector<int> positions;
    for (const auto& m : sink.Of<posted::TransferPosition>()) {
        positions.push_back(m.index);
    }
    std::vector<int> expected(17);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(positions, expected);
    EXPECT_EQ(sink.Of<posted::TransferDone>(),
              (std::vector<posted::TransferDone>{{posted::TransferDone::End::kA}}));
    EXPECT_EQ(sink.Count<posted::DeviceIdentity>(), 1);
    EXPECT_EQ(sink.Count<posted::SlotName>(), 6);
}

// A setter raises a pending flag; the worker finds it through the next-change provider, sends it
// and the unit stores it, also when the unit asks for the command again or cuts its reply.
TEST_P(HidLinkTest, AnEditTravelsFromTheSetterIntoTheUnit) {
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
    EXPECT_EQ(sink.Count<posted::LinkFailed>(), 0);
}

// With nothing to send, a cycle only asks for the next change and queues it; the next cycle sends
// it. So every question comes after the previous poll has been answered, with the queue empty.
TEST_P(HidLinkTest, TheIdlePollIsQueuedInOneCycleAndSentInTheNext) {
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

// A unit that answers nothing usable: one link failure, about three seconds (clock time) after
// the cycle began, and none once the view has closed the link.
class HidLinkFailureTest : public LinkFixture<FailureCase> {};

TEST_P(HidLinkFailureTest, ASilentUnitFailsTheLinkOnceAfterThreeSeconds) {
    rig.nextChange = nullptr;
    rig.CloseOnFailure();
    command.Push(BuildSystemRead(kSysMaster, 0));
    ASSERT_TRUE(link.FindHidDevice());
    unit->SetFaults(std::get<1>(GetParam()));
    const Clock::Duration cycleStart = rig.clock.Now();
    link.StartLink();
    ASSERT_TRUE(sink.WaitFor<posted::LinkFailed>(1, kPatience));
    // Let the worker go round a few more cycles before stopping it.
    std::this_thread::sleep_for(30ms);
    link.StopLink();
    const auto failures = sink.TimesOf<posted::LinkFailed>();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_GE(failures[0] - cycleStart, 3000ms);
    EXPECT_LT(failures[0] - cycleStart, 3100ms);
    EXPECT_EQ(command.Count(), 1) << "the unanswered packet stays queued";
}

INSTANTIATE_TEST_SUITE_P(Faults, HidLinkFailureTest,
                         ::testing::Combine(::testing::ValuesIn(kAllBusKinds),
                                            ::testing::Values(UnitFaults{.silent = true},
                                                              UnitFaults{.garbage = true},
                                                              UnitFaults{.badChecksumEvery = 1},
                                                              UnitFaults{.removeAfterPackets = 1})));

// The read is not waited for (HidLinkStopTest times that): the worker ends at its next poll.
TEST_P(HidLinkTest, StopLinkDuringAReadWritesNothingMore) {
    rig.nextChange = nullptr;
    unit->SetFaults({.silent = true});
    command.Push(BuildSystemRead(kSysMaster, 0));
    ASSERT_TRUE(link.FindHidDevice());
    link.StartLink();
    ASSERT_TRUE(WaitUntil([&] { return unit->InputRequests() >= 3; }, kPatience));
    link.StopLink();
    EXPECT_FALSE(link.WorkerAlive());
    EXPECT_EQ(link.Flags().deviceOpen.load(), 0);
    EXPECT_EQ(link.Flags().connected.load(), 0);
    const int written = unit->OutputReports();
    EXPECT_EQ(written, 1);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(unit->OutputReports(), written);
}

// A stop cuts a read short, and the unit answers after all: that answer belongs to the packet
// that was cut off. The next link takes it and drops it before sending, so every later packet
// still gets its own reply (otherwise the identity's reply would end the read-back below).
TEST_P(HidLinkTest, AReplyOwedWhenTheLinkStoppedIsNotTakenForTheNextPacketsAnswer) {
    rig.nextChange = nullptr;
    unit->SetFaults({.silent = true});  // the reply waits in the unit
    command.Push(BuildSystemRead(kSysMaster, 0));
    ASSERT_TRUE(link.FindHidDevice());
    link.StartLink();
    ASSERT_TRUE(WaitUntil([&] { return unit->InputRequests() >= 2; }, kPatience));
    link.StopLink();

    unit->SetFaults({});
    command.Clear();
    command.Push(BuildSystemRead(kSysIdentity, 0));
    SendData block = BuildBlockRead(0, kBlockOutput, 0, false);
    block.m_nProgressIndex = 1;
    block.m_bEndsSequenceA = true;
    command.Push(std::move(block));
    ASSERT_TRUE(link.FindHidDevice());
    link.StartLink();
    ASSERT_TRUE(sink.WaitFor<posted::TransferDone>(1, kPatience));
    link.StopLink();
    std::vector<PostedEvent> order;
    for (const PostedEvent& e : sink.Events()) {
        if (std::holds_alternative<posted::DeviceIdentity>(e) ||
            std::holds_alternative<posted::TransferDone>(e)) {
            order.push_back(e);
        }
    }
    EXPECT_EQ(order, (std::vector<PostedEvent>{posted::DeviceIdentity{}, posted::TransferDone{}}));
    EXPECT_EQ(command.Count(), 0);
    EXPECT_EQ(sink.Count<posted::LinkFailed>(), 0);
}

TEST_P(HidLinkTest, DataWithoutPayloadStopsTheLink) {
    rig.nextChange = nullptr;
    unit->SetFaults({.zeroLengthData = true});
    command.Push(BuildSystemRead(kSysIdentity, 0));
    ASSERT_TRUE(link.FindHidDevice());
    link.StartLink();
    ASSERT_TRUE(sink.WaitFor<posted::FirmwareOld>(1, kPatience));
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(unit->FramesReceived(), 1) << "nothing is sent while the link is stopped";
    EXPECT_EQ(command.Count(), 1);
    EXPECT_EQ(sink.Count<posted::FirmwareOld>(), 1);
    EXPECT_EQ(sink.Count<posted::LinkFailed>(), 0);
}

TEST_P(HidLinkTest, OnlyTheFirstUnitOfTheRightVersionIsOpened) {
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
TEST_P(HidLinkTest, AnUpgradePacketIsWrittenTwiceAtMost) {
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
    ASSERT_TRUE(sink.WaitFor<posted::UpgradeFailed>(1, kPatience));
    std::this_thread::sleep_for(30ms);
    link.StopLink();
    EXPECT_EQ(unit->FramesReceived(), 2);
    EXPECT_EQ(sink.Of<posted::UpgradeFailed>(),
              (std::vector<posted::UpgradeFailed>{{0xB2, KTVCommand::kReplySendAgain}}));
    EXPECT_EQ(sink.Count<posted::UpgradeProgress>(), 0) << "a step asked for again is no progress";
    EXPECT_EQ(sink.Count<posted::LinkFailed>(), 0);
}

// After the reply to 0xB0 the unit restarts into its updater: the worker waits three seconds and
// opens it again. A unit back in time takes the rest of the update; one that is not fails the link.
TEST_P(HidLinkTest, TheUnitIsReopenedAfterItsRestart) {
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
            ASSERT_TRUE(sink.WaitFor<posted::UpgradeDone>(1, kPatience));
            EXPECT_EQ(updater->Steps(), (std::vector{0xB0, 0xB1, 0xB2, 0xB3}));
            EXPECT_EQ(link.DevicePath(), updaterPath);
            EXPECT_EQ(sink.Count<posted::LinkFailed>(), 0);
        } else {
            ASSERT_TRUE(sink.WaitFor<posted::LinkFailed>(1, kPatience));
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

// Stopping the link: every pause of the worker ends at once on the end event, so StopLink costs no
// clock time in any of them. The clock is held: it moves only when the test finishes a pause, so
// the worker is stopped exactly inside the pause a case names.
class HidLinkStopTest : public ::testing::Test {
protected:
    // Lets the worker run pause by pause until it waits in one of the given length.
    bool RunUntilPause(Clock::Duration length) {
        std::uint64_t seen = 0;
        for (int i = 0; i < 10000; ++i) {
            const std::optional<HeldClock::Pause> pause = clock.NextPause(seen);
            if (!pause) {
                return false;
            }
            if (pause->length == length) {
                return true;
            }
            seen = pause->serial;
            clock.FinishPause(seen);
        }
        return false;
    }

    // StopLink from another thread; true when it returned without the clock being moved on.
    bool StopsWithoutWaiting() {
        auto stopped = std::async(std::launch::async, [this] { rig.link.StopLink(); });
        const bool atOnce = stopped.wait_for(5s) == std::future_status::ready;
        while (stopped.wait_for(1ms) != std::future_status::ready) {
            if (const auto pause = clock.NextPause(0, 1ms)) {
                clock.FinishPause(pause->serial);  // release a worker that did not wake
            }
        }
        return atOnce;
    }

    HeldClock clock;
    SimulatedBus bus;
    LinkRig rig{bus, clock};
    std::shared_ptr<SimulatedUnit> unit = MakeUnit();
    std::string path = bus.Plug(unit);

private:
    std::shared_ptr<SimulatedUnit> MakeUnit() {
        auto made = std::make_shared<SimulatedUnit>(&clock);
        made->SetRestartDelay(0ms);  // back as soon as it is looked for
        return made;
    }
};

TEST_F(HidLinkStopTest, EveryPauseOfTheWorkerEndsAtOnce) {
    using link_timing::UpgradePollPauseFor;
    const struct {
        const char* name;
        bool upgrade;
        UnitFaults faults;
        std::vector<int> steps;  // queued when an update asks for blocks
        Clock::Duration pause;
    } cases[] = {
        {"between normal cycles", false, {}, {}, link_timing::kCyclePause},
        {"polling for a reply that does not come", false, {.silent = true}, {}, link_timing::kPollPause},
        {"polling for the controller's start", true, {}, {0xE0}, UpgradePollPauseFor(0xE0)},
        {"polling for the controller's data", true, {}, {0xE2}, UpgradePollPauseFor(0xE2)},
        {"before reopening the restarted unit", true, {}, {0xB0}, link_timing::kReopenDelay},
        {"an update with nothing queued", true, {}, {}, link_timing::kUpgradeIdlePause},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rig.command.Clear();
        rig.sink.Clear();
        unit->SetFaults(c.faults);
        rig.link.Flags().upgrade = c.upgrade ? 1 : 0;
        rig.link.Flags().upgradeFinished = 0;
        rig.nextChange = c.upgrade ? std::function<SendData()>() : [] { return BuildStatusPoll(); };
        bool queued = false;
        rig.queueBlocks = [&] {
            if (!std::exchange(queued, true)) {
                for (int step : c.steps) {
                    rig.command.Push(StepPacket(step));
                }
            }
        };
        if (c.faults.silent) {
            rig.command.Push(BuildSystemRead(kSysMaster, 0));
        }
        ASSERT_TRUE(rig.link.FindHidDevice());
        rig.link.StartLink();
        ASSERT_TRUE(RunUntilPause(c.pause));
        const Clock::Duration stoppedAt = clock.Now();
        const int written = unit->OutputReports();
        EXPECT_TRUE(StopsWithoutWaiting());
        EXPECT_EQ(clock.Now(), stoppedAt) << "no clock time passed";
        EXPECT_FALSE(rig.link.WorkerAlive());
        EXPECT_EQ(unit->OutputReports(), written) << "nothing was written after the stop";
        EXPECT_EQ(rig.sink.Count<posted::LinkFailed>(), 0);
        rig.queueBlocks = nullptr;
    }
}

// The same on the real clock: stopping during the three seconds before the restarted unit is
// reopened returns long before they would have run out, and the unit is not opened again.
TEST(HidLinkStopOnTheRealClock, StopLinkCutsTheReopenDelayShort) {
    SteadyClock clock;
    SimulatedBus bus;
    LinkRig rig(bus, clock);
    auto unit = std::make_shared<SimulatedUnit>(&clock);
    unit->SetRestartDelay(0ms);
    bus.Plug(unit);
    rig.link.Flags().upgrade = 1;
    bool queued = false;
    rig.queueBlocks = [&] {
        if (!std::exchange(queued, true)) {
            rig.command.Push(StepPacket(0xB0));
        }
    };
    ASSERT_TRUE(rig.link.FindHidDevice());
    rig.link.StartLink();
    ASSERT_TRUE(WaitUntil([&] { return unit->Restarts() == 1 && rig.command.Count() == 0; }, kPatience));
    const auto start = std::chrono::steady_clock::now();
    rig.link.StopLink();
    EXPECT_LT(std::chrono::steady_clock::now() - start, link_timing::kReopenDelay / 2);
    EXPECT_FALSE(rig.link.WorkerAlive());
}

// The trace holds every command frame as it goes out and every reply as it came in, in order, with
// what a reader needs: the device and its output path, and the clock time of each line.
TEST_P(HidLinkTest, TheTraceHoldsEveryFrameBothWaysInOrder) {
    std::ostringstream text;
    LinkTrace trace(text, rig.clock);
    link.SetTrace(&trace);
    ASSERT_TRUE(link.FindHidDevice());
    rig.PushReadBack();
    link.StartLink();
    ASSERT_TRUE(sink.WaitFor<posted::ReadBackDone>(1, kPatience));
    link.StopLink();
    link.SetTrace(nullptr);

    std::istringstream in(text.str());
    std::string error;
    const auto records = ReadTrace(in, &error);
    ASSERT_TRUE(records) << error;
    ASSERT_FALSE(records->empty());
    EXPECT_EQ(records->front().kind, TraceKind::kNote);
    EXPECT_EQ(records->front().text.rfind("opened " + path, 0), 0u) << records->front().text;
    std::vector<Bytes> sent;
    int replies = 0;
    double seconds = 0;
    for (const TraceRecord& record : *records) {
        EXPECT_GE(record.seconds, seconds);
        seconds = record.seconds;
        EXPECT_EQ(record.step, LinkTrace::kNoStep);
        EXPECT_NE(record.kind, TraceKind::kBad);
        if (record.kind == TraceKind::kOut) {
            sent.push_back(record.bytes);
        } else if (record.kind == TraceKind::kIn) {
            ++replies;
            // The reply to the command before it: the same class of answer, sync bytes first.
            ASSERT_GE(record.bytes.size(), 17u);
            EXPECT_EQ(Bytes(record.bytes.begin(), record.bytes.begin() + 4), (Bytes{0xA2, 0xA2, 0xA2, 0xA3}));
            EXPECT_EQ(record.bytes.back(), 0xAA);
            EXPECT_EQ(record.bytes[8], sent.back()[8]) << "the channel or code is echoed";
        }
    }
    EXPECT_EQ(sent, unit->Frames());
    // Every frame is answered, but for the last one when the stop cut its read short (StopLink
    // does not wait for a reply): that reply is fetched and dropped by the next link.
    EXPECT_GE(replies, static_cast<int>(sent.size()) - 1);
    EXPECT_LE(replies, static_cast<int>(sent.size()));
}

// A request the kernel holds (up to 5 s for a unit that stalls it) is given up at the reply
// time-out of its cycle: the link fails when it would without the hang, and stopping the link does
// not wait for the kernel. Only the USB bus has requests that can hang.
class HidLinkHidrawTest : public LinkFixture<BusKind> {
protected:
    // A failing test must not leave the teardown waiting on a hang.
    ~HidLinkHidrawTest() override { fake_hid::FakeHidraw::Get().Release(path); }
};

INSTANTIATE_TEST_SUITE_P(Hidraw, HidLinkHidrawTest, ::testing::Values(BusKind::kHidraw), BusKindParamName);

TEST_P(HidLinkHidrawTest, AHangingRequestFailsTheLinkOnTime) {
    const struct {
        fake_hid::Request kind;
        std::string detail;
    } cases[] = {
        {fake_hid::Request::kInput, "a request to the unit hung past the reply time-out"},
        // The polls after the hanging write find the device still busy with it.
        {fake_hid::Request::kOutput, "an earlier request to the unit has not returned yet"},
    };
    rig.nextChange = nullptr;
    rig.CloseOnFailure();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.detail);
        sink.Clear();
        command.Clear();
        command.Push(BuildSystemRead(kSysMaster, 0));
        ASSERT_TRUE(link.FindHidDevice());
        fake_hid::FakeHidraw::Get().Hang(path, c.kind);
        const Clock::Duration cycleStart = rig.clock.Now();
        link.StartLink();
        ASSERT_TRUE(sink.WaitFor<posted::LinkFailed>(1, kPatience));
        const auto failures = sink.TimesOf<posted::LinkFailed>();
        ASSERT_EQ(failures.size(), 1u);
        // On the time-out, not when the hanging request returns (it never does by itself). The
        // fast clock turns a loaded machine's late wake-up into up to a second of its time.
        EXPECT_GE(failures[0] - cycleStart, 3000ms);
        EXPECT_LT(failures[0] - cycleStart, 4000ms);
        // The worker's next cycles, which the user-interface thread may well let run before it
        // asks why, keep the reason.
        const Clock::Duration failedAt = rig.clock.Now();
        ASSERT_TRUE(WaitUntil([&] { return rig.clock.Now() > failedAt + 500ms; }, kPatience));
        EXPECT_EQ(link.FailureDetail(), c.detail);
        link.StopLink();
        EXPECT_TRUE(fake_hid::FakeHidraw::Get().Hanging(path)) << "the kernel still holds the request";
        link.CloseHidDevice();  // does not wait for it either
        fake_hid::FakeHidraw::Get().Release(path);
        ASSERT_TRUE(WaitUntil([] { return fake_hid::FakeHidraw::Get().RequestsInside() == 0; }, kPatience));
    }
}

// Firmware packets carry their step code into the trace; a kernel without HIDIOCSOUTPUT shows as
// the switch to hid_write; a failing request is named once however often it fails, before the
// link's failure.
TEST_P(HidLinkHidrawTest, TheTraceNamesStepsOutputPathsAndFailures) {
    std::ostringstream text;
    LinkTrace trace(text, rig.clock);
    link.SetTrace(&trace);
    fake_hid::FakeHidraw::Get().SetSetReportKnown(false);
    link.Flags().upgrade = 1;
    bool queued = false;
    rig.queueBlocks = [&] {
        if (!std::exchange(queued, true)) {
            command.Push(StepPacket(0xB2, Bytes(296, 0x5A)));
        }
    };
    ASSERT_TRUE(link.FindHidDevice());
    link.StartLink();
    ASSERT_TRUE(
        WaitUntil([&] { return unit->Steps() == std::vector{0xB2} && command.Count() == 0; }, kPatience));
    link.StopLink();
    link.Flags().upgrade = 0;

    rig.nextChange = nullptr;
    rig.CloseOnFailure();
    fake_hid::FakeHidraw::Get().FailRequests(path, fake_hid::Request::kInput, EPIPE, 1'000'000);
    command.Push(BuildSystemRead(kSysMaster, 0));
    link.StartLink();
    ASSERT_TRUE(sink.WaitFor<posted::LinkFailed>(1, kPatience));
    link.StopLink();
    link.SetTrace(nullptr);

    std::istringstream in(text.str());
    std::string error;
    const auto records = ReadTrace(in, &error);
    ASSERT_TRUE(records) << error;
    std::vector<std::string> notes;
    std::vector<std::pair<TraceKind, int>> stepped;
    for (const TraceRecord& record : *records) {
        if (record.kind == TraceKind::kNote) {
            notes.push_back(record.text);
        } else if (record.step != LinkTrace::kNoStep) {
            stepped.emplace_back(record.kind, record.step);
        }
    }
    EXPECT_EQ(stepped,
              (std::vector<std::pair<TraceKind, int>>{{TraceKind::kOut, 0xB2}, {TraceKind::kIn, 0xB2}}));
    ASSERT_EQ(notes.size(), 4u) << text.str();
    EXPECT_EQ(notes[0], "opened " + path + "; output reports with hidraw HIDIOCSOUTPUT");
    EXPECT_EQ(notes[1], "output reports with hid_write (the kernel does not know HIDIOCSOUTPUT)");
    EXPECT_EQ(notes[2], "input report (get-report) on " + path + " failed: ioctl (GINPUT): Broken pipe");
    EXPECT_EQ(notes[3], "no reply in time: the link fails");
}

TEST_P(HidLinkHidrawTest, StopLinkDoesNotWaitForAHangingRequest) {
    rig.nextChange = nullptr;
    command.Push(BuildSystemRead(kSysMaster, 0));
    ASSERT_TRUE(link.FindHidDevice());
    fake_hid::FakeHidraw::Get().Hang(path, fake_hid::Request::kInput);
    const Clock::Duration cycleStart = rig.clock.Now();
    link.StartLink();
    ASSERT_TRUE(WaitUntil([&] { return fake_hid::FakeHidraw::Get().Hanging(path); }, kPatience));
    // The hang never ends by itself: StopLink returns only because it does not wait for it.
    auto stopped = std::async(std::launch::async, [&] { link.StopLink(); });
    const bool returned = stopped.wait_for(kPatience) == std::future_status::ready;
    const bool stillHanging = fake_hid::FakeHidraw::Get().Hanging(path);
    const Clock::Duration stoppedAt = rig.clock.Now();
    fake_hid::FakeHidraw::Get().Release(path);
    stopped.wait();
    EXPECT_TRUE(returned);
    EXPECT_TRUE(stillHanging);
    EXPECT_FALSE(link.WorkerAlive());
    EXPECT_LE(stoppedAt - cycleStart, 3100ms) << "no longer than the cycle's own time-out";
    ASSERT_TRUE(WaitUntil([] { return fake_hid::FakeHidraw::Get().RequestsInside() == 0; }, kPatience));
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
    ASSERT_TRUE(rig.sink.WaitFor<posted::ReadBackDone>(1, kPatience));
    ExpectReadBackArrived(*unit);

    g_nOnline = 1;
    rig.data.GetOutput(6).SetGain(12);
    const std::size_t gain = OutputBlockOffset(6) + OutBlock::kGain;
    EXPECT_TRUE(WaitUntil([&] { return GetWord(UnitBytes(*unit, 0, gain, 2), 0) == 12; }, kPatience));
    rig.link.StopLink();
    EXPECT_EQ(rig.sink.Count<posted::LinkFailed>(), 0);
}

}  // namespace
