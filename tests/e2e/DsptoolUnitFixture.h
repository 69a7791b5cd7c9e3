#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "model/BlockLayout.h"
#include "model/ZT350Doc.h"
#include "support/ChildProcess.h"
#include "support/DsptoolRun.h"
#include "support/TestEnvironment.h"

namespace dsptool_unit {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// The eight output blocks as they travel, from a program file.
inline Bytes OutputBlocks(const fs::path& program) {
    const Bytes file = ReadBytes(program);
    Bytes blocks;
    for (int c = 0; c < kImageOutputs; ++c) {
        const auto from =
            file.begin() + static_cast<std::ptrdiff_t>(CZT350Doc::kMarkerSize + OutputBlockOffset(c));
        blocks.insert(blocks.end(), from, from + static_cast<std::ptrdiff_t>(kOutputBlockSentSize));
    }
    return blocks;
}

struct FailureCase {
    std::vector<std::string> args;
    int status;
    std::string says;
};

// Runs dsptool in a private folder and configuration; serves a unit on a socket on request (only
// where the socket bus exists: the tests that ask for it are in DsptoolUnitPosixTest.cpp).
class DsptoolUnitTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = test_environment::DsptoolFolder("dspe2e");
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
        server = std::make_unique<ChildProcess>(args, ChildProcess::Options{});
        ASSERT_TRUE(server->Started());
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (!fs::exists(socket) && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(10ms);
        }
        ASSERT_TRUE(fs::exists(socket));
    }

    void StopServer() {
        if (server == nullptr) {
            return;
        }
        server->Stop();
        const std::optional<ChildProcess::End> end = server->WaitExit(0ms);
        EXPECT_TRUE(end && end->exitCode == 0) << "server ended by signal " << (end ? end->signal : 0);
        EXPECT_FALSE(fs::exists(socket));
        server.reset();
    }

    RunResult Run(const std::vector<std::string>& args) { return RunDsptool(args, folder); }

    // A command against the served unit.
    RunResult Unit(std::vector<std::string> args) {
        args.insert(args.begin(), {"--virtual-hid", socket});
        return Run(args);
    }

    // Each case fails with its status and one line that says what it names.
    void ExpectFailures(const std::vector<FailureCase>& cases) {
        for (const FailureCase& c : cases) {
            const RunResult result = Run(c.args);
            EXPECT_EQ(result.status, c.status) << c.args.back() << ": " << result.err;
            EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
            EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        }
    }

    std::string File(const std::string& name) const { return (folder / name).string(); }

    fs::path folder;
    std::string socket;
    std::unique_ptr<ChildProcess> server;
};

}  // namespace dsptool_unit
