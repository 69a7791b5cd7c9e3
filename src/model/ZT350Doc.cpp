#include "model/ZT350Doc.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "model/ModelMutex.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void AppendMarker(Bytes& out) {
    out.push_back(static_cast<std::uint8_t>(CZT350Doc::kMarker.size()));
    out.insert(out.end(), CZT350Doc::kMarker.begin(), CZT350Doc::kMarker.end());
}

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
    explicit FileReader(std::span<const std::uint8_t> file, std::size_t start) : m_file(file), m_pos(start) {}
    void Into(std::span<std::uint8_t> destination) {
        std::copy_n(m_file.begin() + static_cast<std::ptrdiff_t>(m_pos), destination.size(),
                    destination.begin());
        m_pos += destination.size();
    }

private:
    std::span<const std::uint8_t> m_file;
    std::size_t m_pos;
};

}  // namespace

std::vector<std::uint8_t> CZT350Doc::ProgramFileOf(std::span<const std::uint8_t, kImageSize> image) {
    Bytes out;
    out.reserve(kProgramFileSize);
    AppendMarker(out);
    Append(out, image);
    return out;
}

std::vector<std::uint8_t> CZT350Doc::SerializeProgram() {
    ModelLock lock(ModelMutex());
    m_Data.WriteAll();
    auto live = TheDeviceImage().Live();
    live[kMusicOnByte] = 1;  // a stored program always comes back with its music input sounding
    return ProgramFileOf(live);
}

bool CZT350Doc::SerializeProgram(std::span<const std::uint8_t> file) {
    if (file.size() != kProgramFileSize || !HasMarker(file)) {
        return false;
    }
    ModelLock lock(ModelMutex());
    auto live = TheDeviceImage().Live();
    FileReader(file, kMarkerSize).Into(live);
    m_Data.ApplyImage(live, -1);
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
    for (int slot = 1; slot <= kPresetSlots; ++slot) {
        auto stored = image.Store(slot);
        stored[kMusicOnByte] = 1;
        Append(out, stored);
    }
    m_Data.WriteAll();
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
    FileReader reader(file, kAllPresetsSystemOffset);
    reader.Into(system.master);
    reader.Into(system.speakerTypes);
    reader.Into(system.auxLevels);
    for (int slot = 1; slot <= kPresetSlots; ++slot) {
        reader.Into(image.Store(slot));
    }
    reader.Into(image.Live());
    reader.Into(system.presetRecords);
    m_Data.ApplyImage(image.Live(), -1);
    return true;
}

FileResult CZT350Doc::SaveProgramFile(const std::filesystem::path& path) {
    return WriteWholeFile(path, SerializeProgram());
}

FileResult CZT350Doc::LoadProgramFile(const std::filesystem::path& path) {
    Bytes bytes;
    const FileResult read = ReadExactFile(path, kProgramFileSize, bytes);
    if (read != FileResult::Ok) {
        return read;
    }
    return SerializeProgram(bytes) ? FileResult::Ok : FileResult::BadFile;
}

FileResult CZT350Doc::SaveAllPresetsFile(const std::filesystem::path& path) {
    return WriteWholeFile(path, SerializeAllPresets());
}

FileResult CZT350Doc::LoadAllPresetsFile(const std::filesystem::path& path) {
    Bytes bytes;
    const FileResult read = ReadExactFile(path, kAllPresetsFileSize, bytes);
    if (read != FileResult::Ok) {
        return read;
    }
    return SerializeAllPresets(bytes) ? FileResult::Ok : FileResult::BadFile;
}

FileResult ReadExactFile(const std::filesystem::path& path, std::size_t size,
                         std::vector<std::uint8_t>& bytes) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return FileResult::CannotOpen;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return FileResult::CannotOpen;
    }
    // One byte more than wanted tells an overlong file from a right one without reading it all.
    bytes.assign(size + 1, 0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) {
        return FileResult::CannotOpen;
    }
    const auto got = static_cast<std::size_t>(in.gcount());
    bytes.resize(got);
    return got == size ? FileResult::Ok : FileResult::BadFile;
}

FileResult WriteWholeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::filesystem::path temporary = path;
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            return FileResult::CannotWrite;
        }
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return FileResult::CannotWrite;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return FileResult::CannotWrite;
    }
    return FileResult::Ok;
}
