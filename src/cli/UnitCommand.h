#pragma once

#include <string>

#include "cli/CliCommand.h"
#include "cli/UnitConnection.h"

// A command that talks to the unit: each run gets its own connection, closed when it returns.
class UnitCommand : public CliCommand {
public:
    int Run(const CliIo& io) final {
        UnitConnection unit(io);
        return RunWith(unit);
    }

protected:
    virtual int RunWith(UnitConnection& unit) = 0;
};

// Checks a program or all-slots file before the unit is bothered with it: its name must end in
// ".ext" exactly, and it must be a whole file of its kind. kExitOk or the failure reported.
int CheckTuningFile(const CliIo& io, const std::string& path, const std::string& ext);
