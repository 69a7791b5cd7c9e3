// Two copies of the tuning program and one unit, served by another process, as a user runs them
// (offscreen, no display needed): the copy that started first holds the unit and records its claim
// in the user's settings; the second copy waits. A polite kill ends the first copy as closing its
// window would, letting the unit go, and the second copy then connects by itself.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildProcess.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

class TwoWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/dsptwoXXXXXX";
        folder_ = ::mkdtemp(pattern);
        fs::create_directories(folder_ / "config");
        fs::create_directories(folder_ / "runtime");
        fs::permissions(folder_ / "runtime", fs::perms::owner_all);
        environment_ = {"QT_QPA_PLATFORM=offscreen", "XDG_CONFIG_HOME=" + (folder_ / "config").string(),
                        "XDG_RUNTIME_DIR=" + (folder_ / "runtime").string(), "LANG=C", "DSP_VIRTUAL_HID="};
        socket_ = (folder_ / "unit").string();
        unit_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{DSPTOOL_PATH, "simulate", "--listen", socket_},
            ChildProcess::Options{environment_, (folder_ / "unit.log").string(), -1, {}});
        ASSERT_TRUE(unit_->Started());
        ASSERT_TRUE(WaitUntil([&] { return fs::exists(socket_); }, 10s)) << ReadText(folder_ / "unit.log");
    }

    void TearDown() override {
        unit_.reset();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    std::unique_ptr<ChildProcess> StartWindow(const std::string& log,
                                              const std::vector<std::string>& more = {}) const {
        std::vector<std::string> command = {DSPTUNE_PATH, "--lang", "en", "--virtual-hid", socket_};
        command.insert(command.end(), more.begin(), more.end());
        auto window = std::make_unique<ChildProcess>(
            command, ChildProcess::Options{environment_, (folder_ / log).string(), -1, {}});
        EXPECT_TRUE(window->Started());
        return window;
    }

    // The process ids the claims in the user's settings name.
    std::vector<long long> Claimants() const {
        std::vector<long long> owners;
        std::istringstream lines(ReadText(folder_ / "config" / "dsptune" / "dsptune.conf"));
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("Owners\\", 0) == 0) {
                owners.push_back(std::atoll(line.c_str() + line.find('=') + 1));
            }
        }
        return owners;
    }

    fs::path folder_;
    std::vector<std::string> environment_;
    std::string socket_;
    std::unique_ptr<ChildProcess> unit_;
};

TEST_F(TwoWindowsTest, AKilledWindowLetsTheUnitGoAndTheWaitingOneTakesIt) {
    std::unique_ptr<ChildProcess> first = StartWindow("first.log");
    ASSERT_TRUE(WaitUntil([&] { return Claimants() == std::vector<long long>{first->Id()}; }, 20s))
        << ReadText(folder_ / "first.log");
    std::unique_ptr<ChildProcess> second = StartWindow("second.log", {"--new-instance"});
    // A copy of its own (one copy per session would hand the request to the first); it looks,
    // finds the unit held, and waits.
    std::this_thread::sleep_for(2s);
    EXPECT_TRUE(second->Running()) << ReadText(folder_ / "second.log");
    EXPECT_EQ(Claimants(), std::vector<long long>{first->Id()});

    ::kill(static_cast<pid_t>(first->Id()), SIGTERM);
    const std::optional<ChildProcess::End> status = first->WaitExit(20s);
    ASSERT_TRUE(status.has_value());
    ASSERT_TRUE(status->exitCode.has_value()) << "ended by signal " << status->signal;
    EXPECT_EQ(*status->exitCode, 128 + SIGTERM);
    EXPECT_TRUE(WaitUntil([&] { return Claimants() == std::vector<long long>{second->Id()}; }, 20s))
        << ReadText(folder_ / "second.log");

    ::kill(static_cast<pid_t>(second->Id()), SIGTERM);
    ASSERT_TRUE(second->WaitExit(20s).has_value());
    EXPECT_TRUE(Claimants().empty());
}

}  // namespace
