/*
 * Takes the settings-file lock by creating the lock file exclusively with this process's owner
 * text, and tries again every kRetryPause until the deadline passes. When the file already exists,
 * IsStale reads its three owner lines and judges whether the owner is gone. A stale file is
 * removed and creation is tried again at once, with no pause. held_ makes repeated Lock and Unlock
 * calls harmless, and the destructor unlocks, so a held lock file goes away with its object.
 */
#include "link/ConfigLockFile.h"

#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "link/LockFileCalls.h"
#include "link/SystemProcess.h"

namespace {

// The deadline is checked before each pause, so a wait of zero makes one attempt and then gives
// up, apart from retries after removing a stale file.
constexpr std::chrono::milliseconds kRetryPause{5};
// At most this many bytes of a lock file are read; the rest is ignored.
constexpr std::size_t kLockTextLimit = 4096;

struct LockOwner {
    long long pid = 0;
    std::string program;
    std::string host;
};

using system_process::HostName;
using system_process::ProgramOf;

// Nothing when the file cannot be opened, has fewer than three lines, or has an unusable pid line;
// IsStale then falls back to the file's age.
std::optional<LockOwner> ReadOwner(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string text(kLockTextLimit, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    std::istringstream lines(text);
    std::string pidLine;
    LockOwner owner;
    if (!std::getline(lines, pidLine) || !std::getline(lines, owner.program) ||
        !std::getline(lines, owner.host)) {
        return std::nullopt;
    }
    // The pid line must be a whole positive number: "1234" gives 1234, while "1234 ", "12a" or "0"
    // are rejected, so a file caught half-written counts as unreadable.
    const auto [end, error] = std::from_chars(pidLine.data(), pidLine.data() + pidLine.size(), owner.pid);
    if (error != std::errc() || end != pidLine.data() + pidLine.size() || owner.pid <= 0) {
        return std::nullopt;
    }
    return owner;
}

// False when the modification time cannot be read, for example because the file was removed
// meanwhile, so such a file is never judged old here.
bool OlderThan(const std::filesystem::path& path, std::chrono::seconds age) {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path, error);
    return !error && std::filesystem::file_time_type::clock::now() - written > age;
}

}  // namespace

ConfigLockFile::ConfigLockFile(std::filesystem::path path) : path_(std::move(path)) {}

ConfigLockFile::~ConfigLockFile() {
    Unlock();
}

std::string ConfigLockFile::OwnerText() {
    const long long pid = system_process::CurrentId();
    return std::to_string(pid) + '\n' + ProgramOf(pid) + '\n' + HostName() + '\n';
}

// The outcome is kept in lastCreate_ so Lock can tell an existing lock from a folder that cannot
// be written; failure_ receives the system's reason.
bool ConfigLockFile::TryCreate() {
    lastCreate_ = lock_file_calls::CreateExclusive(path_, OwnerText(), failure_);
    return lastCreate_ == lock_file_calls::Created::kCreated;
}

// Already holding returns true without touching the file. failure_ is cleared so that a wait lost
// to a live owner leaves it empty.
bool ConfigLockFile::Lock(std::chrono::milliseconds wait) {
    if (held_) {
        return true;
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    failure_.clear();
    for (;;) {
        if (TryCreate()) {
            held_ = true;
            return true;
        }
        if (lastCreate_ != lock_file_calls::Created::kExists) {
            return false;  // the folder cannot be written: no lock to be had
        }
        // Nothing when the file vanished between the failed creation and this call; it is then not
        // judged, and the loop waits and tries to create it again.
        const std::optional<std::uint64_t> judged = lock_file_calls::Identity(path_);
        if (judged && IsStale(path_)) {
            // Remove only the file that was judged, not one a faster copy created meanwhile.
            if (lock_file_calls::Identity(path_) == judged) {
                std::error_code ignored;
                std::filesystem::remove(path_, ignored);
            }
            // Creation is retried right away even when the identity changed and nothing was
            // removed, since the new file is judged afresh on the next pass.
            continue;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(kRetryPause);
    }
}

// Only a lock this object holds is removed, so calling Unlock without holding leaves another
// copy's file alone.
void ConfigLockFile::Unlock() {
    if (held_) {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
        held_ = false;
    }
}

// For example, a readable lock of this host whose pid no longer runs is stale at once. One whose
// pid runs a program named differently is stale too, because the id was reused. If either program
// name is empty, the lock is kept.
bool ConfigLockFile::IsStale(const std::filesystem::path& path) {
    const std::optional<LockOwner> owner = ReadOwner(path);
    if (!owner) {
        // Being written right now, or left half-written long ago.
        return OlderThan(path, kStaleAge);
    }
    // Processes of another host cannot be checked from here, so only the file's age counts; an
    // empty host line is treated as this host.
    if (!owner->host.empty() && owner->host != HostName()) {
        return OlderThan(path, kStaleAge);
    }
    const std::optional<system_process::ProcessStamp> running = system_process::Running(owner->pid);
    if (!running) {
        return true;
    }
    return !owner->program.empty() && !running->program.empty() && running->program != owner->program;
}
