/*
 * Exercises FileReplacer on POSIX against real files, symbolic links, modes and owners, each test
 * in a fresh temporary folder, reading results back with plain streams. Write returns an Outcome
 * whose Ok, failure, error and Describe the tests inspect, and CheckWritable is expected to report
 * the same refusal as Write without touching anything. Each test ends by listing the folder, so a
 * temporary file left by a finished or refused write shows up as an extra name.
 */
#include "model/FileReplacer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Masking with 07777 keeps the permission bits plus the setuid, setgid and sticky bits and drops
// the file-type bits, so a regular file with rw-r--r-- compares equal to 0644.
mode_t Mode(const fs::path& path) {
    struct stat state {};
    ::stat(path.c_str(), &state);
    return state.st_mode & 07777;
}

class FileReplacerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp rewrites the six X characters in place, so the pattern must be a writable array
        // rather than a string literal; folder copies the returned path before the array goes out
        // of scope.
        char pattern[] = "/tmp/replacerXXXXXX";
        folder = ::mkdtemp(pattern);
    }
    void TearDown() override {
        std::error_code ignored;
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        fs::remove_all(folder, ignored);
    }

    // The names in the folder: a failed or finished write leaves no temporary file behind.
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    fs::path folder;
};

TEST_F(FileReplacerTest, ALinkedFileIsReplacedWhereItLivesAndTheLinksStay) {
    fs::create_directory(folder / "real");
    Put(folder / "real" / "tune.dsps", "old");
    // The relative target is resolved from the link's own folder, not the working directory, and
    // chained.dsps adds a second hop, so the write must follow two links to reach real/tune.dsps.
    fs::create_symlink("real/tune.dsps", folder / "relative.dsps");         // relative to its folder
    fs::create_symlink(folder / "relative.dsps", folder / "chained.dsps");  // a link to a link
    fs::create_symlink(folder / "real" / "new.dsps", folder / "dangling.dsps");

    // The write must change the file at the end of both links while each link stays a link rather
    // than being swapped for a regular file.
    ASSERT_TRUE(FileReplacer::Write(folder / "chained.dsps", std::string("new")).Ok());
    EXPECT_EQ(Read(folder / "real" / "tune.dsps"), "new");
    EXPECT_TRUE(fs::is_symlink(folder / "relative.dsps"));
    EXPECT_TRUE(fs::is_symlink(folder / "chained.dsps"));

    // A link to a file that does not exist yet creates it there.
    ASSERT_TRUE(FileReplacer::Write(folder / "dangling.dsps", std::string("made")).Ok());
    EXPECT_TRUE(fs::is_symlink(folder / "dangling.dsps"));
    EXPECT_EQ(Read(folder / "real" / "new.dsps"), "made");

    // The two links point at each other, so resolution never reaches a file and Write must stop
    // with kLinkLoop instead of following them forever.
    fs::create_symlink("loop-b", folder / "loop-a");
    fs::create_symlink("loop-a", folder / "loop-b");
    EXPECT_EQ(FileReplacer::Write(folder / "loop-a", std::string("x")).failure,
              FileReplacer::Failure::kLinkLoop);
    // The loop links remain and nothing else was added, so neither the dangling-link write nor the
    // refused loop left a temporary file.
    EXPECT_EQ(Names(), (std::set<std::string>{"real", "relative.dsps", "chained.dsps", "dangling.dsps",
                                              "loop-a", "loop-b"}));
}

TEST_F(FileReplacerTest, NothingPlantedBesideTheTargetIsWrittenThrough) {
    Put(folder / "victim", "keep");
    Put(folder / "tune.dsps", "old");
    // Each link has a name a temporary file beside tune.dsps could take and points at victim;
    // writing through any of them would change victim, so the checks below require victim to still
    // read keep and all three links to remain.
    for (const char* planted : {"tune.dsps.part", ".tune.dsps.part", "tune.dsps.tmp"}) {
        fs::create_symlink(folder / "victim", folder / planted);
    }
    ASSERT_TRUE(FileReplacer::Write(folder / "tune.dsps", std::string("new")).Ok());
    EXPECT_EQ(Read(folder / "tune.dsps"), "new");
    EXPECT_EQ(Read(folder / "victim"), "keep");
    EXPECT_EQ(Names(), (std::set<std::string>{"victim", "tune.dsps", "tune.dsps.part", ".tune.dsps.part",
                                              "tune.dsps.tmp"}));
}

