#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The file calls of the settings lock (ConfigLockFile). One implementation per platform
// (LockFileCallsPosix.cpp, LockFileCallsWin32.cpp).
namespace lock_file_calls {

enum class Created {
    kCreated,  // the file is new and holds the text
    kExists,   // another copy holds the lock
    kFailed,   // the folder cannot take it, or the text could not be written (nothing is left)
};

// Creates the file only if it does not exist yet, with the text in it. On kFailed, failure says
// why in the system's words.
Created CreateExclusive(const std::filesystem::path& path, std::string_view text, std::string& failure);

// What tells this file from another created later under the same name (inode, file index);
// nothing when it cannot be read.
std::optional<std::uint64_t> Identity(const std::filesystem::path& path);

}  // namespace lock_file_calls
