/*
 * Loads a program file to edit one output channel's bands and writes it back. Open must succeed
 * before Output or Save is used, because both rely on the loaded doc_. Save serialises the program
 * and appends whatever bytes the file had beyond the program size.
 */
#include "cli/ChannelBandsFile.h"

#include <fmt/format.h>

#include "cli/TuningFile.h"
#include "measure/ChannelBands.h"
#include "model/DataDefine.h"

int ChannelBandsFile::Open(const CliIo& io) {
    const TuningFileKind kind = KindOfFile(file_);
    if (kind != TuningFileKind::Program) {
        return io.Fail(kExitUsage, fmt::format("{}: {} edits program files (.dsps) only", file_, command_));
    }
    if (const int status = LoadTuningFile(doc_, file_, kind, io); status != kExitOk) {
        return status;
    }
    // The check runs before any edit, and nothing reaches the disk until Save.
    if (auto error = measure::CheckParametric(Output(), channel_)) {
        return io.Fail(kExitUsage, fmt::format("{}: {}; file not changed", file_, error->Text(g_nLanguage)));
    }
    return kExitOk;
}

CKTV_OutData& ChannelBandsFile::Output() {
    return doc_.GetData().GetOutput(channel_);
}

int ChannelBandsFile::Bands() const {
    return measure::UsableBands(channel_);
}

int ChannelBandsFile::Save(const CliIo& io) {
    std::vector<std::uint8_t> bytes = doc_.SerializeProgram();
    // The tail is read from the existing file before the write replaces it, so a longer file keeps
    // its extra bytes.
    const std::vector<std::uint8_t> tail = TrailingBytes(file_, CZT350Doc::kProgramFileSize);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    std::string problem;
    if (WriteWholeFile(file_, bytes, &problem) != FileResult::Ok) {
        return io.Fail(kExitWrite,
                       fmt::format("{}: cannot write the file ({}); file not changed", file_, problem));
    }
    return kExitOk;
}
