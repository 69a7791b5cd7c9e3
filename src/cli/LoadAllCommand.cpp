#include "cli/Commands.h"
#include "cli/SendFileCommand.h"

// load-all FILE.dspa: send the live program and all six slots of the file to the unit.
std::unique_ptr<CliCommand> MakeLoadAllCommand() {
    return std::make_unique<SendFileCommand>(SendFileCommand::Words{
        "load-all", "Send an all-slots file to the unit: the live settings and all six slots",
        "All-slots file (.dspa)", "dspa", "writing all slots"});
}
