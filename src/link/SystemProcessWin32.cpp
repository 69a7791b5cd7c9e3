#include <windows.h>

#include <array>
#include <filesystem>

#include "link/SystemProcess.h"

namespace system_process {

namespace {

// Closes a process handle.
class ProcessHandle {
public:
    explicit ProcessHandle(long long pid)
        : handle_(pid > 0 ? ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid))
                          : nullptr) {}
    ProcessHandle(const ProcessHandle&) = delete;
    ProcessHandle& operator=(const ProcessHandle&) = delete;
    ~ProcessHandle() {
        if (handle_ != nullptr) {
            ::CloseHandle(handle_);
        }
    }
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_;
};

}  // namespace

// The creation time as a FILETIME count; a process id handed on after an exit gets a new one.
std::string StartOf(long long pid) {
    const ProcessHandle process(pid);
    FILETIME created{};
    FILETIME exited{};
    FILETIME kernel{};
    FILETIME user{};
    if (process.Get() == nullptr || !::GetProcessTimes(process.Get(), &created, &exited, &kernel, &user)) {
        return {};
    }
    return std::to_string((static_cast<unsigned long long>(created.dwHighDateTime) << 32) |
                          created.dwLowDateTime);
}

long long CurrentId() {
    return ::GetCurrentProcessId();
}

// A process that ended keeps its id while a handle to it is open: it is alive only while it has
// no exit code. One that belongs to another user cannot be opened but does run.
bool Alive(long long pid) {
    if (pid <= 0) {
        return false;
    }
    const ProcessHandle process(pid);
    if (process.Get() == nullptr) {
        return ::GetLastError() == ERROR_ACCESS_DENIED;
    }
    DWORD code = 0;
    return ::GetExitCodeProcess(process.Get(), &code) && code == STILL_ACTIVE;
}

std::string ProgramOf(long long pid) {
    const ProcessHandle process(pid);
    if (process.Get() == nullptr) {
        return {};
    }
    std::array<wchar_t, 32768> name{};
    DWORD size = static_cast<DWORD>(name.size());
    if (!::QueryFullProcessImageNameW(process.Get(), 0, name.data(), &size)) {
        return {};
    }
    return std::filesystem::path(std::wstring(name.data(), size)).filename().string();
}

std::string HostName() {
    std::array<char, MAX_COMPUTERNAME_LENGTH + 1> name{};
    DWORD size = static_cast<DWORD>(name.size());
    if (!::GetComputerNameA(name.data(), &size)) {
        return {};
    }
    return std::string(name.data(), size);
}

// Windows names no boot; process start times tell reused ids apart instead.
std::string BootId() {
    return {};
}

}  // namespace system_process