TEST_F(FileReplacerTest, ModesAreKeptAndReadOnlyFilesRefused) {
    struct Case {
        mode_t mode;
        bool replaced;
    };
    // 0200 grants write without read, yet the file is replaced; the last three modes lack the
    // owner write bit and are refused.
    const Case cases[] = {
        {0600, true},  {0640, true},  {0755, true},  {0200, true},  // write-only still takes a write
        {0444, false}, {0400, false}, {0555, false},
    };
    for (const Case& c : cases) {
        const fs::path file = folder / ("mode-" + std::to_string(c.mode));
        Put(file, "old");
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        const FileReplacer::Outcome outcome = FileReplacer::Write(file, std::string("new"));
        // std::oct prints a failing case's mode in octal, matching how the modes are written
        // above.
        EXPECT_EQ(outcome.Ok(), c.replaced) << std::oct << c.mode;
        EXPECT_EQ(Read(file), c.replaced ? "new" : "old") << std::oct << c.mode;
        EXPECT_EQ(Mode(file), c.mode) << std::oct << c.mode;
        if (!c.replaced) {
            EXPECT_EQ(outcome.failure, FileReplacer::Failure::kReadOnly);
            EXPECT_EQ(outcome.Describe(), "the file is read-only");
            EXPECT_EQ(FileReplacer::CheckWritable(file).failure, FileReplacer::Failure::kReadOnly);
        }
    }
    // One file per case and no other name: neither refused nor finished writes leave a temporary
    // behind.
    EXPECT_EQ(Names().size(), std::size(cases));
}

TEST_F(FileReplacerTest, NewFilesTakeTheUmaskOrStayPrivate) {
    // umask is process-wide, so it is set to a known 022 and restored right after the writes. With
    // 022 a new shared file gets 0666 & ~022 = 0644, while kPrivate gives 0600 whatever the mask.
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(FileReplacer::Write(folder / "shared", std::string("a")).Ok());
    ASSERT_TRUE(
        FileReplacer::Write(folder / "private", std::string("b"), FileReplacer::NewFile::kPrivate).Ok());
    ::umask(mask);
    EXPECT_EQ(Mode(folder / "shared"), 0644u);
    EXPECT_EQ(Mode(folder / "private"), 0600u);
}

TEST_F(FileReplacerTest, TheOwnerIsKeptWherePermitted) {
    // Giving a file to another user needs superuser rights, so elsewhere the test is skipped
    // rather than failed.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only the superuser may give a file away";
    }
    const fs::path file = folder / "theirs";
    Put(file, "old");
    ASSERT_EQ(::chown(file.c_str(), 4321, 4322), 0);
    ASSERT_TRUE(FileReplacer::Write(file, std::string("new")).Ok());
    struct stat state {};
    ASSERT_EQ(::stat(file.c_str(), &state), 0);
    EXPECT_EQ(state.st_uid, 4321u);
    EXPECT_EQ(state.st_gid, 4322u);
}

TEST_F(FileReplacerTest, TheLongestNamesAndBadTargets) {
    // A name of 255 bytes, the most a folder entry holds, leaves no room for a suffix.
    for (std::size_t length : {std::size_t{245}, std::size_t{246}, std::size_t{255}}) {
        // length − 5 letters plus the five bytes of ".dsps" make a name of exactly length bytes:
        // 245, 246 and 255.
        const fs::path file = folder / (std::string(length - 5, 'n') + ".dsps");
        ASSERT_TRUE(FileReplacer::Write(file, std::string("first")).Ok()) << length;
        ASSERT_TRUE(FileReplacer::Write(file, std::string("second")).Ok()) << length;
        EXPECT_EQ(Read(file), "second");
        fs::remove(file);
    }
    EXPECT_TRUE(Names().empty());

    fs::create_directory(folder / "folder.dsps");
    EXPECT_EQ(FileReplacer::Write(folder / "folder.dsps", std::string("x")).failure,
              FileReplacer::Failure::kNotAFile);
    // The folder "no" does not exist, so the failure is a system error carrying
    // no_such_file_or_directory.
    const FileReplacer::Outcome missing = FileReplacer::Write(folder / "no" / "x.dsps", std::string("x"));
    EXPECT_EQ(missing.failure, FileReplacer::Failure::kSystem);
    EXPECT_EQ(missing.error, std::errc::no_such_file_or_directory);
    EXPECT_FALSE(FileReplacer::CheckWritable(folder / "no" / "x.dsps").Ok());
    // A name that does not exist yet in an existing folder passes CheckWritable, and the Names
    // check after it shows the probe left no file.
    EXPECT_TRUE(FileReplacer::CheckWritable(folder / "new.dsps").Ok());
    EXPECT_EQ(Names(), std::set<std::string>{"folder.dsps"});
}

}  // namespace
