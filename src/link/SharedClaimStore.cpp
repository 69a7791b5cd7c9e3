#include "link/SharedClaimStore.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>

#include "link/ClaimSection.h"
#include "link/ConfigLockFile.h"
#include "link/ConfigPaths.h"

namespace {

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes text to a new file beside path and renames it over path.
bool ReplaceFile(const std::filesystem::path& path, const std::string& text) {
    std::string pattern = path.string() + ".XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        return false;
    }
    struct stat old {};
    ::fchmod(fd, ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0600);
    bool ok = true;
    for (std::size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        ok = n > 0;
        done += ok ? static_cast<std::size_t>(n) : 0;
    }
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(pattern.c_str(), path.c_str()) != 0) {
        ::unlink(pattern.c_str());
        return false;
    }
    return true;
}

bool ProcessAlive(long long pid) {
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

SharedClaimStore::SharedClaimStore(std::filesystem::path file) : m_file(std::move(file)) {}

std::filesystem::path SharedClaimStore::File() const {
    return m_file ? *m_file : config_paths::SettingsFile();
}

bool SharedClaimStore::LiveClaim(const ClaimSection& claims, const std::string& path) {
    if (!claims.Contains(path)) {
        return false;
    }
    const long long owner = claims.Owner(path);
    return owner <= 0 || ProcessAlive(owner);
}

template <typename Change>
bool SharedClaimStore::Update(Change change) {
    const std::filesystem::path file = File();
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    ConfigLockFile lock(file.string() + ".lock");
    if (!lock.Lock(kLockWait)) {
        return false;
    }
    ClaimSection claims(ReadText(file));
    if (!change(claims)) {
        return true;
    }
    for (const std::string& path : claims.Paths()) {
        if (!LiveClaim(claims, path)) {
            claims.Remove(path);  // left by a copy that died
        }
    }
    return ReplaceFile(file, claims.Text());
}

bool SharedClaimStore::IsPathFree(const std::string& path) {
    // The file is only ever replaced whole, so it can be read without the lock.
    return !LiveClaim(ClaimSection(ReadText(File())), path);
}

bool SharedClaimStore::ClaimPath(const std::string& path) {
    return Update([&](ClaimSection& claims) {
        claims.Add(path, ::getpid());
        return true;
    });
}

ClaimResult SharedClaimStore::TryClaimPath(const std::string& path) {
    bool taken = false;
    const bool stored = Update([&](ClaimSection& claims) {
        taken = LiveClaim(claims, path);
        if (!taken) {
            claims.Add(path, ::getpid());
        }
        return !taken;
    });
    if (taken) {
        return ClaimResult::kTaken;
    }
    return stored ? ClaimResult::kClaimed : ClaimResult::kNotStored;
}

void SharedClaimStore::ReleasePath(const std::string& path) {
    Update([&](ClaimSection& claims) {
        if (!claims.Contains(path)) {
            return false;
        }
        claims.Remove(path);
        return true;
    });
}

std::vector<std::string> SharedClaimStore::ClaimedPaths() {
    const ClaimSection claims(ReadText(File()));
    std::vector<std::string> live;
    for (const std::string& path : claims.Paths()) {
        if (LiveClaim(claims, path)) {
            live.push_back(path);
        }
    }
    return live;
}
