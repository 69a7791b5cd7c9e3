#include "cli/Commands.h"
#include "cli/SendFileCommand.h"

// write FILE.dsps: load a program file and send it to the unit's live settings.
std::unique_ptr<CliCommand> MakeWriteCommand() {
    return std::make_unique<SendFileCommand>(
        SendFileCommand::Words{"write", "Send a program file to the unit's live settings",
                               "Program file (.dsps)", "dsps", "writing the unit"});
}
