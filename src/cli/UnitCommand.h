#pragma once

#include <string>
#include <string_view>

#include "cli/CliCommand.h"
#include "cli/UnitConnection.h"

namespace CLI {
class Option;
}

// A command that talks to the unit: each run gets its own connection, closed when it returns.
// Ctrl-C, SIGTERM and SIGHUP are caught meanwhile: the command stops at a safe point, the unit gets
// back what a transfer muted, the claim is released, and the status is the one the request asks
// for (130, 143, 129). Work that must not be cut short holds the request until it ends.
class UnitCommand : public CliCommand {
public:
    int Run(const CliIo& io) final;

protected:
    virtual int RunWith(UnitConnection& unit) = 0;
    // What cannot be stopped safely once begun ("the firmware update"); empty for commands that
    // can stop at a safe point.
    virtual std::string_view Uninterruptible() const { return {}; }
};

// Checks that a file can be written at path (".ext" added unless present) before the unit is
// bothered for its contents. kExitOk or the failure reported.
int CheckDestination(const CliIo& io, const std::string& path, std::string_view ext);

// Checks a program or all-slots file before the unit is bothered with it: its name must end in
// ".ext" exactly, it must be a whole file of its kind, and every value it would send must lie in
// the unit's ranges; force sends values out of range all the same (they are listed as a note).
// kExitOk or the failure reported, with the fields out of range one per line.
int CheckTuningFile(const CliIo& io, const std::string& path, const std::string& ext, bool force = false);

// The slot argument N of recall, store and delete: the plain decimal numbers 1..6 only (no sign,
// blanks or hexadecimal, which the option parser would otherwise read as a number).
CLI::Option* AddSlotArgument(CLI::App& sub, int& slot);
