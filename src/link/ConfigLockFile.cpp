#include "link/ConfigLockFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

namespace {

constexpr std::chrono::milliseconds kRetryPause{5};
constexpr std::size_t kLockTextLimit = 4096;

struct LockOwner {
    long long pid = 0;
    std::string program;
    std::string host;
};

std::string HostName() {
    std::array<char, 256> name{};
    if (::gethostname(name.data(), name.size() - 1) != 0) {
        return {};
    }
    return name.data();
}

// The file name of the program a process runs; empty when it cannot be seen (then a live process
// id alone keeps a claim).
std::string ProgramOf([[maybe_unused]] long long pid) {
#if defined(__linux__)
    std::error_code error;
    const auto target = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
    return error ? std::string() : target.filename().string();
#else
    return {};
#endif
}

bool ProcessAlive(long long pid) {
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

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
    const auto [end, error] = std::from_chars(pidLine.data(), pidLine.data() + pidLine.size(), owner.pid);
    if (error != std::errc() || end != pidLine.data() + pidLine.size() || owner.pid <= 0) {
        return std::nullopt;
    }
    return owner;
}

bool OlderThan(const std::filesystem::path& path, std::chrono::seconds age) {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path, error);
    return !error && std::filesystem::file_time_type::clock::now() - written > age;
}

}  // namespace

ConfigLockFile::ConfigLockFile(std::filesystem::path path) : m_path(std::move(path)) {}

ConfigLockFile::~ConfigLockFile() {
    Unlock();
}

std::string ConfigLockFile::OwnerText() {
    return std::to_string(::getpid()) + '\n' + ProgramOf(::getpid()) + '\n' + HostName() + '\n';
}

bool ConfigLockFile::TryCreate() {
    const int fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        return false;
    }
    const std::string text = OwnerText();
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    if (!written) {
        // A lock nobody can recognise would only be taken over after kStaleAge.
        ::unlink(m_path.c_str());
    }
    return written;
}

bool ConfigLockFile::Lock(std::chrono::milliseconds wait) {
    if (m_held) {
        return true;
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (TryCreate()) {
            m_held = true;
            return true;
        }
        if (errno != EEXIST) {
            return false;  // the folder cannot be written: no lock to be had
        }
        struct stat judged {};
        if (::stat(m_path.c_str(), &judged) == 0 && IsStale(m_path)) {
            // Remove only the file that was judged, not one a faster copy created meanwhile.
            struct stat now {};
            if (::stat(m_path.c_str(), &now) == 0 && now.st_ino == judged.st_ino) {
                ::unlink(m_path.c_str());
            }
            continue;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(kRetryPause);
    }
}

void ConfigLockFile::Unlock() {
    if (m_held) {
        ::unlink(m_path.c_str());
        m_held = false;
    }
}

bool ConfigLockFile::IsStale(const std::filesystem::path& path) {
    const std::optional<LockOwner> owner = ReadOwner(path);
    if (!owner) {
        // Being written right now, or left half-written long ago.
        return OlderThan(path, kStaleAge);
    }
    if (!owner->host.empty() && owner->host != HostName()) {
        return OlderThan(path, kStaleAge);
    }
    if (!ProcessAlive(owner->pid)) {
        return true;
    }
    const std::string running = ProgramOf(owner->pid);
    return !owner->program.empty() && !running.empty() && running != owner->program;
}
