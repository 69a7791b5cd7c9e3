/*
 * Helpers for tuning files on disk. The kind is chosen from the extension. LoadTuningFile reads a
 * program or all-presets file into the document and turns each load result into a usage failure
 * with a message. After a good load it notes any trailing bytes and copies the effect block from
 * the live device image into the effect record. TrailingBytes returns whatever follows a given
 * size.
 */
#include "cli/TuningFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "model/BlockLayout.h"
#include "model/ZT350Doc.h"

TuningFileKind KindOfFile(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    // Lowers ASCII letters only, byte by byte, so ".DSPS" matches while other bytes pass
    // unchanged; taking unsigned char keeps bytes above 127 from going negative.
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    if (extension == ".dsps") {
        return TuningFileKind::Program;
    }
    if (extension == ".dspa") {
        return TuningFileKind::AllPresets;
    }
    return TuningFileKind::Unknown;
}

std::string KindName(TuningFileKind kind) {
    switch (kind) {
        case TuningFileKind::Program:
            return "program";
        case TuningFileKind::AllPresets:
            return "all presets";
        case TuningFileKind::Unknown:
            break;
    }
    return "unknown";
}

int LoadTuningFile(CZT350Doc& doc, const std::filesystem::path& path, TuningFileKind kind, const CliIo& io) {
    FileResult result = FileResult::BadFile;
    std::size_t size = 0;
    std::size_t ignored = 0;
    switch (kind) {
        case TuningFileKind::Program:
            // size is not passed to the load; it is the expected length shown in the damage
            // message and in the ignored-bytes note.
            result = doc.LoadProgramFile(path, &ignored);
            size = CZT350Doc::kProgramFileSize;
            break;
        case TuningFileKind::AllPresets:
            result = doc.LoadAllPresetsFile(path, &ignored);
            size = CZT350Doc::kAllPresetsFileSize;
            break;
        case TuningFileKind::Unknown:
            // Unknown returns here before any load is attempted.
            return io.Fail(kExitUsage,
                           fmt::format("{}: not a tuning file (expected .dsps or .dspa)", path.string()));
    }
    switch (result) {
        case FileResult::Ok:
            break;
        case FileResult::CannotOpen:
            return io.Fail(kExitUsage, fmt::format("{}: cannot open the file", path.string()));
        // CannotWrite shares the damaged-file message; both show the expected size and the marker.
        case FileResult::BadFile:
        case FileResult::CannotWrite:
            return io.Fail(kExitUsage,
                           fmt::format("{}: damaged {} file (expected {} bytes starting with \"{}\")",
                                       path.string(), KindName(kind), size, CZT350Doc::kMarker));
    }
    NoteIgnoredBytes(io, path, size, ignored);
    // A program load leaves the effect record alone; here the file is all there is, so take it too.
    doc.GetData().GetEffect().ApplyImage(
        TheDeviceImage().Live().subspan(kImageEffectOffset).first<EffectBlock::kSize>());
    return kExitOk;
}

void NoteIgnoredBytes(const CliIo& io, const std::filesystem::path& path, std::size_t size,
                      std::size_t ignored) {
    if (ignored > 0) {
        io.Note(
            fmt::format("dsptool: note: {}: the file is longer than its kind; its first {} bytes are "
                        "read and the {} after them ignored",
                        path.string(), size, ignored));
    }
}

std::vector<std::uint8_t> TrailingBytes(const std::filesystem::path& path, std::size_t size) {
    std::ifstream in(path, std::ios::binary);
    // If the file cannot be opened, the stream is already failed and the result is empty.
    // Otherwise the read runs from size to the end, so size 100 on a 120-byte file returns the
    // last 20 bytes, and a file of exactly size bytes returns none.
    in.seekg(static_cast<std::streamoff>(size));
    if (!in) {
        return {};
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
