#pragma once

#include <memory>

#include "cli/CliCommand.h"

// One factory per command file; CommandTable.cpp lists them in the order --help shows them.
std::unique_ptr<CliCommand> MakeShowCommand();
std::unique_ptr<CliCommand> MakeSetCommand();
