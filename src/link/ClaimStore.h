#pragma once

#include <string>

// Outcome of an attempt to claim a unit's interface path.
enum class ClaimResult {
    kClaimed,    // the path is ours now
    kTaken,      // another connection (in this or another running copy) holds it
    kNotStored,  // the store cannot be written; nothing was recorded
};

// The set of unit interface paths claimed by running connections. A connection that opens a unit
// claims its path and releases it when it ends; a copy of the program told of an arriving unit
// leaves it alone while its path is claimed.
class ClaimStore {
public:
    virtual ~ClaimStore() = default;

    // True when no live connection holds the path.
    virtual bool IsPathFree(const std::string& path) = 0;
    // Records the claim whatever the store held; false when it cannot be stored.
    virtual bool ClaimPath(const std::string& path) = 0;
    // Records the claim only when the path is free, in one step, so two copies racing for one
    // unit cannot both win.
    virtual ClaimResult TryClaimPath(const std::string& path) = 0;
    virtual void ReleasePath(const std::string& path) = 0;
};
