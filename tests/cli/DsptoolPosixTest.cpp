// dsptool's file commands where POSIX systems differ from Windows: a full device, file modes and
// links, and many shells writing one file at once.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cli/DsptoolFixture.h"
#include "support/ChildProcess.h"

namespace {

using namespace dsptool_test;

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

mode_t ModeOf(const fs::path& path) {
    struct stat state {};
    ::stat(path.c_str(), &state);
    return state.st_mode & 07777;
}

TEST_F(DsptoolTest, SetWritesTheFileItNamesAndOnlyThat) {
    // Through a link: the file it points to changes, the link stays a link.
    fs::create_directory(folder / "real");
    fs::rename(program, folder / "real" / "tune.dsps");
    fs::create_symlink("real/tune.dsps", program);
    RunResult set = Run({"set", program.string(), "out1.gain=-6"});
    ASSERT_EQ(set.status, 0) << set.err;
    EXPECT_NE(set.err.find("1 edit written"), std::string::npos) << set.err;
    EXPECT_TRUE(fs::is_symlink(program));
    EXPECT_EQ(Show(folder / "real" / "tune.dsps")["outputs"][1]["gain_db"], -6);

    // A link planted where a fixed temporary name would be is not written through.
    const fs::path victim = folder / "victim";
    std::ofstream(victim) << "keep";
    fs::create_symlink(victim, folder / "real" / "tune.dsps.part");
    ASSERT_EQ(Run({"set", program.string(), "out1.gain=-7"}).status, 0);
    EXPECT_EQ(ReadText(victim), "keep");
    EXPECT_EQ(Show(program)["outputs"][1]["gain_db"], -7);

    // The file's permissions stay; a read-only file is refused and left alone.
    fs::permissions(folder / "real" / "tune.dsps", fs::perms(0600));
    ASSERT_EQ(Run({"set", program.string(), "out1.gain=-8"}).status, 0);
    EXPECT_EQ(ModeOf(program), 0600u);
    fs::permissions(folder / "real" / "tune.dsps", fs::perms(0444));
    const Bytes before = ReadBytes(program);
    set = Run({"set", program.string(), "out1.gain=-9"});
    EXPECT_EQ(set.status, 1);  // a write that failed
    EXPECT_NE(set.err.find("read-only"), std::string::npos) << set.err;
    EXPECT_EQ(ReadBytes(program), before);
    EXPECT_EQ(ModeOf(program), 0444u);

    // A name of 255 bytes, the most a folder entry holds.
    const fs::path longest = folder / (std::string(250, 'n') + ".dsps");
    fs::copy_file(folder / "real" / "tune.dsps", longest);
    fs::permissions(longest, fs::perms(0644));
    set = Run({"set", longest.string(), "out2.gain=-3"});
    ASSERT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(Show(longest)["outputs"][2]["gain_db"], -3);

    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder / "real")) {
        names.insert(entry.path().filename().string());
    }
    EXPECT_EQ(names, (std::set<std::string>{"tune.dsps", "tune.dsps.part"}));  // nothing left behind
}

TEST_F(DsptoolTest, ConcurrentSetsOnOneFileAllSucceed) {
    // Each writer edits a different mix level of its own, five times over.
    constexpr int kWriters = 8;
    std::vector<std::unique_ptr<ChildProcess>> writers;
    for (int w = 0; w < kWriters; ++w) {
        std::string script = "for i in 1 2 3 4 5; do '" + std::string(DSPTOOL_PATH) + "' --quiet set '" +
                             program.string() + "' out" + std::to_string(w) +
                             ".mix.0=$i$i || echo FAILED; done";
        ChildProcess::Options options;
        options.outputFile = (folder / ("writer" + std::to_string(w) + ".txt")).string();
        writers.push_back(
            std::make_unique<ChildProcess>(std::vector<std::string>{"sh", "-c", script}, options));
    }
    for (int w = 0; w < kWriters; ++w) {
        const auto status = writers[static_cast<std::size_t>(w)]->WaitExit(std::chrono::seconds(60));
        ASSERT_TRUE(status.has_value());
        EXPECT_EQ(ReadText(folder / ("writer" + std::to_string(w) + ".txt")), "") << "writer " << w;
    }
    EXPECT_EQ(fs::file_size(program), CZT350Doc::kProgramFileSize);
    EXPECT_FALSE(Show(program).is_discarded());
    for (const auto& entry : fs::directory_iterator(folder)) {
        EXPECT_EQ(entry.path().filename().string().find(".tune.dsps."), std::string::npos) << entry.path();
    }
}

}  // namespace
