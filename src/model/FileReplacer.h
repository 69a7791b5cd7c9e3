#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>

// Replaces a file whole, the one way every save of the program writes a file: the new bytes go to
// a fresh file of a unique name beside the target, reach the disk, and are renamed over the
// target. A reader sees the old file or the new one, never a mix, and nothing else is touched:
//   - a symbolic link is followed, so the file it points to is replaced and the link stays;
//   - the temporary file is created exclusively, so nothing planted beside the target is followed;
//   - an existing file keeps its permission bits, and its owner and group where that is allowed;
//   - a read-only file (no write permission for anyone, or not writable by this user) is refused.
// One implementation per platform (POSIX calls here).
class FileReplacer {
public:
    // Permission bits of a file that does not exist yet.
    enum class NewFile {
        kShared,   // as any new file of the user: 0666 less the umask
        kPrivate,  // 0600: settings that only the user reads
    };

    enum class Failure {
        kNone,
        kReadOnly,  // the target exists and may not be written
        kNotAFile,  // the target is a folder, a device or another non-regular file
        kLinkLoop,  // too many symbolic links
        kSystem,    // a system call failed; error says which
    };

    struct Outcome {
        Failure failure = Failure::kNone;
        std::error_code error;

        bool Ok() const { return failure == Failure::kNone; }
        // A few words on what went wrong, for a message after the file's name; empty when Ok.
        std::string Describe() const;
    };

    static Outcome Write(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                         NewFile mode = NewFile::kShared);
    static Outcome Write(const std::filesystem::path& target, const std::string& text,
                         NewFile mode = NewFile::kShared);

    // Whether Write would be allowed to replace (or create) the target, without writing anything;
    // lets a command refuse before it does lengthy work whose result it could not keep.
    static Outcome CheckWritable(const std::filesystem::path& target);

    // The file a path finally names once every symbolic link on its last part is followed; the
    // path itself when it is no link. Relative links count from the link's folder.
    static std::filesystem::path ResolveLinks(const std::filesystem::path& path, Outcome& outcome);
};
