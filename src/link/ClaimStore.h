#pragma once

#include <optional>
#include <string>

#include "link/ClaimOwner.h"

// Outcome of an attempt to claim a unit's interface path.
enum class ClaimResult {
    kClaimed,    // the path is ours now
    kTaken,      // another connection (in this or another running copy) holds it
    kNotStored,  // the store cannot be written; nothing was recorded
};

// The set of unit interface paths claimed by running connections. A connection that opens a unit
// claims its path and releases it when it ends; a copy of the program told of an arriving unit
// leaves it alone while its path is claimed. Every path is taken by the file it names
// (CanonicalPath), so a second spelling of it (a symbolic link) meets the same claim.
class ClaimStore {
public:
    virtual ~ClaimStore() = default;

    // Who keeps this connection from the path: the live claim on it, or, while a unit is away
    // restarting under a live claim (AwaitReturn) and the path is claimed by nobody, that claim,
    // since the unit may come back under this very path. Nothing when the path may be claimed.
    virtual std::optional<ClaimOwner> Holder(const std::string& path) = 0;
    // True when no live connection holds the path.
    bool IsPathFree(const std::string& path) { return !Holder(path).has_value(); }
    // Records the claim whatever the store held; false when it cannot be stored.
    virtual bool ClaimPath(const std::string& path) = 0;
    // Records the claim only when no one holds the path (Holder), in one step, so two copies
    // racing for one unit cannot both win.
    virtual ClaimResult TryClaimPath(const std::string& path) = 0;
    virtual void ReleasePath(const std::string& path) = 0;

    // The unit claimed under path restarts and will come back under a path not known yet (the
    // kernel keeps its old node while it is open): until ClaimReturnedPath or ReleasePath, no
    // other connection may claim a path that nobody holds.
    virtual void AwaitReturn(const std::string& path) = 0;
    // The unit claimed under oldPath is back under newPath: newPath is claimed and oldPath
    // released in one step. kTaken when another connection holds newPath.
    virtual ClaimResult ClaimReturnedPath(const std::string& oldPath, const std::string& newPath) = 0;

    // Why the store could not be written the last time it failed; empty while it never failed.
    virtual std::string Failure() const = 0;

    // The file a path names with every symbolic link followed; the path as given when it names
    // no file (a unit that is not a file, or one that has gone).
    static std::string CanonicalPath(const std::string& path);
};
