#pragma once

#include <mutex>
#include <set>
#include <string>

#include "link/ClaimStore.h"

// Claims that only this process sees: for units that exist only inside it (the simulated bus),
// whose paths mean nothing to other copies of the program. Every claim is this process's.
class ProcessClaimStore final : public ClaimStore {
public:
    std::optional<ClaimOwner> Holder(const std::string& path) override;
    bool ClaimPath(const std::string& path) override;
    ClaimResult TryClaimPath(const std::string& path) override;
    void ReleasePath(const std::string& path) override;
    void AwaitReturn(const std::string& path) override;
    ClaimResult ClaimReturnedPath(const std::string& oldPath, const std::string& newPath) override;
    std::string Failure() const override { return {}; }

private:
    bool HeldLocked(const std::string& path) const;

    std::mutex mutex_;
    std::set<std::string> claimed_;
    std::set<std::string> returning_;  // claimed paths whose unit is away restarting
};
