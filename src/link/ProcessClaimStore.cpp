/*
 * Keeps claims on unit paths in two sets under one mutex, with each path canonicalised first.
 * claimed_ holds the units that are held, and returning_ holds claimed units that are away
 * restarting. ClaimReturnedPath moves a claim from the old path to the new one and clears its
 * returning mark.
 */
#include "link/ProcessClaimStore.h"

bool ProcessClaimStore::HeldLocked(const std::string& path) const {
    // While any unit is away restarting, every path counts as held.
    return claimed_.contains(path) || !returning_.empty();
}

std::optional<ClaimOwner> ProcessClaimStore::Holder(const std::string& path) {
    std::lock_guard lock(mutex_);
    if (!HeldLocked(CanonicalPath(path))) {
        return std::nullopt;
    }
    // Every claim here belongs to the current process, so a held path reports it.
    return ClaimOwner::Current();
}

bool ProcessClaimStore::ClaimPath(const std::string& path) {
    std::lock_guard lock(mutex_);
    // Always succeeds; claiming a path twice leaves one entry.
    claimed_.insert(CanonicalPath(path));
    return true;
}

ClaimResult ProcessClaimStore::TryClaimPath(const std::string& path) {
    const std::string key = CanonicalPath(path);
    std::lock_guard lock(mutex_);
    if (HeldLocked(key)) {
        return ClaimResult::kTaken;
    }
    claimed_.insert(key);
    return ClaimResult::kClaimed;
}

void ProcessClaimStore::ReleasePath(const std::string& path) {
    const std::string key = CanonicalPath(path);
    std::lock_guard lock(mutex_);
    claimed_.erase(key);
    returning_.erase(key);
}

void ProcessClaimStore::AwaitReturn(const std::string& path) {
    const std::string key = CanonicalPath(path);
    std::lock_guard lock(mutex_);
    if (claimed_.contains(key)) {
        // Only a claimed path can be marked as returning.
        returning_.insert(key);
    }
}

ClaimResult ProcessClaimStore::ClaimReturnedPath(const std::string& oldPath, const std::string& newPath) {
    const std::string from = CanonicalPath(oldPath);
    const std::string to = CanonicalPath(newPath);
    std::lock_guard lock(mutex_);
    // When the unit comes back under the same path, this only clears its returning mark.
    if (to != from && claimed_.contains(to)) {
        return ClaimResult::kTaken;
    }
    claimed_.erase(from);
    returning_.erase(from);
    claimed_.insert(to);
    return ClaimResult::kClaimed;
}
