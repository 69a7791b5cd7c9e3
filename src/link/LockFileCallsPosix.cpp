/*
 * Implements the lock file calls with POSIX. The lock file is created atomically and filled with
 * the text, and its identity is its inode number.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "link/ErrnoText.h"
#include "link/LockFileCalls.h"

namespace lock_file_calls {

Created CreateExclusive(const std::filesystem::path& path, std::string_view text, std::string& failure) {
    // O_EXCL makes the existence check and the creation one step, so two copies cannot both get
    // kCreated; the umask reduces the mode.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST) {
            return Created::kExists;
        }
        failure = ErrnoText(errno);
        return Created::kFailed;
    }
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // Saved before close(), which may change errno.
    const int writeError = errno;
    ::close(fd);
    if (!written) {
        failure = ErrnoText(writeError);
        // A lock nobody can recognise would only be taken over once it is old.
        ::unlink(path.c_str());
        return Created::kFailed;
    }
    return Created::kCreated;
}

std::optional<std::uint64_t> Identity(const std::filesystem::path& path) {
    struct stat state {};
    if (::stat(path.c_str(), &state) != 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(state.st_ino);
}

}  // namespace lock_file_calls
