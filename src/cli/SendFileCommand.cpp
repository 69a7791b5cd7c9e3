#include "cli/SendFileCommand.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "link/ConnectionSession.h"

void SendFileCommand::Configure(CLI::App& sub) {
    sub.add_option("FILE", m_file, std::string(m_words.fileHelp))->required();
}

int SendFileCommand::RunWith(UnitConnection& unit) {
    // A bad file is refused before the unit is touched.
    if (const int status = CheckTuningFile(unit.Io(), m_file, std::string(m_words.extension));
        status != kExitOk) {
        return status;
    }
    if (const int status = unit.Connect(); status != kExitOk) {
        return status;
    }
    unit.FrontEnd().SetFile(m_file);
    unit.FrontEnd().SetActivity(std::string(m_words.activity));
    if (unit.Session().Transfers().OpenTuningFile() != SlotTransfers::FileOutcome::kDone) {
        return unit.Fail(kExitUsage, fmt::format("{}: cannot load the file", m_file));
    }
    if (const int status = unit.WaitForTransfer(); status != kExitOk) {
        return status;
    }
    unit.Io().Note(fmt::format("sent {} to the unit", m_file));
    return kExitOk;
}
