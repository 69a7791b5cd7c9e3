#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "link/LockFileCalls.h"

// An exclusive lock on the settings file, held while one copy of the program reads, changes and
// rewrites it. The lock is a file created only if it does not exist; it holds the owner's process
// id, program name and host name, one per line, the form the Qt settings class writes and reads
// for the same file, so our copies and Qt's settings writer exclude each other.
//
// A lock left behind by a copy that died is taken over: its process is gone, or runs another
// program under a reused id, or (when the file cannot be read as a lock) it is older than
// kStaleAge.
class ConfigLockFile {
public:
    static constexpr std::chrono::seconds kStaleAge{30};

    explicit ConfigLockFile(std::filesystem::path path);
    ConfigLockFile(const ConfigLockFile&) = delete;
    ConfigLockFile& operator=(const ConfigLockFile&) = delete;
    ~ConfigLockFile();

    // Waits at most wait for the lock; true once it is held.
    bool Lock(std::chrono::milliseconds wait);
    void Unlock();
    bool Held() const { return held_; }
    // Why the last Lock failed: the system's words for the lock file's creation failure, empty
    // when another owner kept it for the whole wait.
    const std::string& Failure() const { return failure_; }

    // Whether the lock file at path was left by an owner that is gone.
    static bool IsStale(const std::filesystem::path& path);
    // The first three lines a lock of this process carries.
    static std::string OwnerText();

private:
    bool TryCreate();

    std::filesystem::path path_;
    bool held_ = false;
    lock_file_calls::Created lastCreate_ = lock_file_calls::Created::kFailed;
    std::string failure_;
};
