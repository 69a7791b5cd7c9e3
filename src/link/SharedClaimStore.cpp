/*
 * Keeps per-path claims in one settings file shared by every running copy. Readers parse the whole
 * file into a ClaimSection without the lock. Every change goes through Update, which takes the
 * file's lock, rereads the file, lets a lambda edit the claims, drops claims whose owner no longer
 * holds, and replaces the file. A claim counts only while its owner still holds it. A live claim
 * marked as returning makes its owner the holder of any path that is looked up. Lock and write
 * failures are kept under their own mutex for Failure() to report.
 */
#include "link/SharedClaimStore.h"

#include <fstream>
#include <iterator>

#include "link/ClaimSection.h"
#include "link/ConfigLockFile.h"
#include "link/ConfigPaths.h"
#include "model/FileReplacer.h"

SharedClaimStore::SharedClaimStore(std::filesystem::path file) : file_(std::move(file)) {}

std::filesystem::path SharedClaimStore::File() const {
    // file_ is set only by the explicit constructor, so a default-built store follows
    // config_paths::SettingsFile().
    return file_ ? *file_ : config_paths::SettingsFile();
}

std::string SharedClaimStore::ReadClaims() const {
    const std::filesystem::path file = File();
    std::error_code error;
    // The error_code overload reports a status that cannot be read as false instead of throwing,
    // so that case also yields empty text.
    if (!std::filesystem::is_regular_file(file, error)) {
        return {};  // none yet, or a folder or device in its place
    }
    try {
        std::ifstream in(file, std::ios::binary);
        // Binary mode keeps the bytes exactly as stored, so ClaimSection sees the same text that
        // Update wrote.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    } catch (const std::ios_base::failure&) {
        return {};  // the read failed part-way (the stream library reports that by throwing)
    }
}

bool SharedClaimStore::LiveClaim(const ClaimSection& claims, const std::string& path) {
    // Contains is tested first, so Owner is only asked about a path that has an entry.
    return claims.Contains(path) && claims.Owner(path).StillHolds();
}

std::optional<ClaimOwner> SharedClaimStore::HolderIn(const ClaimSection& claims, const std::string& path) {
    if (LiveClaim(claims, path)) {
        return claims.Owner(path);
    }
    // A live claim marked returning blocks every path. For example, if "a" is returning and its
    // owner still runs, a lookup of "b" reports a's owner.
    for (const std::string& claimed : claims.Paths()) {
        if (claims.Returning(claimed) && LiveClaim(claims, claimed)) {
            return claims.Owner(claimed);
        }
    }
    return std::nullopt;
}

void SharedClaimStore::Fail(std::string reason) {
    // Only the latest reason is kept; an earlier one is overwritten.
    std::lock_guard lock(failureMutex_);
    failure_ = std::move(reason);
}

std::string SharedClaimStore::Failure() const {
    std::lock_guard lock(failureMutex_);
    return failure_;
}

template <typename Change>
bool SharedClaimStore::Update(Change change) {
    const std::filesystem::path file = File();
    std::error_code ignored;
    // A folder that cannot be created is not reported here; it shows up as the lock or write
    // failure below.
    std::filesystem::create_directories(file.parent_path(), ignored);
    ConfigLockFile lock(file.string() + ".lock");
    if (!lock.Lock(kLockWait)) {
        Fail("cannot lock " + file.string() + ": " +
             (lock.Failure().empty() ? std::string("another program keeps it locked") : lock.Failure()));
        return false;
    }
    // The file is reread under the lock, so changes made by other copies since any earlier read
    // are kept.
    ClaimSection claims(ReadClaims());
    // A change that edits nothing leaves the file untouched and still counts as success.
    if (!change(claims)) {
        return true;
    }
    // Dead claims are pruned only when a write happens anyway, never on a read.
    for (const std::string& path : claims.Paths()) {
        if (!LiveClaim(claims, path)) {
            claims.Remove(path);  // left by a copy that has gone
        }
    }
    const FileReplacer::Outcome written =
        FileReplacer::Write(file, claims.Text(), FileReplacer::NewFile::kPrivate);
    if (!written.Ok()) {
        Fail("cannot write " + file.string() + ": " + written.Describe());
        return false;
    }
    return true;
}

std::optional<ClaimOwner> SharedClaimStore::Holder(const std::string& path) {
    // The file is only ever replaced whole, so it can be read without the lock.
    return HolderIn(ClaimSection(ReadClaims()), CanonicalPath(path));
}

bool SharedClaimStore::ClaimPath(const std::string& path) {
    const std::string key = CanonicalPath(path);
    // The path is claimed for the current owner whether or not someone else holds it; false means
    // only that the lock or the write failed.
    return Update([&](ClaimSection& claims) {
        claims.Add(key, ClaimOwner::Current());
        return true;
    });
}

ClaimResult SharedClaimStore::TryClaimPath(const std::string& path) {
    const std::string key = CanonicalPath(path);
    bool taken = false;
    // The check and the add happen under one lock, so two copies cannot both claim the same free
    // path. If the lock fails, the lambda never runs, taken stays false, and the result is
    // kNotStored.
    const bool stored = Update([&](ClaimSection& claims) {
        taken = HolderIn(claims, key).has_value();
        if (!taken) {
            claims.Add(key, ClaimOwner::Current());
        }
        return !taken;
    });
    if (taken) {
        return ClaimResult::kTaken;
    }
    return stored ? ClaimResult::kClaimed : ClaimResult::kNotStored;
}

void SharedClaimStore::ReleasePath(const std::string& path) {
    const std::string key = CanonicalPath(path);
    // The entry is removed whoever owns it; when there is no entry, nothing is written.
    Update([&](ClaimSection& claims) {
        if (!claims.Contains(key)) {
            return false;
        }
        claims.Remove(key);
        return true;
    });
}

void SharedClaimStore::AwaitReturn(const std::string& path) {
    const std::string key = CanonicalPath(path);
    // Once marked, the claim makes HolderIn report this owner for every path until it is removed
    // or replaced.
    Update([&](ClaimSection& claims) {
        if (!claims.Contains(key)) {
            return false;
        }
        claims.SetReturning(key, true);
        return true;
    });
}

ClaimResult SharedClaimStore::ClaimReturnedPath(const std::string& oldPath, const std::string& newPath) {
    const std::string from = CanonicalPath(oldPath);
    const std::string to = CanonicalPath(newPath);
    bool taken = false;
    const bool stored = Update([&](ClaimSection& claims) {
        // Only a live claim on the new path blocks the move; returning marks on other entries are
        // not considered here. When both paths are the same, the entry is removed and added again
        // for the current owner.
        taken = to != from && LiveClaim(claims, to);
        if (taken) {
            return false;
        }
        claims.Remove(from);
        claims.Add(to, ClaimOwner::Current());
        return true;
    });
    if (taken) {
        return ClaimResult::kTaken;
    }
    return stored ? ClaimResult::kClaimed : ClaimResult::kNotStored;
}

std::vector<std::string> SharedClaimStore::ClaimedPaths() {
    // The file is read without the lock, and dead claims are skipped but left in the file.
    const ClaimSection claims(ReadClaims());
    std::vector<std::string> live;
    for (const std::string& path : claims.Paths()) {
        if (LiveClaim(claims, path)) {
            live.push_back(path);
        }
    }
    return live;
}
