// The claim store shared by every copy of the program through the settings file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>

#include "link/ClaimSection.h"
#include "link/ConfigLockFile.h"
#include "link/ConfigPaths.h"
#include "link/LinkTestSupport.h"
#include "link/ProcessClaimStore.h"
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
    EXPECT_EQ(claims.Owner("/dev/hidraw3").pid, 0);
    claims.Add("/dev/hidraw7", ClaimOwner{.pid = 4242});
    claims.Remove("/dev/hidraw3");
    EXPECT_EQ(
        claims.Text(),
        "[DSP-712-EVO.exe]\nUSB\\Name=\"/home/u/a b.mva\"\nUSB\\Path=/x/DataFile/*.bin\n\n"
        "[KLT316.exe]\nOther\\keep=1\nUSB\\%252Fdev%252Fhidraw7=0\nOwners\\%252Fdev%252Fhidraw7=4242\n\n"
        "[Z]\na=b\n");
    ClaimSection again(claims.Text());
    EXPECT_EQ(again.Paths(), std::vector<std::string>{"/dev/hidraw7"});
    EXPECT_EQ(again.Owner("/dev/hidraw7").pid, 4242);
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

// A claim holds only while the very process that made it runs: a live id that now runs another
// program or started later, or a claim from an earlier boot, is stale.
TEST(SharedClaimStore, AClaimHoldsOnlyWhileTheProcessThatMadeItRuns) {
    ConfigFolder config;
    const ClaimOwner self = ClaimOwner::Current();
    ASSERT_FALSE(self.started.empty());
    ASSERT_FALSE(self.boot.empty());
    ASSERT_FALSE(self.program.empty());
    const auto with = [&](auto change) {
        ClaimOwner owner = self;
        change(owner);
        return owner.Text();
    };
    const struct {
        const char* name;
        std::string owner;  // the Owners value; empty: the claim names none
        bool held;
    } cases[] = {
        {"this process", self.Text(), true},
        {"an older copy's bare id", std::to_string(self.pid), true},
        {"no owner named", "", true},
        {"a process that has gone", with([](ClaimOwner& o) { o.pid = DeadProcess(); }), false},
        {"the id now runs another program", with([](ClaimOwner& o) { o.program = "another-program"; }),
         false},
        {"the id was handed to a later process", with([](ClaimOwner& o) { o.started = "1"; }), false},
        {"made before the last boot",
         with([](ClaimOwner& o) { o.boot = "00000000-0000-0000-0000-000000000000"; }), false},
        {"a program name with spaces", with([](ClaimOwner& o) { o.program = "my dsp tool"; }), false},
    };
    const fs::path file = config_paths::SettingsFile();
    for (const auto& c : cases) {
        std::string text = "[KLT316.exe]\nUSB\\%252Fdev%252Fhidraw1=0\n";
        if (!c.owner.empty()) {
            text += "Owners\\%252Fdev%252Fhidraw1=" + c.owner + "\n";
        }
        WriteText(file, text);
        SharedClaimStore store;
        EXPECT_EQ(store.IsPathFree("/dev/hidraw1"), !c.held) << c.name;
        EXPECT_EQ(store.TryClaimPath("/dev/hidraw1"), c.held ? ClaimResult::kTaken : ClaimResult::kClaimed)
            << c.name;
    }
    // What a claim records reads back whole, and names its holder for a user who cannot have the unit.
    const ClaimOwner read = ClaimSection(ReadText(file)).Owner("/dev/hidraw1");
    EXPECT_EQ(read.Text(), self.Text());
    EXPECT_EQ(ClaimOwner::Parse(with([](ClaimOwner& o) { o.program = "my dsp tool"; })).program,
              "my dsp tool");
    EXPECT_EQ(read.Describe(), self.program + " (PID " + std::to_string(::getpid()) + ")");
}

