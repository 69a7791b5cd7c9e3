/*
 * Implements the lock file calls with Win32. CREATE_NEW creates the lock file only if it is
 * absent, then the text is written, and a file that was only partly written is deleted. The
 * identity is the file index that the volume gives the file.
 */
#include <windows.h>

#include <system_error>

#include "link/LockFileCalls.h"

namespace lock_file_calls {

Created CreateExclusive(const std::filesystem::path& path, std::string_view text, std::string& failure) {
    // Share mode 0 stops anyone else from opening the file while the text is written.
    const HANDLE file =
        ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
            return Created::kExists;
        }
        failure = std::system_category().message(static_cast<int>(error));
        return Created::kFailed;
    }
    DWORD written = 0;
    // A short write counts as a failure even when WriteFile itself succeeds.
    const bool whole = ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                       written == text.size();
    // Read before CloseHandle, which may overwrite the last error.
    const DWORD writeError = ::GetLastError();
    ::CloseHandle(file);
    if (!whole) {
        failure = std::system_category().message(static_cast<int>(writeError));
        ::DeleteFileW(path.c_str());
        return Created::kFailed;
    }
    return Created::kCreated;
}

std::optional<std::uint64_t> Identity(const std::filesystem::path& path) {
    // Only attributes are requested, with every share mode, so the index can be read while another
    // process has the file open.
    const HANDLE file = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    const bool read = ::GetFileInformationByHandle(file, &information);
    ::CloseHandle(file);
    if (!read) {
        return std::nullopt;
    }
    // The two 32-bit halves make one number: high 1 and low 2 give 0x100000002.
    return (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
}

}  // namespace lock_file_calls
