/*
 * Windows form of the replacer. Inspect resolves links, makes the path absolute and reads the
 * target's attributes. Write then creates a fresh temporary beside the target, writes and flushes
 * it, and copies the kept attributes onto it. It swaps the temporary in with ReplaceFileW when the
 * target exists, or MoveFileExW when it does not. CheckWritable runs the same inspection and
 * creation but deletes the temporary at once. Every system failure goes through SystemFailure, and
 * the TemporaryFile guard deletes the temporary on each early return.
 */
#include <windows.h>

#include <random>

#include "model/FileReplacer.h"

namespace {

namespace fs = std::filesystem;
using Outcome = FileReplacer::Outcome;
using Failure = FileReplacer::Failure;

// Links followed before ResolveLinks gives up with kLinkLoop.
constexpr int kMaxLinks = 40;
constexpr int kNameAttempts = 100;
constexpr std::size_t kNameMax = 255;  // UTF-16 units in one folder entry
constexpr std::size_t kTempSuffixChars = 8;
// WriteFile takes a DWORD length, so a span is written in pieces of at most 1 MiB.
constexpr DWORD kChunk = 1 << 20;

struct ErrorEntry {
    DWORD system;
    std::errc portable;
};

// The system's errors a save meets, as the portable conditions callers compare with; the rest
// keep the system's own code and words.
constexpr ErrorEntry kErrors[] = {
    {ERROR_FILE_NOT_FOUND, std::errc::no_such_file_or_directory},
    {ERROR_PATH_NOT_FOUND, std::errc::no_such_file_or_directory},
    {ERROR_INVALID_NAME, std::errc::no_such_file_or_directory},
    {ERROR_ACCESS_DENIED, std::errc::permission_denied},
    {ERROR_SHARING_VIOLATION, std::errc::device_or_resource_busy},
    {ERROR_LOCK_VIOLATION, std::errc::device_or_resource_busy},
    {ERROR_DISK_FULL, std::errc::no_space_on_device},
    {ERROR_HANDLE_DISK_FULL, std::errc::no_space_on_device},
    {ERROR_WRITE_PROTECT, std::errc::read_only_file_system},
    {ERROR_FILENAME_EXCED_RANGE, std::errc::filename_too_long},
    {ERROR_FILE_EXISTS, std::errc::file_exists},
    {ERROR_WRITE_FAULT, std::errc::io_error},
};

// A linear search of the table. An error it lacks keeps the system category, so message() gives
// the system's own words.
Outcome SystemFailure(DWORD error) {
    for (const ErrorEntry& entry : kErrors) {
        if (entry.system == error) {
            return {Failure::kSystem, std::make_error_code(entry.portable)};
        }
    }
    return {Failure::kSystem, std::error_code(static_cast<int>(error), std::system_category())};
}

class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() {
        if (Valid()) {
            ::CloseHandle(handle_);
        }
    }
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }
    // Invalidates first, so the destructor never closes the handle again, even when this close
    // fails.
    bool Close() {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return ::CloseHandle(handle) != 0;
    }

private:
    HANDLE handle_;
};

// Removes the temporary file unless the replacement took it.
class TemporaryFile {
public:
    explicit TemporaryFile(fs::path path) : path_(std::move(path)) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        // An empty path means Keep was called after the file took the target's place.
        if (!path_.empty()) {
            ::DeleteFileW(path_.c_str());
        }
    }
    const fs::path& Path() const { return path_; }
    void Keep() { path_.clear(); }

private:
    fs::path path_;
};

fs::path TemporaryName(const fs::path& file, std::mt19937_64& random) {
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    const std::wstring name = file.filename().wstring();
    // Length counts UTF-16 units: a dot, the name, a dot and 8 random characters must fit in 255.
    // A 245-unit name takes the long form; a 246-unit one gets ".saving." plus the tail.
    std::wstring temporary =
        name.size() + 2 + kTempSuffixChars <= kNameMax ? L"." + name + L"." : L".saving.";
    for (std::size_t i = 0; i < kTempSuffixChars; ++i) {
        // One of 36 digits and letters, chosen by modulo; the ASCII byte widens directly to a
        // UTF-16 unit.
        temporary += static_cast<wchar_t>(kDigits[random() % (sizeof kDigits - 1)]);
    }
    return file.parent_path() / temporary;
}

// Creates a file that did not exist before under a fresh name beside the target.
HANDLE CreateExclusive(const fs::path& file, fs::path& created) {
    std::random_device seed;
    // Mixes two random_device draws with the process id, so processes saving side by side draw
    // different names.
    std::mt19937_64 random((static_cast<std::uint64_t>(seed()) << 32) ^ seed() ^ ::GetCurrentProcessId());
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        created = TemporaryName(file, random);
        // CREATE_NEW fails with ERROR_FILE_EXISTS on a taken name. Share mode 0 keeps anyone else
        // from opening the file while it is open here.
        const HANDLE handle = ::CreateFileW(created.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                            FILE_ATTRIBUTE_NORMAL, nullptr);
        // Only a name clash retries; any other failure returns at once, with its last error intact
        // for the caller.
        if (handle != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) {
            return handle;
        }
    }
    ::SetLastError(ERROR_FILE_EXISTS);
    // After 100 clashes, the caller reads ERROR_FILE_EXISTS from GetLastError.
    return INVALID_HANDLE_VALUE;
}

