#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// What the block senders work from during a firmware update: the file's bytes, what has been
// sent of them, the main-unit checksum and the senders' own states.
struct UpdateState {
    std::vector<std::uint8_t> mainData;        // a ".mva" file
    std::size_t mainSent = 0;                  // bytes of mainData already in blocks
    std::vector<std::uint8_t> controllerData;  // a ".contr" file
    std::size_t controllerSent = 0;
    bool mainUnitLoaded = false;
    int progressSteps = 0;
    int mainState = 0;  // 0..4
    int controllerState = 0;
    std::uint32_t controllerCounter = 0;
    bool firstCall = true;
    // XOR checksum of the last main-unit file read in this run; none before the first.
    std::optional<std::uint8_t> checksum;

    std::size_t MainRemaining() const { return mainData.size() - mainSent; }
    std::size_t ControllerRemaining() const { return controllerData.size() - controllerSent; }
};

// Reads a firmware file and decides by its extension, compared with case, which update it is:
// "mva" the main unit's firmware, sent in 296-byte blocks with a checksum; "contr" the hand
// controller's, in 48-byte blocks. The file is taken as raw bytes.
//
// The state is shared with the block sender on the link worker; every access holds its mutex.
class FirmwareFile {
public:
    enum class Kind { kNone, kMainUnit, kController };
    enum class LoadResult {
        kLoaded,
        kCannotOpen,  // missing or unreadable
        kNotAFile,    // a folder, device, FIFO or socket (also through a link): never read
        kWrongType,   // the extension is neither "mva" nor "contr"
        kTooLarge,    // larger than any image the unit takes
        kEmpty,       // nothing to send
    };

    static constexpr std::size_t kMainBlockSize = 296;
    static constexpr std::size_t kControllerBlockSize = 48;
    static constexpr std::uint8_t kChecksumSeed = 0x12;
    static constexpr std::size_t kChecksumFrom = 4;  // bytes 0..3 are not summed
    static constexpr int kExtraSteps = 6;
    // Far above any image of the unit or its controller; a larger file is not firmware.
    static constexpr std::uintmax_t kMaxFileSize = 16u * 1024u * 1024u;

    static Kind KindOf(const std::string& path);

    // Reads the whole file. Unless it cannot be opened, every sender state starts afresh and both
    // byte arrays are emptied first; only a file of a known kind with bytes in it fills one.
    // What is not a regular file, has another extension or is too large is refused before a byte
    // of it is read, so a device or a FIFO can neither hang the program nor fill its memory.
    LoadResult Load(const std::string& path);

    Kind LoadedKind() const;
    int ProgressSteps() const;
    bool MainUnitLoaded() const;
    std::optional<std::uint8_t> Checksum() const;

    // Runs f on the state under the mutex.
    template <typename F>
    auto WithState(F&& f) {
        std::lock_guard lock(mutex_);
        return f(state_);
    }

private:
    mutable std::mutex mutex_;
    UpdateState state_;
    Kind kind_ = Kind::kNone;
};
