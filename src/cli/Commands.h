/*
 * Declares one factory per command, each returning a new command object. MakeCommands calls them
 * in its table's order, and the driver registers each result as a subcommand.
 */
#pragma once

#include <memory>

#include "cli/CliCommand.h"

// One factory per command file; CommandTable.cpp lists them in the order --help shows them.
std::unique_ptr<CliCommand> MakeIdentifyCommand();
std::unique_ptr<CliCommand> MakeReadCommand();
std::unique_ptr<CliCommand> MakeWriteCommand();
std::unique_ptr<CliCommand> MakeSlotsCommand();
std::unique_ptr<CliCommand> MakeRecallCommand();
std::unique_ptr<CliCommand> MakeStoreCommand();
// Builds delete, which connects to the unit and clears only a slot's name.
std::unique_ptr<CliCommand> MakeDeleteCommand();
std::unique_ptr<CliCommand> MakeSaveAllCommand();
std::unique_ptr<CliCommand> MakeLoadAllCommand();
std::unique_ptr<CliCommand> MakeFirmwareCommand();
std::unique_ptr<CliCommand> MakeFactoryResetCommand();
std::unique_ptr<CliCommand> MakeShowCommand();
std::unique_ptr<CliCommand> MakeResponseCommand();
std::unique_ptr<CliCommand> MakeSetCommand();
std::unique_ptr<CliCommand> MakeApplyCommand();
// Builds diff, which needs no unit. Its status 1 means the tunings differ and does not signal
// trouble.
std::unique_ptr<CliCommand> MakeDiffCommand();
std::unique_ptr<CliCommand> MakeSimulateCommand();
std::unique_ptr<CliCommand> MakeImportFiltersCommand();
std::unique_ptr<CliCommand> MakeExportFiltersCommand();
std::unique_ptr<CliCommand> MakeAutoEqCommand();
// Builds devices, which lists candidates without connecting.
std::unique_ptr<CliCommand> MakeDevicesCommand();
