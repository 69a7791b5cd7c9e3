#include "cli/UnitCommand.h"

#include <fmt/format.h>

#include <algorithm>

#include "link/SlotTransfers.h"
#include "model/ZT350Doc.h"

int CheckTuningFile(const CliIo& io, const std::string& path, const std::string& ext) {
    if (SlotTransfers::Extension(path) != ext) {
        return io.Fail(kExitUsage, fmt::format("{}: the file name must end in .{}", path, ext));
    }
    const bool program = ext == "dsps";
    const std::size_t size = program ? CZT350Doc::kProgramFileSize : CZT350Doc::kAllPresetsFileSize;
    std::vector<std::uint8_t> bytes;
    switch (ReadExactFile(path, size, bytes)) {
        case FileResult::Ok:
            break;
        case FileResult::CannotOpen:
            return io.Fail(kExitUsage, fmt::format("{}: cannot open the file", path));
        case FileResult::BadFile:
        case FileResult::CannotWrite:
            return io.Fail(kExitUsage, fmt::format("{}: damaged file (a {} file has {} bytes)", path,
                                                   program ? "program" : "all-slots", size));
    }
    const std::string_view marker = CZT350Doc::kMarker;
    if (bytes[0] != marker.size() || !std::equal(marker.begin(), marker.end(), bytes.begin() + 1)) {
        return io.Fail(kExitUsage, fmt::format("{}: not a tuning file (its marker is wrong)", path));
    }
    return kExitOk;
}
