#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "link/LinkTestSupport.h"
#include "link/SessionTestSupport.h"
#include "model/BlockLayout.h"
#include "model/ZT350Doc.h"
#include "sim/VirtualHidServer.h"
#include "support/ChildProcess.h"
#include "support/FileBytes.h"

using namespace session_test;

// ---------------------------------------------------------------------------------------------
// dsptool's unit commands cut short, as a user cuts them (Ctrl-C, a kill, a closed terminal), or
// refused before they start, against a unit this test serves on a socket so that its memory can
// be looked at afterwards: the master and output switches are as they were, no program is left
// half written, the claim is released, and the status is the one the signal asks for.
// ---------------------------------------------------------------------------------------------

namespace {

namespace fs = std::filesystem;

// When the signal goes.
enum class Trigger {
    kNone,
    kWrites,  // the unit has applied this many writes
    kFrames,  // the unit has received this many command frames
    kSteps,   // the unit has taken this many firmware steps
};

struct InterruptCase {
    const char* name;
    std::vector<std::string> args;  // after --virtual-hid SOCKET; files are in the test's folder
    int signal;                     // 0: none
    Trigger trigger;
    int count;
    int masterOnBefore;
    int exitStatus;
    std::vector<std::string> says;  // pieces of what dsptool prints
};

void PrintTo(const InterruptCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<InterruptCase> InterruptCases() {
    const std::string safe = "stopped at a safe point";
    return {
        // The whole program goes out, then the master is switched back on.
        {"WriteInterrupted",
         {"write", "tune.dsps"},
         SIGINT,
         Trigger::kWrites,
         1,
         1,
         130,
         {"interrupted", safe}},
        // Off from an earlier transfer cut short: that is the user's state, and it stays.
        {"StoreWithTheMasterAlreadyOffTerminated",
         {"store", "2", "Night"},
         SIGTERM,
         Trigger::kWrites,
         1,
         0,
         143,
         {"asked to end", safe}},
        {"RecallInterrupted", {"recall", "3"}, SIGINT, Trigger::kWrites, 1, 1, 130, {safe}},
        // Stops after the live settings or a slot; all eight outputs sound again.
        {"LoadAllInterrupted", {"load-all", "all.dspa"}, SIGINT, Trigger::kWrites, 12, 1, 130, {safe}},
        {"SaveAllHungUp",
         {"save-all", "backup.dspa"},
         SIGHUP,
         Trigger::kWrites,
         1,
         1,
         129,
         {"terminal", safe}},
        {"ReadInterruptedInTheReadBack",
         {"read", "live.dsps"},
         SIGINT,
         Trigger::kFrames,
         6,
         1,
         130,
         {"stopped"}},
        // An update is not cut short: the signal waits for its end.
        {"FirmwareUpdateHoldsTheSignal",
         {"firmware", "unit.mva"},
         SIGINT,
         Trigger::kSteps,
         2,
         1,
         130,
         {"cannot be interrupted safely", "Update successfully!"}},
        // Refused before the unit is touched.
        {"SaveAllWhereNoFileCanBeWritten",
         {"save-all", "/proc/backup"},
         0,
         Trigger::kNone,
         0,
         1,
         1,
         {"cannot write the file"}},
        {"DamagedBodyRefused",
         {"write", "damaged.dsps"},
         0,
         Trigger::kNone,
         0,
         1,
         2,
         {"outside the unit's ranges", "--force"}},
    };
}

class InterruptedDsptoolTest : public ::testing::TestWithParam<InterruptCase> {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/dspstopXXXXXX";
        folder_ = ::mkdtemp(pattern);
        fs::create_directories(folder_ / "config");
        unit_->SetRestartDelay(300ms);
        unit_->SetWriteObserver([this](const UnitCommand&, const UnitMemory&) { ++writes_; });
        socket_ = (folder_ / "unit").string();
        ASSERT_TRUE(server_.Listen(socket_));
    }

    void TearDown() override {
        server_.Stop();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    Bytes UnitImage(int slot) {
        Bytes image;
        unit_->WithMemory([&](UnitMemory& m) { image.assign(m.Image(slot)->begin(), m.Image(slot)->end()); });
        return image;
    }

    // The unit's switches a transfer may mute: master, then each output's on byte.
    std::vector<int> Switches() {
        std::vector<int> switches;
        unit_->WithMemory([&](UnitMemory& m) {
            switches.push_back(m.SystemBlock(kSysMaster)[SystemArea::kMasterOn]);
            for (int c = 0; c < kImageOutputs; ++c) {
                switches.push_back((*m.Image(0))[OutputBlockOffset(c) + OutBlock::kOn]);
            }
        });
        return switches;
    }

    void Write(const std::string& name, const Bytes& bytes) {
        std::ofstream(folder_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // The files the commands are given: the unit's own tuning with a change, an all-slots file
    // with slots named File1..File6, a firmware image and a program file with a random body.
    void WriteFiles() {
        Bytes program = CZT350Doc::ProgramFileOf(std::span<const std::uint8_t, kImageSize>(UnitImage(0)));
        PutWord(program, CZT350Doc::kMarkerSize + OutputBlockOffset(1) + OutBlock::kGain, 33);
        Write("tune.dsps", program);

        Bytes all(program.begin(), program.begin() + static_cast<std::ptrdiff_t>(CZT350Doc::kMarkerSize));
        unit_->WithMemory([&](UnitMemory& m) {
            for (int code : {kSysMaster, kSysSpeakerTypes, kSysAuxLevels}) {
                const auto block = m.SystemBlock(code);
                all.insert(all.end(), block.begin(), block.end());
            }
        });
        for (int slot = 1; slot <= kPresetSlots; ++slot) {
            Bytes image = UnitImage(slot <= 6 ? slot : 0);
            const std::string name = "File" + std::to_string(slot);
            std::fill_n(image.begin(), 16, std::uint8_t{0});
            std::copy(name.begin(), name.end(), image.begin());
            all.insert(all.end(), image.begin(), image.end());
        }
        const Bytes live = UnitImage(0);
        all.insert(all.end(), live.begin(), live.end());
        all.resize(CZT350Doc::kAllPresetsFileSize, 0);
        Write("all.dspa", all);

        Bytes firmware(1200);
        for (std::size_t i = 0; i < firmware.size(); ++i) {
            firmware[i] = static_cast<std::uint8_t>(i * 7 + 3);
        }
        Write("unit.mva", firmware);

        Bytes damaged = program;
        std::uint32_t state = 0x9E3779B9u;
        for (std::size_t i = CZT350Doc::kMarkerSize; i < damaged.size(); ++i) {
            state = state * 1664525u + 1013904223u;
            damaged[i] = static_cast<std::uint8_t>(state >> 24);
        }
        Write("damaged.dsps", damaged);
    }

    // dsptool as a user runs it, against the served unit.
    std::vector<std::string> Command(const std::vector<std::string>& args) const {
        std::vector<std::string> command = {DSPTOOL_PATH, "--virtual-hid", socket_};
        for (const std::string& arg : args) {
            const bool file = arg.find('.') != std::string::npos && arg.front() != '/';
            command.push_back(file ? (folder_ / arg).string() : arg);
        }
        return command;
    }

    std::vector<std::string> Environment() const {
        return {"XDG_CONFIG_HOME=" + (folder_ / "config").string(), "LANG=C"};
    }

    fs::path folder_;
    std::string socket_;
    std::shared_ptr<SimulatedUnit> unit_ = std::make_shared<SimulatedUnit>();
    VirtualHidServer server_{unit_};
    std::atomic<int> writes_{0};
};

TEST_P(InterruptedDsptoolTest, LeavesTheUnitsSwitchesAsTheyWereAndReleasesIt) {
    const InterruptCase& c = GetParam();
    unit_->WithMemory([&](UnitMemory& m) { m.SetMasterOn(c.masterOnBefore); });
    WriteFiles();
    const std::vector<int> before = Switches();
    const Bytes slotSix = UnitImage(6);

    const std::string output = (folder_ / "out.txt").string();
    std::optional<ChildProcess::End> status;
    {
        ChildProcess dsptool(Command(c.args), {Environment(), output, -1, {}});
        ASSERT_TRUE(dsptool.Started());
        std::atomic<bool> done{false};
        std::thread trigger([&] {
            const auto reached = [&] {
                switch (c.trigger) {
                    case Trigger::kWrites:
                        return writes_.load() >= c.count;
                    case Trigger::kFrames:
                        return unit_->FramesReceived() >= c.count;
                    case Trigger::kSteps:
                        return static_cast<int>(unit_->Steps().size()) >= c.count;
                    case Trigger::kNone:
                        break;
                }
                return false;
            };
            while (!done.load() && c.signal != 0) {
                if (reached()) {
                    ::kill(static_cast<pid_t>(dsptool.Id()), c.signal);
                    return;
                }
                std::this_thread::sleep_for(1ms);
            }
        });
        status = dsptool.WaitExit(120s);
        done.store(true);
        trigger.join();
    }
    const std::string said = ReadText(output);
    ASSERT_TRUE(status.has_value()) << said;
    ASSERT_TRUE(status->exitCode.has_value()) << "ended by signal " << status->signal << ": " << said;
    EXPECT_EQ(*status->exitCode, c.exitStatus) << said;
    for (const std::string& piece : c.says) {
        EXPECT_NE(said.find(piece), std::string::npos) << "'" << piece << "' not in: " << said;
    }

    EXPECT_EQ(Switches(), before);
    if (c.signal == 0) {
        EXPECT_EQ(unit_->FramesReceived(), 0);  // refused before the unit was touched
    }
    if (std::string(c.name) == "WriteInterrupted") {
        // The program went out whole.
        EXPECT_EQ(GetWord(UnitImage(0), OutputBlockOffset(1) + OutBlock::kGain), 33);
    }
    if (std::string(c.name) == "LoadAllInterrupted") {
        EXPECT_EQ(UnitImage(6), slotSix) << "the transfer ran to its end";
    }
    EXPECT_FALSE(fs::exists(folder_ / "backup.dspa"));
    EXPECT_FALSE(fs::exists(folder_ / "live.dsps"));

    // The claim is gone: the next command takes the unit at once.
    const CommandResult identify = RunCommand(Command({"identify"}), Environment());
    EXPECT_EQ(identify.exitCode, 0) << identify.output;
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedDsptoolTest, ::testing::ValuesIn(InterruptCases()),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
