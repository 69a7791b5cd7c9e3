// dsptool's unit commands, run as a user runs them, against the simulated unit.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "model/DeviceImage.h"
#include "model/ZT350Doc.h"
#include "support/DsptoolRun.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// The eight output blocks as they travel, from a program file.
Bytes OutputBlocks(const fs::path& program) {
    const Bytes file = ReadBytes(program);
    Bytes blocks;
    for (int c = 0; c < kImageOutputs; ++c) {
        const auto from =
            file.begin() + static_cast<std::ptrdiff_t>(CZT350Doc::kMarkerSize + OutputBlockOffset(c));
        blocks.insert(blocks.end(), from, from + static_cast<std::ptrdiff_t>(kOutputBlockSentSize));
    }
    return blocks;
}

// Runs dsptool in a private folder and configuration; serves a unit on a socket on request.
class DsptoolUnitTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/dspe2eXXXXXX";
        folder = ::mkdtemp(pattern);
        fs::create_directories(folder / "config");
        ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        ::setenv("LANG", "C", 1);
        ::unsetenv("DSP_VIRTUAL_HID");
        socket = (folder / "unit").string();
    }

    void TearDown() override {
        StopServer();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // dsptool simulate --listen <socket> with extra options, until the test ends.
    void StartServer(const std::vector<std::string>& options = {}) {
        std::vector<std::string> args = {DSPTOOL_PATH, "--quiet", "simulate", "--listen", socket};
        args.insert(args.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        ASSERT_EQ(::posix_spawn(&server, DSPTOOL_PATH, nullptr, nullptr, argv.data(), environ), 0);
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (!fs::exists(socket) && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(10ms);
        }
        ASSERT_TRUE(fs::exists(socket));
    }

    void StopServer() {
        if (server <= 0) {
            return;
        }
        ::kill(server, SIGTERM);
        int status = 0;
        ::waitpid(server, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "server status " << status;
        EXPECT_FALSE(fs::exists(socket));
        server = 0;
    }

    RunResult Run(const std::vector<std::string>& args) { return RunDsptool(args, folder); }

    // A command against the served unit.
    RunResult Unit(std::vector<std::string> args) {
        args.insert(args.begin(), {"--virtual-hid", socket});
        return Run(args);
    }

    std::string File(const std::string& name) const { return (folder / name).string(); }

    fs::path folder;
    std::string socket;
    pid_t server = 0;
};

}  // namespace

TEST_F(DsptoolUnitTest, ReadEditWriteAndReadAgainRoundTripsThroughTheUnit) {
    StartServer();
    const RunResult read = Unit({"read", File("a")});
    ASSERT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(fs::file_size(File("a.dsps")), CZT350Doc::kProgramFileSize);
    EXPECT_NE(read.err.find("reading the unit 100%"), std::string::npos) << read.err;

    ASSERT_EQ(Run({"set", File("a.dsps"), "out2.band5.gain=-3.5", "out1.gain=-6", "out0.hp.freq=80"}).status,
              0);
    const RunResult write = Unit({"write", File("a.dsps")});
    ASSERT_EQ(write.status, 0) << write.err;
    ASSERT_EQ(Unit({"read", File("b.dsps")}).status, 0);

    EXPECT_EQ(OutputBlocks(File("b.dsps")), OutputBlocks(File("a.dsps")));
    const RunResult shown = Run({"show", File("b.dsps"), "--json"});
    const auto report = nlohmann::json::parse(shown.out, nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << shown.err;
    EXPECT_EQ(report["outputs"][2]["bands"][5]["gain_db"], -3.5);
    EXPECT_EQ(report["outputs"][1]["gain_db"], -6);
    EXPECT_EQ(report["outputs"][0]["high_pass"]["freq_hz"], 80);
}

TEST_F(DsptoolUnitTest, TheBuiltInUnitServesEveryCommandInProcess) {
    const RunResult identify = Run({"--simulate", "identify"});
    ASSERT_EQ(identify.status, 0) << identify.err;
    EXPECT_EQ(identify.out, "DSP-K720T-EQ-V200\n");
    ASSERT_EQ(Run({"--simulate", "--quiet", "read", File("a.dsps")}).status, 0);
    ASSERT_EQ(Run({"set", File("a.dsps"), "out3.gain=-12"}).status, 0);
    const RunResult write = Run({"--simulate", "--quiet", "write", File("a.dsps")});
    EXPECT_EQ(write.status, 0) << write.err;
    EXPECT_TRUE(write.err.empty()) << write.err;
    const RunResult slots = Run({"--simulate", "slots", "--lang", "zh"});
    ASSERT_EQ(slots.status, 0) << slots.err;
    EXPECT_EQ(slots.out, "1\tPop\n2\tRock\n3\tJazz\n4\tVocal\n5\tBass\n6\tFlat\n");
}

// Scripts read the JSON forms: the same keys and figures whatever the language of the terminal.
TEST_F(DsptoolUnitTest, IdentifyAndSlotsAsJsonAreTheSameInEveryLanguage) {
    StartServer();
    ASSERT_EQ(Unit({"--quiet", "store", "2", "Night Drive"}).status, 0);
    ASSERT_EQ(Unit({"--quiet", "delete", "4"}).status, 0);
    std::vector<std::string> outputs;
    for (const char* lang : {"C", "zh_CN.UTF-8"}) {
        ::setenv("LANG", lang, 1);
        for (const char* command : {"identify", "slots"}) {
            const RunResult result = Unit({command, "--json"});
            EXPECT_EQ(result.status, 0) << command << " " << result.err;
            outputs.push_back(result.out);
        }
    }
    ::setenv("LANG", "C", 1);
    EXPECT_EQ(outputs[0], outputs[2]);
    EXPECT_EQ(outputs[1], outputs[3]);

    const nlohmann::json identity = nlohmann::json::parse(outputs[0], nullptr, false);
    ASSERT_FALSE(identity.is_discarded()) << outputs[0];
    EXPECT_EQ(identity["identity"], "DSP-K720T-EQ-V200");
    EXPECT_EQ(identity["vendor_id"], 0x0483);
    EXPECT_EQ(identity["product_id"], 0x5750);
    EXPECT_EQ(identity["version"], 0x0200);

    const nlohmann::json slots = nlohmann::json::parse(outputs[1], nullptr, false);
    ASSERT_FALSE(slots.is_discarded()) << outputs[1];
    ASSERT_EQ(slots["slots"].size(), 6u);
    EXPECT_EQ(slots["slots"][0], (nlohmann::json{{"slot", 1}, {"name", "Pop"}, {"blank", false}}));
    EXPECT_EQ(slots["slots"][1]["name"], "Night Drive");
    EXPECT_EQ(slots["slots"][3], (nlohmann::json{{"slot", 4}, {"name", ""}, {"blank", true}}));
}

// Off a terminal each transfer leaves one line when it starts and one when it ends, and the bar is
// over before the results.
TEST_F(DsptoolUnitTest, PipedProgressIsAStartAndAnEndLine) {
    const RunResult read = Run({"--simulate", "read", File("a.dsps")});
    ASSERT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(read.err,
              "reading the unit ...\nreading the unit 100%\nread the unit into " + File("a.dsps") + "\n");
    const RunResult recall = Run({"--simulate", "recall", "2"});
    ASSERT_EQ(recall.status, 0) << recall.err;
    EXPECT_EQ(recall.err,
              "reading the unit ...\nreading the unit 100%\nrecalling slot 2 ...\nrecalling slot 2 100%\n"
              "recalled slot 2\n");
    const RunResult identify = Run({"--simulate", "identify"});
    EXPECT_EQ(identify.err, "") << "identifying waits for no transfer";
}

TEST_F(DsptoolUnitTest, StoreSlotsRecallAndDeleteWorkOnTheUnitsSlots) {
    StartServer();
    // A tuning of its own in the live settings, stored in slot 2.
    ASSERT_EQ(Unit({"--quiet", "read", File("base.dsps")}).status, 0);
    fs::copy_file(File("base.dsps"), File("tuned.dsps"));
    ASSERT_EQ(Run({"set", File("tuned.dsps"), "out4.band10.gain=4.5", "out5.delay_ms=2"}).status, 0);
    ASSERT_EQ(Unit({"--quiet", "write", File("tuned.dsps")}).status, 0);
    const RunResult store = Unit({"store", "2", "Night Drive"});
    ASSERT_EQ(store.status, 0) << store.err;

    // Something else live, then the slot back.
    ASSERT_EQ(Unit({"--quiet", "write", File("base.dsps")}).status, 0);
    const RunResult slots = Unit({"slots"});
    ASSERT_EQ(slots.status, 0) << slots.err;
    EXPECT_EQ(slots.out, "1\tPop\n2\tNight Drive\n3\tJazz\n4\tVocal\n5\tBass\n6\tFlat\n");
    const RunResult recall = Unit({"recall", "2", File("recalled")});
    ASSERT_EQ(recall.status, 0) << recall.err;
    EXPECT_EQ(OutputBlocks(File("recalled.dsps")), OutputBlocks(File("tuned.dsps")));
    ASSERT_EQ(Unit({"--quiet", "read", File("live.dsps")}).status, 0);
    EXPECT_EQ(OutputBlocks(File("live.dsps")), OutputBlocks(File("tuned.dsps")));

    ASSERT_EQ(Unit({"delete", "2"}).status, 0);
    EXPECT_EQ(Unit({"slots", "--lang", "zh"}).out, "1\tPop\n2\t音效2\n3\tJazz\n4\tVocal\n5\tBass\n6\tFlat\n");
}

TEST_F(DsptoolUnitTest, AllSlotsFileSavedFromTheUnitPutsItsSlotsBack) {
    StartServer();
    const RunResult save = Unit({"save-all", File("all")});
    ASSERT_EQ(save.status, 0) << save.err;
    EXPECT_EQ(fs::file_size(File("all.dspa")), CZT350Doc::kAllPresetsFileSize);
    ASSERT_EQ(Unit({"--quiet", "store", "3", "Changed"}).status, 0);
    ASSERT_EQ(Unit({"slots"}).out, "1\tPop\n2\tRock\n3\tChanged\n4\tVocal\n5\tBass\n6\tFlat\n");

    const RunResult load = Unit({"load-all", File("all.dspa")});
    ASSERT_EQ(load.status, 0) << load.err;
    EXPECT_EQ(Unit({"slots"}).out, "1\tPop\n2\tRock\n3\tJazz\n4\tVocal\n5\tBass\n6\tFlat\n");
    ASSERT_EQ(Unit({"save-all", File("again.dspa")}).status, 0);
    const Bytes first = ReadBytes(File("all.dspa"));
    const Bytes again = ReadBytes(File("again.dspa"));
    const std::size_t stores = CZT350Doc::kAllPresetsStoreOffset;
    for (int slot = 0; slot < 6; ++slot) {
        for (int c = 0; c < kImageOutputs; ++c) {
            const std::size_t at =
                stores + static_cast<std::size_t>(slot) * kImageSize + OutputBlockOffset(c);
            EXPECT_TRUE(std::equal(first.begin() + static_cast<std::ptrdiff_t>(at),
                                   first.begin() + static_cast<std::ptrdiff_t>(at + kOutputBlockSentSize),
                                   again.begin() + static_cast<std::ptrdiff_t>(at)))
                << "slot " << slot + 1 << " output " << c;
        }
    }
}

TEST_F(DsptoolUnitTest, FirmwareUpdateRunsThroughTheUnitsRestart) {
    StartServer({"--restart-ms", "300"});
    Bytes firmware(600);
    for (std::size_t i = 0; i < firmware.size(); ++i) {
        firmware[i] = static_cast<std::uint8_t>(i * 7);
    }
    std::ofstream(File("unit.mva"), std::ios::binary)
        .write(reinterpret_cast<const char*>(firmware.data()), static_cast<std::streamsize>(firmware.size()));
    std::ofstream(File("empty.mva"), std::ios::binary).flush();

    const RunResult empty = Unit({"firmware", File("empty.mva")});
    EXPECT_EQ(empty.status, 2);
    EXPECT_NE(empty.err.find("Hex File error!"), std::string::npos) << empty.err;

    const RunResult update = Unit({"firmware", File("unit.mva")});
    ASSERT_EQ(update.status, 0) << update.err;
    EXPECT_NE(update.err.find("Equipment upgrade ready"), std::string::npos) << update.err;
    EXPECT_NE(update.err.find("firmware 100%"), std::string::npos) << update.err;
    EXPECT_NE(update.err.find("Update successfully!"), std::string::npos) << update.err;
    // The unit is back and answers as before.
    EXPECT_EQ(Unit({"identify"}).status, 0);
}

// A unit that refuses a step of the update: dsptool says so and fails, and never claims success.
TEST_F(DsptoolUnitTest, FirmwareUpdateRefusedByTheUnitFailsWithStatus1) {
    std::ofstream(File("unit.mva"), std::ios::binary) << std::string(600, 'x');
    for (const char* step : {"0xB0", "0xB3"}) {
        SCOPED_TRACE(step);
        StartServer({"--restart-ms", "300", "--refuse-step", step});
        const RunResult update = Unit({"firmware", File("unit.mva")});
        EXPECT_EQ(update.status, 1) << update.err;
        EXPECT_NE(update.err.find(std::string("refused the firmware update at step ") + step),
                  std::string::npos)
            << update.err;
        EXPECT_NE(update.err.find("Update failed!"), std::string::npos) << update.err;
        EXPECT_EQ(update.err.find("Update successfully!"), std::string::npos) << update.err;
        StopServer();
    }
}

TEST_F(DsptoolUnitTest, DamagedFileIsRefusedWithStatus2AndTheUnitIsUntouched) {
    StartServer();
    ASSERT_EQ(Unit({"--quiet", "read", File("before.dsps")}).status, 0);
    std::string bytes = ReadText(File("before.dsps"));
    ASSERT_EQ(Run({"set", File("before.dsps"), "out1.gain=-20"}).status, 0);
    bytes = ReadText(File("before.dsps"));
    bytes.erase(1400, 200);  // a piece from the middle is missing
    std::ofstream(File("damaged.dsps"), std::ios::binary) << bytes;

    const RunResult write = Unit({"write", File("damaged.dsps")});
    EXPECT_EQ(write.status, 2);
    EXPECT_EQ(std::count(write.err.begin(), write.err.end(), '\n'), 1) << write.err;
    EXPECT_NE(write.err.find("damaged"), std::string::npos) << write.err;

    ASSERT_EQ(Unit({"--quiet", "read", File("after.dsps")}).status, 0);
    ASSERT_EQ(Run({"set", File("after.dsps"), "out1.gain=-20"}).status, 0);
    EXPECT_EQ(ReadBytes(File("after.dsps")), ReadBytes(File("before.dsps")));
}

TEST_F(DsptoolUnitTest, FailuresEndWithOneLineAndTheirStatus) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string says;
    };
    const std::vector<Case> cases = {
        {{"--virtual-hid", File("nobody"), "identify"}, 1, "no unit answers at"},
        {{"--simulate", "recall", "9"}, 2, "9"},
        {{"--simulate", "factory-reset"}, 2, "--yes"},
        {{"--simulate", "store", "1", "   "}, 2, "The name can not be all spaces!"},
        {{"--simulate", "write", File("TUNE.DSPS")}, 2, ".dsps"},
        {{"--simulate", "load-all", File("missing.dspa")}, 2, "cannot open"},
        {{"--simulate", "firmware", File("unit.bin")}, 2, "not a firmware file"},
        {{"--simulate", "--quiet", "read", File("no/such/folder/a.dsps")}, 1, "cannot write the file"},
    };
    for (const Case& c : cases) {
        const RunResult result = Run(c.args);
        EXPECT_EQ(result.status, c.status) << c.args.back() << ": " << result.err;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }

    StartServer({"--identity", "DSP-K720T-EX-V200"});
    const RunResult stranger = Unit({"identify"});
    EXPECT_EQ(stranger.status, 1);
    EXPECT_NE(stranger.err.find("did not identify"), std::string::npos) << stranger.err;
}

TEST_F(DsptoolUnitTest, FactoryResetPutsTheFactorySlotsBack) {
    StartServer();
    ASSERT_EQ(Unit({"--quiet", "store", "1", "Mine"}).status, 0);
    const RunResult reset = Unit({"factory-reset", "--yes"});
    ASSERT_EQ(reset.status, 0) << reset.err;
    EXPECT_EQ(Unit({"slots"}).out, "1\tPop\n2\tRock\n3\tJazz\n4\tVocal\n5\tBass\n6\tFlat\n");
}
