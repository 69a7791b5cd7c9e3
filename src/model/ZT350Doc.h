#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "model/KTV_Data.h"

// Outcome of a file operation, for the caller's message.
enum class FileResult {
    Ok,
    CannotOpen,   // missing or unreadable file
    BadFile,      // wrong size or marker: nothing was changed
    CannotWrite,  // the file could not be created or written
};

// The document: owns the program record for the whole run and reads and writes the two tuning
// files. Both files are a marker string followed by raw bytes of the device image and its stores.
//
// A load checks the whole file first (its exact size and its marker) and changes nothing at all
// when either is wrong: image, stores, system area and records stay as they were.
class CZT350Doc {
public:
    // "DSP-712-EVO-1.0" as an archive string: a length byte, then the characters.
    static constexpr std::string_view kMarker = "DSP-712-EVO-1.0";
    static constexpr std::size_t kMarkerSize = 1 + kMarker.size();
    // Program file (.dsps): marker, live image.
    static constexpr std::size_t kProgramFileSize = kMarkerSize + kImageSize;  // 2808
    // All-presets file (.dspa): marker, master settings, speaker types, auxiliary levels, the 20
    // stored images, the live image, the preset records area.
    static constexpr std::size_t kAllPresetsSystemOffset = kMarkerSize;                                // 16
    static constexpr std::size_t kAllPresetsStoreOffset = kAllPresetsSystemOffset + kSystemFileBytes;  // 48
    static constexpr std::size_t kAllPresetsLiveOffset = kAllPresetsStoreOffset + kPresetSlots * kImageSize;
    static constexpr std::size_t kAllPresetsRecordsOffset = kAllPresetsLiveOffset + kImageSize;  // 58680
    static constexpr std::size_t kAllPresetsFileSize =
        kAllPresetsRecordsOffset + std::tuple_size_v<decltype(SystemArea::presetRecords)>;  // 58730

    CZT350Doc() = default;
    CZT350Doc(const CZT350Doc&) = delete;
    CZT350Doc& operator=(const CZT350Doc&) = delete;

    CKTV_Data& GetData() { return data_; }

    // A program file holding this image as it stands.
    static std::vector<std::uint8_t> ProgramFileOf(std::span<const std::uint8_t, kImageSize> image);

    // Storing: the record's values go into the live image first, with the music input sounding.
    std::vector<std::uint8_t> SerializeProgram();
    // Loading: the image is replaced and the records (not the effect record) loaded from it.
    // Returns false, changing nothing, on a wrong size or marker.
    bool SerializeProgram(std::span<const std::uint8_t> file);

    std::vector<std::uint8_t> SerializeAllPresets();
    bool SerializeAllPresets(std::span<const std::uint8_t> file);

    // The same through files. Writing replaces the file whole (FileReplacer); `problem` receives
    // what stopped a failed write. A file longer than its kind loads by its leading bytes, as the
    // unit's program reads it; `ignored` receives the number of bytes left unread.
    FileResult SaveProgramFile(const std::filesystem::path& path, std::string* problem = nullptr);
    FileResult LoadProgramFile(const std::filesystem::path& path, std::size_t* ignored = nullptr);
    FileResult SaveAllPresetsFile(const std::filesystem::path& path, std::string* problem = nullptr);
    FileResult LoadAllPresetsFile(const std::filesystem::path& path, std::size_t* ignored = nullptr);

private:
    CKTV_Data data_;
};

// Reads the leading `size` bytes of a file that must hold at least that many (a shorter one is a
// BadFile). A longer file is read by its leading bytes; `ignored` receives how many bytes follow
// them (their count is taken from the file's size, they are not read).
FileResult ReadLeadingBytes(const std::filesystem::path& path, std::size_t size,
                            std::vector<std::uint8_t>& bytes, std::size_t* ignored = nullptr);
// Replaces the file at path with bytes (FileReplacer); `problem` receives what stopped a failed write.
FileResult WriteWholeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                          std::string* problem = nullptr);
