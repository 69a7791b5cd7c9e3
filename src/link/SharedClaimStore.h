#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "link/ClaimStore.h"

class ClaimSection;

// The claim store shared by every running copy of the program of one user, the tuning program
// and dsptool alike: a group of the settings file (ClaimSection has the format), changed only
// under the file's lock and replaced whole, so a reader never sees half a file.
//
// A claim whose owner process has died is treated as free and dropped at the next change.
class SharedClaimStore final : public ClaimStore {
public:
    static constexpr std::chrono::milliseconds kLockWait{2000};

    // The settings file below the configuration folder, resolved at every call.
    SharedClaimStore() = default;
    // A settings file of its own (tests).
    explicit SharedClaimStore(std::filesystem::path file);

    bool IsPathFree(const std::string& path) override;
    bool ClaimPath(const std::string& path) override;
    ClaimResult TryClaimPath(const std::string& path) override;
    void ReleasePath(const std::string& path) override;

    // The paths claimed by live owners.
    std::vector<std::string> ClaimedPaths();

private:
    std::filesystem::path File() const;
    // Whether the claim is held by a process that still runs (or by one that names none).
    static bool LiveClaim(const ClaimSection& claims, const std::string& path);
    // Reads the file under its lock, lets change edit the claims, and writes the file back when
    // change returns true. False when the lock or the write failed.
    template <typename Change>
    bool Update(Change change);

    std::optional<std::filesystem::path> m_file;
};
