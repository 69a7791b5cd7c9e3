/*
 * Turns the document's state into the two tuning files and back, and moves those bytes to and from
 * disk. A save takes the model lock, has data_ write its values into the device image, then
 * appends a length-prefixed marker followed by image bytes. A load checks the exact size and the
 * marker before taking the lock, copies the bytes back in the order they were written, and has
 * data_ reread the live image. The file helpers at the end keep a file that cannot be opened or
 * written apart from one whose content is wrong.
 */
#include "model/ZT350Doc.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "model/FileReplacer.h"
#include "model/ModelMutex.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the marker as an archive string: one length byte, then its characters, kMarkerSize bytes
// in all.
void AppendMarker(Bytes& out) {
    out.push_back(static_cast<std::uint8_t>(CZT350Doc::kMarker.size()));
    out.insert(out.end(), CZT350Doc::kMarker.begin(), CZT350Doc::kMarker.end());
}

// The size test comes first so that file[0] and the kMarker.size() bytes after it exist before
// they are read; a length byte that differs from the marker's length fails without comparing
// characters.
bool HasMarker(std::span<const std::uint8_t> file) {
    if (file.size() < CZT350Doc::kMarkerSize || file[0] != CZT350Doc::kMarker.size()) {
        return false;
    }
    return std::equal(CZT350Doc::kMarker.begin(), CZT350Doc::kMarker.end(), file.begin() + 1);
}

template <typename Range>
void Append(Bytes& out, const Range& bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// Copies the next destination.size() bytes of the file and advances the read position.
class FileReader {
public:
    explicit FileReader(std::span<const std::uint8_t> file, std::size_t start) : file_(file), pos_(start) {}
    // Nothing here checks bounds: every caller has already checked the file's exact size, so each
    // Into stays inside the span.
    void Into(std::span<std::uint8_t> destination) {
        std::copy_n(file_.begin() + static_cast<std::ptrdiff_t>(pos_), destination.size(),
                    destination.begin());
        pos_ += destination.size();
    }

private:
    std::span<const std::uint8_t> file_;
    std::size_t pos_;
};

}  // namespace

// Marker then image, kProgramFileSize bytes in all, the exact size the loading overload insists
// on.
std::vector<std::uint8_t> CZT350Doc::ProgramFileOf(std::span<const std::uint8_t, kImageSize> image) {
    Bytes out;
    out.reserve(kProgramFileSize);
    AppendMarker(out);
    Append(out, image);
    return out;
}

std::vector<std::uint8_t> CZT350Doc::SerializeProgram() {
    ModelLock lock(ModelMutex());
    // WriteAll runs before the image is read, so the values held in data_ reach the bytes that are
    // saved; the lock keeps the model from changing between those steps.
    data_.WriteAll();
    auto live = TheDeviceImage().Live();
    live[kMusicOnByte] = 1;  // a stored program always comes back with its music input sounding
    return ProgramFileOf(live);
}

bool CZT350Doc::SerializeProgram(std::span<const std::uint8_t> file) {
    // Checked before the lock is taken; a file failing either test returns without touching the
    // image or data_.
    if (file.size() != kProgramFileSize || !HasMarker(file)) {
        return false;
    }
    ModelLock lock(ModelMutex());
    auto live = TheDeviceImage().Live();
    // Reading starts just past the marker, at kMarkerSize.
    FileReader(file, kMarkerSize).Into(live);
    data_.ApplyImage(live, -1);
    return true;
}

std::vector<std::uint8_t> CZT350Doc::SerializeAllPresets() {
    ModelLock lock(ModelMutex());
    CDeviceImage& image = TheDeviceImage();
    const SystemArea& system = image.System();
    Bytes out;
    out.reserve(kAllPresetsFileSize);
    AppendMarker(out);
    Append(out, system.master);
    Append(out, system.speakerTypes);
    Append(out, system.auxLevels);
    // The stores are appended from slot 1 to kPresetSlots and before WriteAll, the live image
    // after it. With the header's sizes the master settings start at byte 16, the stores at 48 and
    // the records at 58680, and the file ends at 58730.
    for (int slot = 1; slot <= kPresetSlots; ++slot) {
        auto stored = image.Store(slot);
        stored[kMusicOnByte] = 1;
        Append(out, stored);
    }
    data_.WriteAll();
    auto live = image.Live();
    live[kMusicOnByte] = 1;
    Append(out, live);
    Append(out, system.presetRecords);
    return out;
}

