#include "link/ProcessClaimStore.h"

bool ProcessClaimStore::IsPathFree(const std::string& path) {
    std::lock_guard lock(m_mutex);
    return !m_claimed.contains(path);
}

bool ProcessClaimStore::ClaimPath(const std::string& path) {
    std::lock_guard lock(m_mutex);
    m_claimed.insert(path);
    return true;
}

ClaimResult ProcessClaimStore::TryClaimPath(const std::string& path) {
    std::lock_guard lock(m_mutex);
    return m_claimed.insert(path).second ? ClaimResult::kClaimed : ClaimResult::kTaken;
}

void ProcessClaimStore::ReleasePath(const std::string& path) {
    std::lock_guard lock(m_mutex);
    m_claimed.erase(path);
}
