#pragma once

#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "link/ClaimStore.h"

class ClaimSection;

// The claim store shared by every running copy of the program of one user, the tuning program
// and dsptool alike: a group of the settings file (ClaimSection has the format), changed only
// under the file's lock and replaced whole, so a reader never sees half a file.
//
// A claim whose owner no longer runs (ClaimOwner::StillHolds) is treated as free and dropped at
// the next change.
class SharedClaimStore final : public ClaimStore {
public:
    static constexpr std::chrono::milliseconds kLockWait{2000};

    // The settings file below the configuration folder, resolved at every call.
    SharedClaimStore() = default;
    // A settings file of its own (tests).
    explicit SharedClaimStore(std::filesystem::path file);

    std::optional<ClaimOwner> Holder(const std::string& path) override;
    bool ClaimPath(const std::string& path) override;
    ClaimResult TryClaimPath(const std::string& path) override;
    void ReleasePath(const std::string& path) override;
    void AwaitReturn(const std::string& path) override;
    ClaimResult ClaimReturnedPath(const std::string& oldPath, const std::string& newPath) override;
    std::string Failure() const override;

    // The paths claimed by live owners.
    std::vector<std::string> ClaimedPaths();

private:
    std::filesystem::path File() const;
    // The settings file's text; empty when there is none or it cannot be read (then it cannot be
    // written either, and Update says so).
    std::string ReadClaims() const;
    static bool LiveClaim(const ClaimSection& claims, const std::string& path);
    static std::optional<ClaimOwner> HolderIn(const ClaimSection& claims, const std::string& path);
    // Reads the file under its lock, lets change edit the claims, and writes the file back when
    // change returns true. False when the lock or the write failed; Failure() says why.
    template <typename Change>
    bool Update(Change change);
    void Fail(std::string reason);

    std::optional<std::filesystem::path> file_;
    mutable std::mutex failureMutex_;
    std::string failure_;
};