bool CZT350Doc::SerializeAllPresets(std::span<const std::uint8_t> file) {
    if (file.size() != kAllPresetsFileSize || !HasMarker(file)) {
        return false;
    }
    ModelLock lock(ModelMutex());
    CDeviceImage& image = TheDeviceImage();
    SystemArea& system = image.System();
    // Each Into must follow the order SerializeAllPresets appends in; a change of order or of any
    // area's size on one side needs the same change on the other.
    FileReader reader(file, kAllPresetsSystemOffset);
    reader.Into(system.master);
    reader.Into(system.speakerTypes);
    reader.Into(system.auxLevels);
    for (int slot = 1; slot <= kPresetSlots; ++slot) {
        reader.Into(image.Store(slot));
    }
    reader.Into(image.Live());
    reader.Into(system.presetRecords);
    // Only the live image is passed back to data_; the stores and system areas are replaced in the
    // image but are not reread here.
    data_.ApplyImage(image.Live(), -1);
    return true;
}

FileResult CZT350Doc::SaveProgramFile(const std::filesystem::path& path, std::string* problem) {
    return WriteWholeFile(path, SerializeProgram(), problem);
}

FileResult CZT350Doc::LoadProgramFile(const std::filesystem::path& path, std::size_t* ignored) {
    Bytes bytes;
    // A missing or unreadable file gives CannotOpen and a short one BadFile before any parsing;
    // the marker is checked in SerializeProgram.
    const FileResult read = ReadLeadingBytes(path, kProgramFileSize, bytes, ignored);
    if (read != FileResult::Ok) {
        return read;
    }
    return SerializeProgram(bytes) ? FileResult::Ok : FileResult::BadFile;
}

FileResult CZT350Doc::SaveAllPresetsFile(const std::filesystem::path& path, std::string* problem) {
    return WriteWholeFile(path, SerializeAllPresets(), problem);
}

FileResult CZT350Doc::LoadAllPresetsFile(const std::filesystem::path& path, std::size_t* ignored) {
    Bytes bytes;
    const FileResult read = ReadLeadingBytes(path, kAllPresetsFileSize, bytes, ignored);
    if (read != FileResult::Ok) {
        return read;
    }
    return SerializeAllPresets(bytes) ? FileResult::Ok : FileResult::BadFile;
}

FileResult ReadLeadingBytes(const std::filesystem::path& path, std::size_t size,
                            std::vector<std::uint8_t>& bytes, std::size_t* ignored) {
    std::error_code error;
    // The error_code overload keeps this from throwing; a missing path, a directory or a status
    // that cannot be read all give CannotOpen.
    if (!std::filesystem::is_regular_file(path, error)) {
        return FileResult::CannotOpen;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return FileResult::CannotOpen;
    }
    // Zero-filled to the wanted size so read can write straight into the buffer.
    bytes.assign(size, 0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // bad() means a read error; a file that is merely short sets eof and fail only, and is handled
    // by the count below.
    if (in.bad()) {
        return FileResult::CannotOpen;
    }
    const auto got = static_cast<std::size_t>(in.gcount());
    // On a short file the buffer is trimmed to what was read: a 100-byte file asked for 2808 bytes
    // gives BadFile with 100 bytes in it.
    if (got != size) {
        bytes.resize(got);
        return FileResult::BadFile;
    }
    // The trailing count comes from the end offset, not from reading on: a 2810-byte program file
    // gives 2, an exact-size file gives 0.
    if (ignored != nullptr) {
        in.seekg(0, std::ios::end);
        const std::streamoff end = in.tellg();
        *ignored = end > static_cast<std::streamoff>(size) ? static_cast<std::size_t>(end) - size : 0;
    }
    return FileResult::Ok;
}

FileResult WriteWholeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                          std::string* problem) {
    const FileReplacer::Outcome outcome = FileReplacer::Write(path, bytes);
    // problem is written only on failure; a successful write leaves it as it was.
    if (!outcome.Ok()) {
        if (problem != nullptr) {
            *problem = outcome.Describe();
        }
        return FileResult::CannotWrite;
    }
    return FileResult::Ok;
}
