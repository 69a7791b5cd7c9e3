/*
 * Exercises FileReplacer on Windows, where file attributes take the place of POSIX modes. A hidden
 * file stays hidden after its content is replaced, while a read-only file, a folder and a path
 * under a missing folder are refused, with CheckWritable reporting the same failure as Write.
 * Names up to 255 units are written twice, and each test lists its own folder afterwards so a
 * leftover temporary file shows up.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "model/FileReplacer.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class FileReplacerWin32Test : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep concurrent runs and separate tests from sharing a
        // folder; remove_all first clears one left by an earlier run.
        folder =
            fs::temp_directory_path() / ("replacer" + std::to_string(::GetCurrentProcessId()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        ASSERT_TRUE(fs::create_directories(folder));
    }
    void TearDown() override {
        // Attributes are reset to normal first because Windows refuses to delete a read-only file,
        // and locked.dsps would otherwise stay behind.
        for (const auto& entry : fs::directory_iterator(folder)) {
            ::SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        }
        std::error_code ignored;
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

TEST_F(FileReplacerWin32Test, ReplacesWholeAndKeepsTheFileHidden) {
    const fs::path file = folder / "car.dsps";
    ASSERT_TRUE(FileReplacer::Write(file, std::string("first")).Ok());
    EXPECT_EQ(Read(file), "first");
    ::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_HIDDEN);
    // The second content is longer than the first and must replace it whole, and the hidden
    // attribute set between the writes must survive the replacement.
    ASSERT_TRUE(FileReplacer::Write(file, std::string("second, longer")).Ok());
    EXPECT_EQ(Read(file), "second, longer");
    EXPECT_NE(::GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(Names(), std::set<std::string>{"car.dsps"});
}

TEST_F(FileReplacerWin32Test, RefusesWhatItMayNotReplaceAndChangesNothing) {
    const fs::path readOnly = folder / "locked.dsps";
    Put(readOnly, "kept");
    ::SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);
    fs::create_directory(folder / "folder.dsps");

    struct Case {
        fs::path target;
        FileReplacer::Failure failure;
    };
    const Case cases[] = {
        {readOnly, FileReplacer::Failure::kReadOnly},
        {folder / "folder.dsps", FileReplacer::Failure::kNotAFile},
        {folder / "no" / "x.dsps", FileReplacer::Failure::kSystem},
    };
    for (const Case& c : cases) {
        // CheckWritable must predict the same failure that Write then reports for each case;
        // streaming c.target names the case when a check fails.
        EXPECT_EQ(FileReplacer::CheckWritable(c.target).failure, c.failure) << c.target;
        const FileReplacer::Outcome outcome = FileReplacer::Write(c.target, std::string("x"));
        EXPECT_EQ(outcome.failure, c.failure) << c.target;
        EXPECT_FALSE(outcome.Describe().empty()) << c.target;
    }
    // The missing folder's system failure also carries no_such_file_or_directory as its error.
    EXPECT_EQ(FileReplacer::Write(folder / "no" / "x.dsps", std::string("x")).error,
              std::errc::no_such_file_or_directory);
    // The refused writes left the read-only file's content untouched.
    EXPECT_EQ(Read(readOnly), "kept");
    EXPECT_EQ(Names(), (std::set<std::string>{"folder.dsps", "locked.dsps"}));
}

TEST_F(FileReplacerWin32Test, LongNamesAndAProbeThatLeavesNothing) {
    // A name of 255 units, the most a folder entry holds, leaves no room for a suffix.
    for (std::size_t length : {std::size_t{100}, std::size_t{246}, std::size_t{255}}) {
        // length − 5 letters plus ".dsps" make a name of exactly length units: 100, 246 and 255.
        const fs::path file = folder / (std::string(length - 5, 'n') + ".dsps");
        ASSERT_TRUE(FileReplacer::Write(file, std::string("first")).Ok()) << length;
        ASSERT_TRUE(FileReplacer::Write(file, std::string("second")).Ok()) << length;
        EXPECT_EQ(Read(file), "second");
        fs::remove(file);
    }
    // A name not yet present passes the probe, and the empty folder afterwards shows the probe
    // created nothing.
    EXPECT_TRUE(FileReplacer::CheckWritable(folder / "new.dsps").Ok());
    EXPECT_TRUE(Names().empty());
}

}  // namespace
