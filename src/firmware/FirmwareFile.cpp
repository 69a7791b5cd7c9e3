#include "firmware/FirmwareFile.h"

#include <fstream>
#include <iterator>

namespace {

constexpr std::string_view kMainUnitExtension = "mva";
constexpr std::string_view kControllerExtension = "contr";

}  // namespace

FirmwareFile::Kind FirmwareFile::KindOf(const std::string& path) {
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
    std::ifstream in(path, std::ios::binary);
    if (!in || std::filesystem::is_directory(path)) {
        return LoadResult::kCannotOpen;
    }
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        return LoadResult::kCannotOpen;
    }

    std::lock_guard lock(m_mutex);
    // Everything but the checksum starts afresh, whatever the file turns out to be.
    const std::optional<std::uint8_t> checksum = m_state.checksum;
    m_state = UpdateState{};
    m_state.checksum = checksum;
    m_kind = Kind::kNone;

    const Kind kind = KindOf(path);
    if (kind == Kind::kNone) {
        return LoadResult::kWrongType;
    }
    if (bytes.empty()) {
        return LoadResult::kEmpty;
    }
    std::size_t blockSize = kControllerBlockSize;
    if (kind == Kind::kMainUnit) {
        std::uint8_t sum = kChecksumSeed;
        for (std::size_t i = kChecksumFrom; i < bytes.size(); ++i) {
            sum ^= bytes[i];
        }
        m_state.checksum = sum;
        m_state.mainUnitLoaded = true;
        blockSize = kMainBlockSize;
        m_state.progressSteps = static_cast<int>(bytes.size() / blockSize) + kExtraSteps;
        m_state.mainData = std::move(bytes);
    } else {
        m_state.progressSteps = static_cast<int>(bytes.size() / blockSize) + kExtraSteps;
        m_state.controllerData = std::move(bytes);
    }
    m_kind = kind;
    return LoadResult::kLoaded;
}

FirmwareFile::Kind FirmwareFile::LoadedKind() const {
    std::lock_guard lock(m_mutex);
    return m_kind;
}

int FirmwareFile::ProgressSteps() const {
    std::lock_guard lock(m_mutex);
    return m_state.progressSteps;
}

bool FirmwareFile::MainUnitLoaded() const {
    std::lock_guard lock(m_mutex);
    return m_state.mainUnitLoaded;
}

std::optional<std::uint8_t> FirmwareFile::Checksum() const {
    std::lock_guard lock(m_mutex);
    return m_state.checksum;
}
