/*
 * Classifies a firmware file by its extension and reads it whole into the shared UpdateState. It
 * also derives the main-unit XOR checksum and the progress step count. The getters and the block
 * sender read that state under the same mutex.
 */
#include "firmware/FirmwareFile.h"

#include <fstream>
#include <system_error>

namespace {

constexpr std::string_view kMainUnitExtension = "mva";
constexpr std::string_view kControllerExtension = "contr";

}  // namespace

FirmwareFile::Kind FirmwareFile::KindOf(const std::string& path) {
    // Takes the text after the last dot, compared with case: "fw.v2.mva" is a main-unit file,
    // while "fw.MVA" or a name with no dot is kNone.
    const auto dot = path.rfind('.');
    const std::string_view extension =
        dot == std::string::npos ? std::string_view() : std::string_view(path).substr(dot + 1);
    if (extension == kMainUnitExtension) {
        return Kind::kMainUnit;
    }
    if (extension == kControllerExtension) {
        return Kind::kController;
    }
    return Kind::kNone;
}

FirmwareFile::LoadResult FirmwareFile::Load(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    // Followed through links: /dev/zero behind a link is a device all the same.
    const fs::file_status status = fs::status(path, error);
    if (!fs::exists(status)) {
        return LoadResult::kCannotOpen;
    }
    if (!fs::is_regular_file(status)) {
        // Opening a FIFO waits for a writer; reading a device never ends.
        return LoadResult::kNotAFile;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return LoadResult::kCannotOpen;
    }

    std::unique_lock lock(mutex_);
    // Everything but the checksum starts afresh, whatever the file turns out to be.
    const std::optional<std::uint8_t> checksum = state_.checksum;
    state_ = UpdateState{};
    state_.checksum = checksum;
    kind_ = Kind::kNone;

    const Kind kind = KindOf(path);
    if (kind == Kind::kNone) {
        return LoadResult::kWrongType;
    }
    // Checked before reading, so an oversized file is refused without allocating its bytes; a size
    // error counts as unopenable.
    const std::uintmax_t size = fs::file_size(path, error);
    if (error || size > kMaxFileSize) {
        return error ? LoadResult::kCannotOpen : LoadResult::kTooLarge;
    }
    // Released while reading, so the worker's WithState calls do not wait on disk input; the state
    // was already reset above.
    lock.unlock();
    // At most one byte more than the limit, should the file grow meanwhile.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size) + 1);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) {
        return LoadResult::kCannotOpen;
    }
    // gcount is the number of bytes actually read, so a file that shrank after the size check is
    // kept at its shorter length.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > kMaxFileSize) {
        return LoadResult::kTooLarge;
    }
    lock.lock();
    if (bytes.empty()) {
        return LoadResult::kEmpty;
    }
    std::size_t blockSize = kControllerBlockSize;
    if (kind == Kind::kMainUnit) {
        // XOR of every byte from index 4 onward, starting from 0x12; a file of four bytes or fewer
        // keeps 0x12.
        std::uint8_t sum = kChecksumSeed;
        for (std::size_t i = kChecksumFrom; i < bytes.size(); ++i) {
            sum ^= bytes[i];
        }
        state_.checksum = sum;
        state_.mainUnitLoaded = true;
        blockSize = kMainBlockSize;
        // Full blocks plus kExtraSteps: a 1000-byte file gives 1000 / 296 = 3, so 9 steps, and a
        // 100-byte controller file gives 2 + 6 = 8.
        state_.progressSteps = static_cast<int>(bytes.size() / blockSize) + kExtraSteps;
        state_.mainData = std::move(bytes);
    } else {
        state_.progressSteps = static_cast<int>(bytes.size() / blockSize) + kExtraSteps;
        state_.controllerData = std::move(bytes);
    }
    kind_ = kind;
    return LoadResult::kLoaded;
}

FirmwareFile::Kind FirmwareFile::LoadedKind() const {
    std::lock_guard lock(mutex_);
    return kind_;
}

int FirmwareFile::ProgressSteps() const {
    std::lock_guard lock(mutex_);
    return state_.progressSteps;
}

bool FirmwareFile::MainUnitLoaded() const {
    std::lock_guard lock(mutex_);
    return state_.mainUnitLoaded;
}

std::optional<std::uint8_t> FirmwareFile::Checksum() const {
    std::lock_guard lock(mutex_);
    return state_.checksum;
}
