#include "cli/CliCommand.h"
#include "cli/Commands.h"

// The commands of dsptool. A new command is one file with its factory, declared in Commands.h and
// listed here.
std::vector<std::unique_ptr<CliCommand>> MakeCommands() {
    using Factory = std::unique_ptr<CliCommand> (*)();
    static constexpr Factory kTable[] = {
        &MakeIdentifyCommand, &MakeReadCommand,          &MakeWriteCommand,         &MakeSlotsCommand,
        &MakeRecallCommand,   &MakeStoreCommand,         &MakeDeleteCommand,        &MakeSaveAllCommand,
        &MakeLoadAllCommand,  &MakeFirmwareCommand,      &MakeFactoryResetCommand,  &MakeShowCommand,
        &MakeResponseCommand, &MakeSetCommand,           &MakeApplyCommand,         &MakeDiffCommand,
        &MakeSimulateCommand, &MakeImportFiltersCommand, &MakeExportFiltersCommand, &MakeAutoEqCommand,
        &MakeDevicesCommand,
    };
    std::vector<std::unique_ptr<CliCommand>> commands;
    for (Factory make : kTable) {
        commands.push_back(make());
    }
    return commands;
}
