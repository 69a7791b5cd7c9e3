/*
 * Shared plumbing for commands that talk to the unit. Run catches stop requests, builds one
 * UnitConnection for the run and sends every result through Finish, a failed Ready included, so a
 * stop or a failure is settled before it returns. The free functions check things before the unit
 * is contacted: whether the destination can be written, and a tuning file's name, size, marker and
 * value ranges. AddSlotArgument limits the slot to plain digits 1..6.
 */
#include "cli/UnitCommand.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <algorithm>

#include "cli/StopRequests.h"
#include "cli/TuningFile.h"
#include "link/SlotTransfers.h"
#include "model/FileReplacer.h"
#include "model/TuningFileCheck.h"
#include "model/ZT350Doc.h"

namespace {

// A damaged file has hundreds; the first ones tell the story.
constexpr std::size_t kListedFields = 20;

}  // namespace

int UnitCommand::Run(const CliIo& io) {
    // Caught before the connection starts a thread, so that every thread inherits the catch.
    const std::unique_ptr<StopRequests> stops = CatchStopRequests();
    // stops is declared before unit, so it is destroyed after it and the connection's pointer to
    // it stays valid for the connection's whole life.
    UnitConnection unit(io, stops.get(), Uninterruptible());
    if (const int status = unit.Ready(); status != kExitOk) {
        // Even a trace-file failure goes through Finish, so a pending stop request still sets the
        // status.
        return unit.Finish(status);
    }
    return unit.Finish(RunWith(unit));
}

int CheckDestination(const CliIo& io, const std::string& path, std::string_view ext) {
    // The checked name has ext added when it is missing, so the message names the file that would
    // actually be written.
    const std::string target = SlotTransfers::WithExtension(path, ext);
    const FileReplacer::Outcome outcome = FileReplacer::CheckWritable(target);
    if (!outcome.Ok()) {
        return io.Fail(kExitWrite,
                       fmt::format("{}: cannot write the file there ({})", target, outcome.Describe()));
    }
    return kExitOk;
}

int CheckTuningFile(const CliIo& io, const std::string& path, const std::string& ext, bool force) {
    // Checked against the name as given, before the file is read.
    if (SlotTransfers::Extension(path) != ext) {
        return io.Fail(kExitUsage, fmt::format("{}: the file name must end in .{}", path, ext));
    }
    // Any ext other than "dsps" is treated as the all-slots kind.
    const bool program = ext == "dsps";
    const std::size_t size = program ? CZT350Doc::kProgramFileSize : CZT350Doc::kAllPresetsFileSize;
    std::vector<std::uint8_t> bytes;
    std::size_t ignored = 0;
    switch (ReadLeadingBytes(path, size, bytes, &ignored)) {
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
    // The marker is stored with its length first: byte 0 holds the length, and the marker's
    // characters follow from byte 1.
    if (bytes[0] != marker.size() || !std::equal(marker.begin(), marker.end(), bytes.begin() + 1)) {
        return io.Fail(kExitUsage, fmt::format("{}: not a tuning file (its marker is wrong)", path));
    }
    NoteIgnoredBytes(io, path, size, ignored);
    // The second argument is true for all-slots files.
    const std::vector<OutOfRangeField> found = TuningFileCheck::File(bytes, !program);
    if (found.empty()) {
        return kExitOk;
    }
    std::string list;
    // At most kListedFields lines are listed, so 25 findings show 20 lines followed by "and 5
    // more".
    for (std::size_t i = 0; i < found.size() && i < kListedFields; ++i) {
        list += "\n  " + found[i].Describe();
    }
    if (found.size() > kListedFields) {
        list += fmt::format("\n  and {} more", found.size() - kListedFields);
    }
    // With force, the same list is printed as a note and the check passes.
    if (force) {
        io.Note(fmt::format("dsptool: note: {}: sending {} values the unit does not hold, as --force asks:{}",
                            path, found.size(), list));
        return kExitOk;
    }
    return io.Fail(kExitUsage,
                   fmt::format("{}: {} values lie outside the unit's ranges; nothing was sent (--force sends "
                               "it anyway):{}",
                               path, found.size(), list));
}

CLI::Option* AddSlotArgument(CLI::App& sub, int& slot) {
    const CLI::Validator digits(
        [](std::string& text) -> std::string {
            // Accepts one or two decimal digits only: "03" and "6" pass here, while "+3", " 3",
            // "0x3" and "100" are refused before the range check.
            const bool plain =
                !text.empty() && text.size() <= 2 &&
                std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
            return plain ? std::string() : "'" + text + "' is not a slot number 1..6";
        },
        "1..6");
    // The digit check runs before Range, so "0" or "9" passes the first check and is refused by
    // the second.
    return sub.add_option("N", slot, "Slot 1..6")->required()->check(digits)->check(CLI::Range(1, 6));
}