// A unit reached under a second name (a symbolic link to its node or socket) meets the claim made
// under the first, in the store shared by all copies and in the one of a single process alike.
TEST(ClaimStores, ASecondSpellingOfAClaimedPathIsTheSameUnit) {
    ConfigFolder config;
    link_test::TempDir dir;
    const std::string node = dir.File("hidraw5");
    WriteText(node, "");
    const std::string link = dir.File("dsp-unit");
    fs::create_symlink(node, link);
    const std::string dotted = dir.File(".") + "/./hidraw5";

    SharedClaimStore shared;
    ProcessClaimStore local;
    for (ClaimStore* store : std::initializer_list<ClaimStore*>{&shared, &local}) {
        EXPECT_EQ(store->TryClaimPath(node), ClaimResult::kClaimed);
        EXPECT_EQ(store->TryClaimPath(link), ClaimResult::kTaken);
        EXPECT_EQ(store->TryClaimPath(dotted), ClaimResult::kTaken);
        EXPECT_FALSE(store->IsPathFree(link));
        store->ReleasePath(link);
        EXPECT_TRUE(store->IsPathFree(node));
        // A path that names no file (a unit gone, a simulated one) is taken as it is spelt.
        EXPECT_EQ(store->TryClaimPath("sim:0"), ClaimResult::kClaimed);
        EXPECT_EQ(store->TryClaimPath("sim:0"), ClaimResult::kTaken);
        store->ReleasePath("sim:0");
    }
}

// A store that cannot be written says why and records nothing; nothing throws.
TEST(SharedClaimStore, AStoreThatCannotBeWrittenSaysWhy) {
    const struct {
        const char* name;
        std::function<void(const fs::path& settings)> spoil;
    } cases[] = {
        {"the settings file is a folder", [](const fs::path& settings) { fs::create_directories(settings); }},
        {"the settings folder is a file",
         [](const fs::path& settings) { WriteText(settings.parent_path(), "not a folder"); }},
    };
    for (const auto& c : cases) {
        ConfigFolder config;
        const fs::path settings = config_paths::SettingsFile();
        fs::create_directories(config.Path());
        c.spoil(settings);
        SharedClaimStore store;
        EXPECT_TRUE(store.Failure().empty()) << c.name;
        EXPECT_TRUE(store.IsPathFree("/dev/hidraw2")) << c.name;
        EXPECT_EQ(store.TryClaimPath("/dev/hidraw2"), ClaimResult::kNotStored) << c.name;
        EXPECT_NE(store.Failure().find(settings.string()), std::string::npos)
            << c.name << ": " << store.Failure();
        EXPECT_TRUE(store.IsPathFree("/dev/hidraw2")) << c.name;
    }
}

// While a unit restarts under a claim and comes back under a path not known yet, no other copy
// takes a path nobody holds; the claim then moves to the new path in one step.
TEST(ClaimStores, AUnitAwayRestartingKeepsItsClaimUntilItIsBackUnderItsNewPath) {
    ConfigFolder config;
    SharedClaimStore shared;
    SharedClaimStore sharedOther;
    ProcessClaimStore local;
    const std::pair<ClaimStore*, ClaimStore*> stores[] = {{&shared, &sharedOther}, {&local, &local}};
    for (const auto& [mine, other] : stores) {
        ASSERT_EQ(mine->TryClaimPath("/dev/hidraw3"), ClaimResult::kClaimed);
        ASSERT_EQ(other->TryClaimPath("/dev/hidraw9"), ClaimResult::kClaimed);
        mine->AwaitReturn("/dev/hidraw3");
        EXPECT_EQ(other->TryClaimPath("/dev/hidraw4"), ClaimResult::kTaken);
        ASSERT_TRUE(other->Holder("/dev/hidraw4"));
        EXPECT_EQ(other->Holder("/dev/hidraw4")->pid, ::getpid());
        // The returning unit does not take a unit another copy holds.
        EXPECT_EQ(mine->ClaimReturnedPath("/dev/hidraw3", "/dev/hidraw9"), ClaimResult::kTaken);
        EXPECT_EQ(mine->ClaimReturnedPath("/dev/hidraw3", "/dev/hidraw4"), ClaimResult::kClaimed);
        EXPECT_TRUE(other->IsPathFree("/dev/hidraw3"));
        EXPECT_FALSE(other->IsPathFree("/dev/hidraw4"));
        EXPECT_EQ(other->TryClaimPath("/dev/hidraw5"), ClaimResult::kClaimed);  // the wait is over
        // A restart that ends with the connection lets everything go.
        mine->AwaitReturn("/dev/hidraw4");
        mine->ReleasePath("/dev/hidraw4");
        EXPECT_EQ(other->TryClaimPath("/dev/hidraw6"), ClaimResult::kClaimed);
        for (const char* path : {"/dev/hidraw5", "/dev/hidraw6", "/dev/hidraw9"}) {
            other->ReleasePath(path);
        }
    }
}
