// The claim store shared by every copy of the program through the settings file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "link/ClaimSection.h"
#include "link/ConfigLockFile.h"
#include "link/ConfigPaths.h"
#include "link/SessionTestSupport.h"
#include "link/SharedClaimStore.h"

using session_test::ConfigFolder;
namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A process id that runs nothing: a child that has exited and been reaped.
pid_t DeadProcess() {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return child;
}

}  // namespace

TEST(ClaimSection, KeysAreSpelledAsTheQtSettingsFileSpellsThem) {
    const std::pair<const char*, const char*> cases[] = {
        {"/dev/hidraw3", "%252Fdev%252Fhidraw3"},
        {"1-2:1.0\\odd/name ~x", "1-2%253A1.0%255Codd%252Fname%2520%7Ex"},
        {"/tmp/unit.sock", "%252Ftmp%252Funit.sock"},
    };
    for (const auto& [path, key] : cases) {
        EXPECT_EQ(ClaimSection::EncodeKey(path), key);
        EXPECT_EQ(ClaimSection::DecodeKey(key), path);
    }
}

TEST(ClaimSection, ClaimsAreRewrittenAndEveryOtherLineIsKept) {
    const std::string file =
        "[DSP-712-EVO.exe]\nUSB\\Name=\"/home/u/a b.mva\"\nUSB\\Path=/x/DataFile/*.bin\n\n"
        "[KLT316.exe]\nUSB\\%252Fdev%252Fhidraw3=0\nOther\\keep=1\n\n[Z]\na=b\n";
    ClaimSection claims(file);
    EXPECT_TRUE(claims.Contains("/dev/hidraw3"));
    EXPECT_EQ(claims.Owner("/dev/hidraw3"), 0);
    claims.Add("/dev/hidraw7", 4242);
    claims.Remove("/dev/hidraw3");
    EXPECT_EQ(
        claims.Text(),
        "[DSP-712-EVO.exe]\nUSB\\Name=\"/home/u/a b.mva\"\nUSB\\Path=/x/DataFile/*.bin\n\n"
        "[KLT316.exe]\nOther\\keep=1\nUSB\\%252Fdev%252Fhidraw7=0\nOwners\\%252Fdev%252Fhidraw7=4242\n\n"
        "[Z]\na=b\n");
    ClaimSection again(claims.Text());
    EXPECT_EQ(again.Paths(), std::vector<std::string>{"/dev/hidraw7"});
    EXPECT_EQ(again.Owner("/dev/hidraw7"), 4242);
}

TEST(SharedClaimStore, CopiesShareClaimsThroughTheSettingsFile) {
    ConfigFolder config;
    SharedClaimStore first;
    SharedClaimStore second;
    const std::string path = "/dev/hidraw3";
    EXPECT_TRUE(first.IsPathFree(path));
    EXPECT_EQ(first.TryClaimPath(path), ClaimResult::kClaimed);
    EXPECT_FALSE(second.IsPathFree(path));
    EXPECT_EQ(second.TryClaimPath(path), ClaimResult::kTaken);
    EXPECT_TRUE(second.ClaimPath("/tmp/unit.sock"));
    EXPECT_EQ(first.ClaimedPaths(), (std::vector<std::string>{"/dev/hidraw3", "/tmp/unit.sock"}));
    const std::string text = ReadText(config.Path() / "dsptune" / "dsptune.conf");
    EXPECT_NE(text.find("[KLT316.exe]\nUSB\\%252Fdev%252Fhidraw3=0\n"), std::string::npos) << text;

    first.ReleasePath(path);
    EXPECT_TRUE(second.IsPathFree(path));
    EXPECT_FALSE(second.IsPathFree("/tmp/unit.sock"));
    EXPECT_FALSE(fs::exists(config.Path() / "dsptune" / "dsptune.conf.lock"));
}

TEST(SharedClaimStore, ClaimsAndLocksLeftByACopyThatDiedAreTakenOver) {
    ConfigFolder config;
    const fs::path file = config_paths::SettingsFile();
    const pid_t dead = DeadProcess();
    WriteText(file, "[KLT316.exe]\nUSB\\%252Fdev%252Fhidraw1=0\nOwners\\%252Fdev%252Fhidraw1=" +
                        std::to_string(dead) + "\nUSB\\%252Fdev%252Fhidraw2=0\n");
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    WriteText(file.string() + ".lock", std::to_string(dead) + "\ndsptool\n" + host + "\n");

    SharedClaimStore store;
    EXPECT_TRUE(store.IsPathFree("/dev/hidraw1"));   // its owner is gone
    EXPECT_FALSE(store.IsPathFree("/dev/hidraw2"));  // names no owner: kept
    EXPECT_EQ(store.TryClaimPath("/dev/hidraw1"), ClaimResult::kClaimed);
    EXPECT_NE(ReadText(file).find("Owners\\%252Fdev%252Fhidraw1=" + std::to_string(::getpid())),
              std::string::npos);
    EXPECT_FALSE(fs::exists(file.string() + ".lock"));
}

TEST(ConfigLockFile, ALiveOwnerKeepsTheLockAndStaleOnesAreRecognised) {
    ConfigFolder config;
    const fs::path lockPath = config.Path() / "x.lock";
    ConfigLockFile mine(lockPath);
    ASSERT_TRUE(mine.Lock(std::chrono::milliseconds(100)));
    EXPECT_EQ(ReadText(lockPath), ConfigLockFile::OwnerText());
    EXPECT_FALSE(ConfigLockFile::IsStale(lockPath));
    ConfigLockFile other(lockPath);
    EXPECT_FALSE(other.Lock(std::chrono::milliseconds(50)));
    mine.Unlock();
    EXPECT_TRUE(other.Lock(std::chrono::milliseconds(50)));
    other.Unlock();

    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    const struct {
        std::string text;
        bool stale;
    } cases[] = {
        {std::to_string(DeadProcess()) + "\ndsptool\n" + host + "\n", true},
        {std::to_string(::getpid()) + "\nanother-program\n" + host + "\n", true},  // a reused id
        {std::to_string(::getpid()) + "\n\n" + host + "\n", false},
        {"garbage", false},  // could be half written: only old ones are stale
        {std::to_string(DeadProcess()) + "\ndsptool\nsome-other-host\n", false},
    };
    for (const auto& c : cases) {
        WriteText(lockPath, c.text);
        EXPECT_EQ(ConfigLockFile::IsStale(lockPath), c.stale) << c.text;
    }
}