bool WriteAll(HANDLE handle, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = bytes.size() < kChunk ? static_cast<DWORD>(bytes.size()) : kChunk;
        DWORD written = 0;
        if (!::WriteFile(handle, bytes.data(), chunk, &written, nullptr)) {
            return false;
        }
        // A write that succeeds but moves no bytes would loop forever, so it counts as a fault.
        if (written == 0) {
            ::SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        // Advances past what was written, which may be less than the chunk.
        bytes = bytes.subspan(written);
    }
    return true;
}

struct Target {
    fs::path file;
    bool exists = false;
    // Meaningful only when exists is set.
    DWORD attributes = 0;
};

// The attributes a replaced file keeps; set on the new bytes before they take its place, as not
// every implementation of ReplaceFileW carries them over.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                  FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

Outcome Inspect(const fs::path& path, Target& target) {
    Outcome outcome;
    target.file = FileReplacer::ResolveLinks(path, outcome);
    if (!outcome.Ok()) {
        return outcome;
    }
    // Whole paths: ReplaceFileW does not take every relative form.
    std::error_code absoluteError;
    target.file = fs::absolute(target.file, absoluteError);
    if (absoluteError) {
        return {Failure::kSystem, absoluteError};
    }
    const DWORD attributes = ::GetFileAttributesW(target.file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        // A missing file is no failure: exists stays false and Write creates it. A missing folder
        // gives a different error and fails.
        if (error == ERROR_FILE_NOT_FOUND) {
            return {};
        }
        return SystemFailure(error);
    }
    target.exists = true;
    target.attributes = attributes;
    // A folder or device is refused before the read-only test.
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) {
        return {Failure::kNotAFile, {}};
    }
    // Only the attribute is tested here; any other refusal to write shows up as a system failure
    // in a later step.
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        return {Failure::kReadOnly, {}};
    }
    return {};
}

}  // namespace

fs::path FileReplacer::ResolveLinks(const fs::path& path, Outcome& outcome) {
    fs::path current = path;
    for (int hops = 0;; ++hops) {
        std::error_code error;
        // A path that cannot be queried counts as no link and is returned as it stands; Inspect
        // then finds out whether it exists.
        if (!fs::is_symlink(fs::symlink_status(current, error))) {
            return current;
        }
        // Tested before the link is read, so 40 links are followed and a 41st gives kLinkLoop.
        if (hops == kMaxLinks) {
            outcome = {Failure::kLinkLoop, {}};
            return current;
        }
        const fs::path link = fs::read_symlink(current, error);
        if (error) {
            outcome = {Failure::kSystem, error};
            return current;
        }
        // A relative target counts from the link's folder: a link a/b that points to c leads to
        // a/c.
        current = link.is_absolute() ? link : current.parent_path() / link;
    }
}

FileReplacer::Outcome FileReplacer::CheckWritable(const fs::path& path) {
    Target target;
    if (Outcome outcome = Inspect(path, target); !outcome.Ok()) {
        return outcome;
    }
    fs::path created;
    Handle handle(CreateExclusive(target.file, created));
    if (!handle.Valid()) {
        return SystemFailure(::GetLastError());
    }
    // Closed before the guard is made: with share mode 0, the probe could not be deleted while
    // still open here. The close result is not checked.
    handle.Close();
    // The guard deletes the probe on return, so the test leaves nothing behind.
    TemporaryFile probe(created);
    return {};
}

// The user's own folders are private to the user on Windows, so both kinds of new file are
// created with the folder's inherited permissions. An existing file keeps its attributes and
// permissions: ReplaceFileW carries them over to the new bytes.
FileReplacer::Outcome FileReplacer::Write(const fs::path& path, std::span<const std::uint8_t> bytes,
                                          NewFile) {
    Target target;
    if (Outcome outcome = Inspect(path, target); !outcome.Ok()) {
        return outcome;
    }
    fs::path created;
    Handle handle(CreateExclusive(target.file, created));
    if (!handle.Valid()) {
        return SystemFailure(::GetLastError());
    }
    TemporaryFile temporary(created);
    // The bytes reach the disk before the swap, so the target is never replaced by a partial file.
    if (!WriteAll(handle.Get(), bytes) || !::FlushFileBuffers(handle.Get())) {
        return SystemFailure(::GetLastError());
    }
    // Closed before the swap, as the exclusive share mode would otherwise stop ReplaceFileW or
    // MoveFileExW from opening it.
    if (!handle.Close()) {
        return SystemFailure(::GetLastError());
    }
    // Set only when the old file carried at least one kept attribute; a new file keeps the normal
    // attribute it was created with.
    if (target.exists && (target.attributes & kKeptAttributes) != 0 &&
        !::SetFileAttributesW(temporary.Path().c_str(), target.attributes & kKeptAttributes)) {
        return SystemFailure(::GetLastError());
    }
    // ReplaceFileW ignores errors in merging the old file's attributes and access lists. A missing
    // target goes through MoveFileExW, whose write-through flag returns only once the move is
    // flushed.
    const BOOL replaced =
        target.exists ? ::ReplaceFileW(target.file.c_str(), temporary.Path().c_str(), nullptr,
                                       REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                      : ::MoveFileExW(temporary.Path().c_str(), target.file.c_str(), MOVEFILE_WRITE_THROUGH);
    if (!replaced) {
        return SystemFailure(::GetLastError());
    }
    // The temporary name now belongs to the target, so the guard must not delete it.
    temporary.Keep();
    return {};
}
