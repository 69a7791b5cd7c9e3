#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "link/SystemProcess.h"

namespace system_process {

namespace {

[[maybe_unused]] std::string FirstLine(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::getline(in, line);
    return line;
}

}  // namespace

// Field 22 of /proc/PID/stat: the start time in clock ticks after boot. The program's name in
// field 2 may hold spaces and parentheses, so counting starts after its last ')'.
std::string StartOf([[maybe_unused]] long long pid) {
#if defined(__linux__)
    const std::string stat = FirstLine("/proc/" + std::to_string(pid) + "/stat");
    const auto close = stat.rfind(')');
    if (close == std::string::npos) {
        return {};
    }
    std::string_view rest = std::string_view(stat).substr(close + 1);
    constexpr int kFieldsAfterName = 20;  // fields 3..22
    for (int field = 0; field < kFieldsAfterName - 1; ++field) {
        const auto start = rest.find_first_not_of(' ');
        const auto end = start == std::string_view::npos ? start : rest.find(' ', start);
        if (end == std::string_view::npos) {
            return {};
        }
        rest.remove_prefix(end);
    }
    const auto start = rest.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        return {};
    }
    rest.remove_prefix(start);
    return std::string(rest.substr(0, rest.find(' ')));
#else
    return {};
#endif
}

long long CurrentId() {
    return ::getpid();
}

bool Alive(long long pid) {
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

// The kernel marks the program of a process whose file was replaced since it started (an update
// while it runs); it is still the same program.
std::string ProgramOf([[maybe_unused]] long long pid) {
#if defined(__linux__)
    std::error_code error;
    const auto target = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
    if (error) {
        return {};
    }
    std::string name = target.filename().string();
    constexpr std::string_view kReplaced = " (deleted)";
    if (name.ends_with(kReplaced)) {
        name.resize(name.size() - kReplaced.size());
    }
    return name;
#else
    return {};
#endif
}

std::string HostName() {
    std::array<char, 256> name{};
    if (::gethostname(name.data(), name.size() - 1) != 0) {
        return {};
    }
    return name.data();
}

std::string BootId() {
#if defined(__linux__)
    return FirstLine("/proc/sys/kernel/random/boot_id");
#else
    return {};
#endif
}

}  // namespace system_process
