/*
 * Windows side of ChildProcess. The constructor builds a quoted wide command line and a UTF-16
 * environment block, and opens inheritable handles for the standard streams. It starts the program
 * with CreateProcessW and then closes its own copies of those handles. WaitExit waits on the
 * process handle and keeps the exit code in end_. Stop terminates the process at once, and the
 * destructor stops it and closes the handle.
 */
#include <windows.h>

#include <cwchar>
#include <thread>

#include "support/ChildProcess.h"

namespace {

using namespace std::chrono_literals;

std::wstring Wide(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    // The first call only measures the UTF-16 length; the second fills a string of that size.
    const int size =
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

std::string Utf8(const std::wstring& text) {
    if (text.empty()) {
        return {};
    }
    // Same two-step conversion in the other direction: measure, then fill.
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size, nullptr,
                          nullptr);
    return utf8;
}

// One argument as the C runtime's command-line parser reads it back: quoted, with the
// backslashes before a quote doubled.
std::wstring Quoted(const std::wstring& argument) {
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes only escape when a quote follows: with `a\"b`, the one backslash becomes
        // three before the quote, giving `"a\\\"b"`.
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    // Trailing backslashes come before the closing quote, so they are doubled: `C:\dir\` gives
    // `"C:\dir\\"`.
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

// A handle the child inherits, for a file opened to be written (appended) or the null device.
HANDLE Inheritable(const std::string& path, bool append) {
    // bInheritHandle is TRUE so that the child, started with inheritance on, receives the handle.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const std::wstring name = path.empty() ? std::wstring(L"NUL") : Wide(path);
    // Appending opens or creates the file and writes only at its end. Otherwise the file is
    // created anew or truncated. Sharing every mode lets the test read the file while the child
    // writes it.
    const HANDLE file = ::CreateFileW(name.c_str(), append ? FILE_APPEND_DATA : GENERIC_WRITE | GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                                      append ? OPEN_ALWAYS : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    return file;
}

void CloseIfOpen(HANDLE handle) {
    if (handle != INVALID_HANDLE_VALUE && handle != nullptr) {
        ::CloseHandle(handle);
    }
}

}  // namespace

struct ChildProcess::Process {
    HANDLE handle = nullptr;
    DWORD id = 0;
};

std::vector<std::string> ProcessEnvironment() {
    std::vector<std::string> entries;
    wchar_t* block = ::GetEnvironmentStringsW();
    // The block is a run of null-terminated entries ended by an empty one; each step skips an
    // entry and its terminator.
    for (const wchar_t* entry = block; entry != nullptr && *entry != L'\0'; entry += std::wcslen(entry) + 1) {
        // Entries such as "=C:=C:\\" keep the drives' folders; they are not variables.
        if (*entry != L'=') {
            entries.push_back(Utf8(entry));
        }
    }
    ::FreeEnvironmentStringsW(block);
    return entries;
}

bool OnPath(const std::string& program) {
    const std::wstring name = Wide(program);
    // Searches in the system's default search order, adding .exe when the name has no extension.
    return ::SearchPathW(nullptr, name.c_str(), L".exe", 0, nullptr, nullptr) != 0;
}

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const Options& options)
    : process_(std::make_unique<Process>()) {
    if (arguments.empty()) {
        // The handle stays null, so Started is false and Stop and WaitExit do nothing.
        return;
    }
    std::wstring commandLine;
    for (const std::string& argument : arguments) {
        commandLine += (commandLine.empty() ? L"" : L" ") + Quoted(Wide(argument));
    }
    std::wstring environment;
    for (const std::string& entry : MergedEnvironment(options.environment)) {
        // Each entry ends with its own null, and the extra null after the loop ends the block;
        // CREATE_UNICODE_ENVIRONMENT tells Windows the block is UTF-16.
        environment += Wide(entry) + L'\0';
    }
    environment += L'\0';

    const HANDLE input = Inheritable({}, false);
    // With no output file, the null device needs no append mode.
    const HANDLE output = Inheritable(options.outputFile, !options.outputFile.empty());
    // Without an error file, stderr shares the output handle.
    const HANDLE error = options.errorFile.empty() ? output : Inheritable(options.errorFile, false);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = error;
    PROCESS_INFORMATION started{};
    if (::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                         environment.data(), nullptr, &startup, &started)) {
        ::CloseHandle(started.hThread);
        // The thread handle was closed above; only the process handle is kept for waiting and
        // terminating.
        process_->handle = started.hProcess;
        process_->id = started.dwProcessId;
    }
    // The child holds its own inherited copies, so the parent's handles are closed whether or not
    // it started.
    CloseIfOpen(input);
    CloseIfOpen(output);
    // A shared handle is closed only once.
    if (error != output) {
        CloseIfOpen(error);
    }
}

ChildProcess::~ChildProcess() {
    Stop();
    CloseIfOpen(process_->handle);
}

bool ChildProcess::Started() const {
    return process_->handle != nullptr;
}

std::int64_t ChildProcess::Id() const {
    return process_->id;
}

bool ChildProcess::Running() {
    return Started() && !WaitExit(0ms).has_value();
}

std::optional<ChildProcess::End> ChildProcess::WaitExit(std::chrono::milliseconds timeout) {
    if (end_ || !Started()) {
        return end_;
    }
    // A zero time-out checks once; any result other than signalled counts as still running.
    if (::WaitForSingleObject(process_->handle, static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) {
        return std::nullopt;
    }
    DWORD code = 0;
    ::GetExitCodeProcess(process_->handle, &code);
    // Windows gives only an exit code, so signal stays 0.
    end_ = End{static_cast<int>(code), 0};
    return end_;
}

// Windows has no polite request to end a console program from outside: it is ended at once.
void ChildProcess::Stop(std::chrono::milliseconds) {
    // Nothing to end if it never started or its end is already known.
    if (!Started() || end_) {
        return;
    }
    ::TerminateProcess(process_->handle, 1);
    // Waits so that the exit code, 1 from TerminateProcess, is kept in end_.
    WaitExit(std::chrono::hours(1));
}
