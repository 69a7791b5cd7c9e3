#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A program a test starts and leaves running: stopped (SIGTERM, then SIGKILL; on Windows ended)
// and waited for when the object goes, so that no test leaves a process behind, whatever assertion
// ends it. One implementation per platform (ChildProcessPosix.cpp, ChildProcessWin32.cpp).
class ChildProcess {
public:
    struct Options {
        std::vector<std::string> environment;  // NAME=VALUE, added to or replacing the test's own
        std::string outputFile;                // stdout (and stderr) go here; empty: the null device
        int inheritedFd = -1;                  // POSIX: a descriptor the program keeps (e.g. Xvfb -displayfd)
        std::string errorFile;                 // stderr goes here; empty: with stdout
    };

    // How the program ended: its exit code, or (POSIX) the signal that ended it.
    struct End {
        std::optional<int> exitCode;
        int signal = 0;
    };

    ChildProcess(const std::vector<std::string>& arguments, const Options& options);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const;
    // The system's process id (for signals in POSIX-only tests).
    std::int64_t Id() const;
    bool Running();
    // How it ended once it has within the time; nullopt if it is still running.
    std::optional<End> WaitExit(std::chrono::milliseconds timeout);
    // Asks it to end (SIGTERM), and ends it if it has not within the grace time.
    void Stop(std::chrono::milliseconds grace = std::chrono::seconds(5));

private:
    struct Process;
    std::unique_ptr<Process> process_;
    std::optional<End> end_;
};

struct CommandResult {
    int exitCode = -1;   // -1: did not exit normally
    std::string output;  // stdout and stderr together
};

// Runs a program to its end (killed after the time-out) and returns what it printed.
CommandResult RunCommand(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment = {},
                         std::chrono::milliseconds timeout = std::chrono::seconds(30));

// The test's own environment as NAME=VALUE entries (UTF-8).
std::vector<std::string> ProcessEnvironment();

// The test's environment with NAME=VALUE entries added or replaced.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& changes);

// True if a program of that name is on PATH.
bool OnPath(const std::string& program);
