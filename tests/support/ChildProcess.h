#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// A program a test starts and leaves running: stopped (SIGTERM, then SIGKILL) and reaped when the
// object goes, so that no test leaves a process behind, whatever assertion ends it.
class ChildProcess {
public:
    struct Options {
        std::vector<std::string> environment;  // NAME=VALUE, added to or replacing the test's own
        std::string outputFile;                // stdout and stderr go here; empty: /dev/null
        int inheritedFd = -1;                  // a descriptor the program keeps (e.g. Xvfb -displayfd)
    };

    ChildProcess(const std::vector<std::string>& arguments, const Options& options);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    bool Running();
    void Signal(int signal) const;
    // The wait status once the program has ended within the time; nullopt if it is still running.
    std::optional<int> WaitExit(std::chrono::milliseconds timeout);
    // SIGTERM, and SIGKILL if it has not ended within the grace time.
    void Stop(std::chrono::milliseconds grace = std::chrono::seconds(5));

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

struct CommandResult {
    int exitCode = -1;   // -1: did not exit normally
    std::string output;  // stdout and stderr together
};

// Runs a program to its end (killed after the time-out) and returns what it printed.
CommandResult RunCommand(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment = {},
                         std::chrono::milliseconds timeout = std::chrono::seconds(30));

// The test's environment with NAME=VALUE entries added or replaced.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& changes);

// True if a program of that name is on PATH.
bool OnPath(const std::string& program);
