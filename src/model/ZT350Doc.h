#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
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

    CKTV_Data& GetData() { return m_Data; }

    // A program file holding this image as it stands.
    static std::vector<std::uint8_t> ProgramFileOf(std::span<const std::uint8_t, kImageSize> image);

    // Storing: the record's values go into the live image first, with the music input sounding.
    std::vector<std::uint8_t> SerializeProgram();
    // Loading: the image is replaced and the records (not the effect record) loaded from it.
    // Returns false, changing nothing, on a wrong size or marker.
    bool SerializeProgram(std::span<const std::uint8_t> file);

    std::vector<std::uint8_t> SerializeAllPresets();
    bool SerializeAllPresets(std::span<const std::uint8_t> file);

    // The same through files. Writing replaces the file only once every byte is written.
    FileResult SaveProgramFile(const std::filesystem::path& path);
    FileResult LoadProgramFile(const std::filesystem::path& path);
    FileResult SaveAllPresetsFile(const std::filesystem::path& path);
    FileResult LoadAllPresetsFile(const std::filesystem::path& path);

private:
    CKTV_Data m_Data;
};

// Reads a whole file that must be exactly `size` bytes long (anything else: BadFile, and no more
// than size + 1 bytes are read).
FileResult ReadExactFile(const std::filesystem::path& path, std::size_t size,
                         std::vector<std::uint8_t>& bytes);
// Writes bytes to a temporary file next to path and renames it over path.
FileResult WriteWholeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
