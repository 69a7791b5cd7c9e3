#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "model/BlockLayout.h"
#include "model/DataDefine.h"
#include "model/DeviceImage.h"
#include "model/ZT350Doc.h"
#include "support/CommaLocale.h"
#include "support/DsptoolRun.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Runs the real dsptool in a private folder and environment.
class DsptoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder =
            fs::temp_directory_path() / ("dsptool-test-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder / "config");
        ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        ::setenv("LANG", "C", 1);
        ::unsetenv("DSP_VIRTUAL_HID");
        program = folder / "tune.dsps";
        all = folder / "tune.dspa";
        MakeFiles();
    }
    void TearDown() override { fs::remove_all(folder); }

    // Files as the program writes them: the defaults of the unit, with a recognisable effect block.
    void MakeFiles() {
        ResetModelGlobals();
        CDeviceImage& image = TheDeviceImage();
        image.InitImage();
        CZT350Doc doc;
        auto live = image.Live();
        live[kImageEffectOffset + EffectBlock::kParamOffsets[0]] = 77;
        doc.GetData().ApplyImage(live, 0);
        ASSERT_EQ(doc.SaveProgramFile(program), FileResult::Ok);
        const std::string name = "Night";
        std::copy(name.begin(), name.end(), image.Store(2).begin());
        ASSERT_EQ(doc.SaveAllPresetsFile(all), FileResult::Ok);
    }

    RunResult Run(const std::vector<std::string>& args) { return RunDsptool(args, folder); }

    nlohmann::json Show(const fs::path& file) {
        const RunResult shown = Run({"show", file.string(), "--json"});
        EXPECT_EQ(shown.status, 0) << shown.err;
        return nlohmann::json::parse(shown.out, nullptr, false);
    }

    fs::path folder, program, all;
};

TEST_F(DsptoolTest, SetThenShowShowsTheNewValues) {
    const RunResult set =
        Run({"set", program.string(), "out2.band5.gain=-3.5", "out0.hp.freq=80", "out1.gain=-6",
             "out3.delay_ms=1.25", "out0.name=Door", "out4.hp.slope=48", "out4.hp.family=lr", "out5.mix.9=40",
             "out6.band3.q=1.414", "out7.limiter.attack=10"});
    ASSERT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(fs::file_size(program), 2808u);

    const nlohmann::json report = Show(program);
    ASSERT_FALSE(report.is_discarded());
    const auto& outputs = report["outputs"];
    EXPECT_EQ(outputs[2]["bands"][5]["gain_db"], -3.5);
    EXPECT_EQ(outputs[2]["bands"][5]["on"], true);
    EXPECT_EQ(outputs[0]["high_pass"]["freq_hz"], 80);
    EXPECT_EQ(outputs[1]["gain_db"], -6);
    EXPECT_EQ(outputs[3]["delay_ms"], 1.25);
    EXPECT_EQ(outputs[0]["name"], "Door");
    EXPECT_EQ(outputs[4]["high_pass"]["slope"], "48dB/Oct");
    EXPECT_EQ(outputs[4]["high_pass"]["family"], "Link_Ril");
    EXPECT_EQ(outputs[5]["mix_percent"][9], 40);
    EXPECT_EQ(outputs[6]["bands"][3]["q"], 1.414);
    EXPECT_EQ(outputs[7]["limiter"]["attack"], "10ms");
    // Untouched values stay.
    EXPECT_EQ(outputs[2]["gain_db"], 0);
    EXPECT_EQ(outputs[6]["bands"][0]["freq_hz"], 31);
    // The effect block is not part of any edit, and survives it.
    EXPECT_EQ(report["effect"]["params"][0], 77);
    EXPECT_EQ(ReadBytes(program)[16 + kImageEffectOffset + EffectBlock::kParamOffsets[0]], 77);

    // The text form shows the same.
    const RunResult text = Run({"show", program.string()});
    ASSERT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("out0 \"Door\""), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("-3.5 dB"), std::string::npos);
    EXPECT_NE(text.out.find("delay 1.250 ms"), std::string::npos);
}

TEST_F(DsptoolTest, SetChangesOnlyTheEditedBytes) {
    const Bytes before = ReadBytes(program);
    ASSERT_EQ(Run({"set", program.string(), "out1.gain=-6"}).status, 0);
    const Bytes after = ReadBytes(program);
    ASSERT_EQ(after.size(), before.size());
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] != after[i]) {
            changed.push_back(i);
        }
    }
    EXPECT_EQ(changed, (std::vector<std::size_t>{16 + OutputBlockOffset(1) + OutBlock::kGain}));
}

