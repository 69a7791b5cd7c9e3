#pragma once

#include <mutex>
#include <set>
#include <string>

#include "link/ClaimStore.h"

// Claims that only this process sees: for units that exist only inside it (the simulated bus),
// whose paths mean nothing to other copies of the program.
class ProcessClaimStore final : public ClaimStore {
public:
    bool IsPathFree(const std::string& path) override;
    bool ClaimPath(const std::string& path) override;
    ClaimResult TryClaimPath(const std::string& path) override;
    void ReleasePath(const std::string& path) override;

private:
    std::mutex m_mutex;
    std::set<std::string> m_claimed;
};
