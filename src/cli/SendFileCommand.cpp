/*
 * Implements the shared body of the write and load-all commands. The file is first checked for its
 * extension and value ranges, and --force lets out-of-range values through. The command then
 * connects, opens the file through the slot transfers and waits for the transfer to finish.
 */
#include "cli/SendFileCommand.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "link/ConnectionSession.h"

void SendFileCommand::Configure(CLI::App& sub) {
    sub.add_option("FILE", file_, std::string(words_.fileHelp))->required();
    sub.add_flag("--force", force_,
                 "Send the file even when some of its values lie outside the unit's ranges");
}

int SendFileCommand::RunWith(UnitConnection& unit) {
    // A bad file is refused before the unit is touched.
    if (const int status = CheckTuningFile(unit.Io(), file_, std::string(words_.extension), force_);
        status != kExitOk) {
        return status;
    }
    if (const int status = unit.Connect(); status != kExitOk) {
        return status;
    }
    unit.FrontEnd().SetFile(file_);
    // The same force flag reaches the front end, so values the check let through with --force are
    // also sent.
    unit.FrontEnd().SetSendOutOfRange(force_);
    unit.FrontEnd().SetActivity(std::string(words_.activity));
    if (unit.Session().Transfers().OpenTuningFile() != SlotTransfers::FileOutcome::kDone) {
        return unit.Fail(kExitUsage, fmt::format("{}: cannot load the file", file_));
    }
    if (const int status = unit.WaitForTransfer(); status != kExitOk) {
        return status;
    }
    unit.Io().Note(fmt::format("sent {} to the unit", file_));
    return kExitOk;
}