TEST_F(DsptoolTest, RefusedEditsLeaveTheFileAlone) {
    const Bytes before = ReadBytes(program);
    const std::vector<std::vector<std::string>> refused = {
        {"set", program.string(), "out1.gain=-6", "out2.volume=3"},
        {"set", program.string(), "out1.gain=-61"},
        {"set", program.string(), "out0.name=Passenger"},
        {"set", program.string(), "out0.band5.gain"},
        {"set", all.string(), "out1.gain=-6"},
        {"set", program.string()},
    };
    for (const auto& args : refused) {
        const RunResult result = Run(args);
        EXPECT_EQ(result.status, 2) << args.back();
        EXPECT_EQ(result.err.rfind("dsptool: ", 0), 0u) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_TRUE(result.out.empty());
    }
    EXPECT_EQ(ReadBytes(program), before);
    const RunResult unknown = Run({"set", program.string(), "out2.volume=3"});
    EXPECT_NE(unknown.err.find("unknown key 'out2.volume'"), std::string::npos) << unknown.err;
}

TEST_F(DsptoolTest, DamagedOrForeignFilesAreBadFiles) {
    Bytes bytes = ReadBytes(program);
    const auto write = [this](const std::string& name, const Bytes& content) {
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(content.data()),
                   static_cast<std::streamsize>(content.size()));
        return (folder / name).string();
    };
    const std::string truncated = write("short.dsps", Bytes(bytes.begin(), bytes.end() - 1));
    bytes[15] = '1';  // "DSP-712-EVO-1.1"
    const std::string marker = write("marker.dsps", bytes);
    const std::string other = write("notes.txt", bytes);
    for (const std::string& file : {truncated, marker, other, (folder / "missing.dsps").string()}) {
        const RunResult shown = Run({"show", file});
        EXPECT_EQ(shown.status, 2) << file;
        EXPECT_EQ(std::count(shown.err.begin(), shown.err.end(), '\n'), 1) << shown.err;
        const RunResult set = Run({"set", file, "out1.gain=-6"});
        EXPECT_EQ(set.status, 2) << file;
    }
    EXPECT_EQ(ReadBytes(folder / "short.dsps").size(), 2807u);
}

TEST_F(DsptoolTest, ShowAllPresetsFileWithSlotsAndSystemArea) {
    const nlohmann::json report = Show(all);
    ASSERT_FALSE(report.is_discarded());
    EXPECT_EQ(report["kind"], "all presets");
    ASSERT_EQ(report["slots"].size(), 6u);
    EXPECT_EQ(report["slots"][1]["name"], "Night");
    EXPECT_EQ(report["slots"][0]["name"], "");
    EXPECT_EQ(report["system"]["master_volume"], 60);
    EXPECT_EQ(report["system"]["speaker_types"][0]["name"], "FL-Tweeter");
    EXPECT_EQ(report["system"]["aux_levels"][2], 200);
    EXPECT_EQ(report["outputs"].size(), 8u);
    EXPECT_FALSE(Show(program).contains("slots"));

    // Names in the other language.
    const RunResult chinese = Run({"--lang", "zh", "show", all.string()});
    ASSERT_EQ(chinese.status, 0);
    EXPECT_NE(chinese.out.find("前左高频"), std::string::npos);
}

TEST_F(DsptoolTest, UsageAndHelp) {
    const RunResult help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("show"), std::string::npos);
    EXPECT_NE(help.out.find("--virtual-hid"), std::string::npos);
    const RunResult setHelp = Run({"set", "--help"});
    EXPECT_EQ(setHelp.status, 0);
    EXPECT_NE(setHelp.out.find("outN.bandB.gain"), std::string::npos);
    for (const auto& args : std::vector<std::vector<std::string>>{
             {}, {"frobnicate"}, {"--lang", "fr", "show", program.string()}, {"show"}}) {
        const RunResult result = Run(args);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
    // Common options are accepted before and after the command.
    EXPECT_EQ(Run({"--quiet", "show", program.string()}).status, 0);
    EXPECT_EQ(Run({"set", program.string(), "out1.on=off", "--quiet"}).err, "");
}

