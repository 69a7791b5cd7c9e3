/*
 * POSIX side of ChildProcess. Spawn starts the program with posix_spawnp, with stdin on /dev/null,
 * stdout appended to a file and stderr joined to it or truncated into its own file. WaitExit polls
 * waitpid and keeps the first result in end_. Stop and the destructor call it, so an ended child
 * is reaped once and later calls return the kept result.
 */
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

#include "support/ChildProcess.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

// The pointers aim into the strings' own buffers, so the strings must outlive every use. The final
// nullptr ends the array as argv and envp require.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (std::string& s : strings) {
        pointers.push_back(s.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

pid_t Spawn(const std::vector<std::string>& arguments, const ChildProcess::Options& options) {
    if (arguments.empty()) {
        // Without a program name nothing starts; the pid of -1 makes Started false.
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string output = options.outputFile.empty() ? std::string("/dev/null") : options.outputFile;
    // The child never waits on the test's terminal for input.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Appended rather than truncated, so output already in the file is kept.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    if (options.errorFile.empty()) {
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, options.errorFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    if (options.inheritedFd >= 0) {
        // dup2 onto itself clears close-on-exec in the child only.
        posix_spawn_file_actions_adddup2(&actions, options.inheritedFd, options.inheritedFd);
    }
    // Copies, because Pointers needs non-const buffers and the strings must live until
    // posix_spawnp returns.
    std::vector<std::string> args = arguments;
    std::vector<std::string> env = MergedEnvironment(options.environment);
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(env);
    pid_t pid = -1;
    // posix_spawnp searches PATH for argv[0] when it has no slash.
    const int failed = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // Any spawn failure gives -1, the same as an empty argument list.
    return failed == 0 ? pid : -1;
}

}  // namespace

struct ChildProcess::Process {
    pid_t pid = -1;
};

std::vector<std::string> ProcessEnvironment() {
    std::vector<std::string> entries;
    for (char** e = environ; *e != nullptr; ++e) {
        entries.emplace_back(*e);
    }
    return entries;
}

// Splits PATH at each colon and skips empty parts, so "a::b" checks a and then b. A match needs an
// executable file of that name.
bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string rest = path != nullptr ? path : "";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string folder = rest.substr(0, colon);
        rest = colon == std::string::npos ? std::string() : rest.substr(colon + 1);
        if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const Options& options)
    : process_(std::make_unique<Process>(Process{Spawn(arguments, options)})) {}

ChildProcess::~ChildProcess() {
    Stop();
}

bool ChildProcess::Started() const {
    return process_->pid > 0;
}

std::int64_t ChildProcess::Id() const {
    return process_->pid;
}

bool ChildProcess::Running() {
    // A zero time-out makes WaitExit check once without waiting.
    return Started() && !WaitExit(0ms).has_value();
}

std::optional<ChildProcess::End> ChildProcess::WaitExit(std::chrono::milliseconds timeout) {
    // A kept end is returned again without calling waitpid, which could fail once the child is
    // reaped.
    if (end_ || !Started()) {
        return end_;
    }
    const auto until = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        // WNOHANG returns 0 while the child runs, so the loop polls every 10 ms until the
        // deadline.
        const pid_t done = ::waitpid(process_->pid, &status, WNOHANG);
        // EINTR only means a signal interrupted the call, so it is retried.
        if (done == process_->pid || (done < 0 && errno != EINTR)) {
            end_ = WIFEXITED(status) ? End{WEXITSTATUS(status), 0}
                                     : End{std::nullopt, WIFSIGNALED(status) ? WTERMSIG(status) : 0};
            return end_;
        }
        if (std::chrono::steady_clock::now() >= until) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(10ms);
    }
}

void ChildProcess::Stop(std::chrono::milliseconds grace) {
    // Nothing to stop if it never started or has already been reaped.
    if (!Started() || end_) {
        return;
    }
    ::kill(process_->pid, SIGTERM);
    if (!WaitExit(grace)) {
        ::kill(process_->pid, SIGKILL);
        // Waits after SIGKILL as well, so the child is reaped and not left as a zombie.
        WaitExit(std::chrono::hours(1));
    }
}
