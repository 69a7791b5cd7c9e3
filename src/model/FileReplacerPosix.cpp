#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "model/FileReplacer.h"

namespace {

namespace fs = std::filesystem;
using Outcome = FileReplacer::Outcome;
using Failure = FileReplacer::Failure;

constexpr int kMaxLinks = 40;       // as the kernel's own limit for a path
constexpr int kNameAttempts = 100;  // fresh names tried before giving up
constexpr std::size_t kNameMax = 255;
constexpr std::size_t kTempSuffixChars = 8;

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int Get() const { return fd_; }
    // Closes now, reporting whether the close (which may flush) worked.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

Outcome SystemFailure(int error) {
    return {Failure::kSystem, std::error_code(error, std::generic_category())};
}

// Removes the temporary file unless the rename took it.
class TemporaryFile {
public:
    explicit TemporaryFile(fs::path path) : path_(std::move(path)) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (!path_.empty()) {
            ::unlink(path_.c_str());
        }
    }
    const fs::path& Path() const { return path_; }
    void Keep() { path_.clear(); }

private:
    fs::path path_;
};

// A name beside the target: the target's own name with a random tail when there is room for one
// (so a leftover from a crash is recognisable), else a short name of its own.
fs::path TemporaryName(const fs::path& file, std::mt19937_64& random) {
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    const std::string name = file.filename().string();
    std::string temporary = name.size() + 2 + kTempSuffixChars <= kNameMax ? "." + name + "." : ".saving.";
    for (std::size_t i = 0; i < kTempSuffixChars; ++i) {
        temporary += kDigits[random() % (sizeof kDigits - 1)];
    }
    return file.parent_path() / temporary;
}

// Creates a file that did not exist before under a fresh name; never follows a link.
int CreateExclusive(const fs::path& file, mode_t mode, fs::path& created) {
    std::random_device seed;
    std::mt19937_64 random((static_cast<std::uint64_t>(seed()) << 32) ^ seed() ^
                           static_cast<std::uint64_t>(::getpid()));
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        created = TemporaryName(file, random);
        const int fd = ::open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            if (n == 0) {
                errno = EIO;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// What the target is: its final file (links followed) and, when it exists, its state.
struct Target {
    fs::path file;
    bool exists = false;
    struct stat state {};
};

Outcome Inspect(const fs::path& path, Target& target) {
    Outcome outcome;
    target.file = FileReplacer::ResolveLinks(path, outcome);
    if (!outcome.Ok()) {
        return outcome;
    }
    if (::stat(target.file.c_str(), &target.state) != 0) {
        if (errno == ENOENT) {
            return {};
        }
        return SystemFailure(errno);
    }
    target.exists = true;
    if (!S_ISREG(target.state.st_mode)) {
        return {Failure::kNotAFile, {}};
    }
    // Nobody may write it, or this user may not (which also covers a read-only file system). The
    // first test holds for the superuser too, whom the permission bits would not stop.
    if ((target.state.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
        ::access(target.file.c_str(), W_OK) != 0) {
        return {Failure::kReadOnly, {}};
    }
    return {};
}

void SyncFolder(const fs::path& file) {
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);  // the rename itself reaches the disk; best effort
        ::close(fd);
    }
}

}  // namespace

fs::path FileReplacer::ResolveLinks(const fs::path& path, Outcome& outcome) {
    fs::path current = path;
    for (int hops = 0;; ++hops) {
        struct stat state {};
        if (::lstat(current.c_str(), &state) != 0 || !S_ISLNK(state.st_mode)) {
            return current;
        }
        if (hops == kMaxLinks) {
            outcome = {Failure::kLinkLoop, {}};
            return current;
        }
        std::error_code error;
        const fs::path link = fs::read_symlink(current, error);
        if (error) {
            outcome = {Failure::kSystem, error};
            return current;
        }
        current = link.is_absolute() ? link : current.parent_path() / link;
    }
}

FileReplacer::Outcome FileReplacer::CheckWritable(const fs::path& path) {
    Target target;
    if (Outcome outcome = Inspect(path, target); !outcome.Ok()) {
        return outcome;
    }
    // Even an existing file is replaced by a file created beside it, so the folder must take one.
    // Creating it is the one test every file system answers truthfully (access() passes the
    // superuser everywhere, /proc included).
    fs::path created;
    Descriptor fd(CreateExclusive(target.file, 0600, created));
    if (fd.Get() < 0) {
        return SystemFailure(errno);
    }
    TemporaryFile probe(created);
    return {};
}

FileReplacer::Outcome FileReplacer::Write(const fs::path& path, std::span<const std::uint8_t> bytes,
                                          NewFile mode) {
    Target target;
    if (Outcome outcome = Inspect(path, target); !outcome.Ok()) {
        return outcome;
    }
    fs::path created;
    Descriptor fd(CreateExclusive(target.file, mode == NewFile::kPrivate ? 0600 : 0666, created));
    if (fd.Get() < 0) {
        return SystemFailure(errno);
    }
    TemporaryFile temporary(created);
    if (target.exists) {
        // The owner first: a change of owner may clear the set-id bits that the mode then restores.
        // Only the superuser may give a file away; anyone else keeps the file as theirs.
        if (::fchown(fd.Get(), target.state.st_uid, target.state.st_gid) != 0 &&
            ::fchown(fd.Get(), static_cast<uid_t>(-1), target.state.st_gid) != 0) {
            // Not a group of this user either: the new file keeps this user's group.
        }
        if (::fchmod(fd.Get(), target.state.st_mode & 07777) != 0) {
            return SystemFailure(errno);
        }
    }
    if (!WriteAll(fd.Get(), bytes) || ::fsync(fd.Get()) != 0) {
        return SystemFailure(errno);
    }
    if (!fd.Close()) {
        return SystemFailure(errno);
    }
    if (::rename(temporary.Path().c_str(), target.file.c_str()) != 0) {
        return SystemFailure(errno);
    }
    temporary.Keep();
    SyncFolder(target.file);
    return {};
}