TEST(DsptoolCommandLine, VersionAndUnknownCommands) {
    const fs::path folder = fs::temp_directory_path() / ("dsptool-version-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const RunResult version = RunDsptool({"--version"}, folder);
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(std::regex_match(version.out, std::regex("dsptool [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << version.out;
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const std::vector<Case> cases = {
        {{"frobnicate"}, "dsptool: unknown command frobnicate (see --help)\n"},
        {{"--lang", "zh", "--quiet", "frobnicate", "x"},
         "dsptool: unknown command frobnicate (see --help)\n"},
        {{"--virtual-hid", "show", "showw"}, "dsptool: unknown command showw (see --help)\n"},
        {{}, "dsptool: no command given (see --help)\n"},
        {{"--quiet"}, "dsptool: no command given (see --help)\n"},
    };
    for (const Case& c : cases) {
        const RunResult result = RunDsptool(c.args, folder);
        EXPECT_EQ(result.status, 2) << c.says;
        EXPECT_EQ(result.err, c.says);
    }
    fs::remove_all(folder);
}

TEST_F(DsptoolTest, ResponseAsJsonHoldsTheFiguresOfTheText) {
    ASSERT_EQ(Run({"set", program.string(), "out2.band5.gain=-3.5", "out2.hp.freq=80"}).status, 0);
    const RunResult text = Run({"response", program.string(), "--channel", "2"});
    ASSERT_EQ(text.status, 0) << text.err;
    const RunResult json = Run({"response", program.string(), "--channel", "2", "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const nlohmann::json doc = nlohmann::json::parse(json.out, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << json.out;
    EXPECT_EQ(doc["channel"], 2);
    EXPECT_TRUE(doc["filter"].is_null());
    const auto& points = doc["points"];
    ASSERT_EQ(points.size(), 241u);
    std::istringstream lines(text.out);
    for (const auto& point : points) {
        double hz = 0;
        double db = 0;
        ASSERT_TRUE(lines >> hz >> db);
        EXPECT_NEAR(point["freq_hz"].get<double>(), hz, 1e-9);
        EXPECT_NEAR(point["gain_db"].get<double>(), db, 1e-6) << hz;
    }
    const RunResult one = Run({"response", program.string(), "--channel", "2", "--filter", "31", "--json"});
    EXPECT_EQ(nlohmann::json::parse(one.out, nullptr, false)["filter"], 31);
    EXPECT_EQ(Run({"response", program.string(), "--channel", "2", "--json", "--csv"}).status, 2);
}

// Output that does not reach its place is a failure: a full disk must not look like success.
TEST_F(DsptoolTest, OutputThatCannotBeWrittenExitsWithStatus1) {
    const std::vector<std::vector<std::string>> commands = {
        {"show", program.string()},
        {"show", all.string(), "--json"},
        {"response", program.string(), "--channel", "0", "--json"},
        {"--help"},
        {"--version"},
    };
    for (const auto& args : commands) {
        const RunResult result = RunDsptool(args, folder, "/dev/full");
        EXPECT_EQ(result.status, 1) << args.front();
        EXPECT_NE(result.err.find("dsptool: cannot write the output"), std::string::npos) << result.err;
    }
    const RunResult set = Run({"set", (folder / "no" / "such" / "folder.dsps").string(), "out1.on=off"});
    EXPECT_EQ(set.status, 2) << "a file that is not there is a bad file, not a failed write";
}

// A comma-decimal locale changes neither what dsptool prints nor what it reads.
TEST_F(DsptoolTest, ACommaDecimalLocaleChangesNothing) {
    const std::string comma = CommaDecimalLocale();
    ASSERT_FALSE(comma.empty()) << kNoCommaLocale;
    const fs::path copy = folder / "copy.dsps";
    fs::copy_file(program, copy);
    const std::vector<std::string> edits = {"out2.band5.gain=-3.5", "out3.delay_ms=1.25",
                                            "out6.band3.q=1.414"};
    std::vector<std::string> set = {"set", program.string()};
    set.insert(set.end(), edits.begin(), edits.end());
    ASSERT_EQ(Run(set).status, 0);
    const std::vector<std::vector<std::string>> reads = {
        {"show", program.string()},
        {"show", program.string(), "--json"},
        {"response", program.string(), "--channel", "2"},
        {"response", program.string(), "--channel", "2", "--json"},
    };
    std::vector<std::string> plain;
    for (const auto& args : reads) {
        plain.push_back(Run(args).out);
    }

    ::setenv("LC_ALL", comma.c_str(), 1);
    set[1] = copy.string();
    const RunResult commaSet = Run(set);
    std::vector<std::string> underComma;
    for (const auto& args : reads) {
        underComma.push_back(Run(args).out);
    }
    ::unsetenv("LC_ALL");
    EXPECT_EQ(commaSet.status, 0) << commaSet.err;
    EXPECT_EQ(ReadBytes(copy), ReadBytes(program)) << "the same edits give the same bytes";
    for (std::size_t i = 0; i < reads.size(); ++i) {
        EXPECT_EQ(underComma[i], plain[i]) << reads[i].front();
    }
    EXPECT_NE(plain[0].find("-3.5 dB"), std::string::npos);
}

}  // namespace
