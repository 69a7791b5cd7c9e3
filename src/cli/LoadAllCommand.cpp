#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "cli/Commands.h"
#include "cli/UnitCommand.h"
#include "link/ConnectionSession.h"

namespace {

// load-all FILE.dspa: send the live program and all six slots of the file to the unit.
class LoadAllCommand : public UnitCommand {
public:
    std::string_view Name() const override { return "load-all"; }
    std::string_view Summary() const override {
        return "Send an all-slots file to the unit: the live settings and all six slots";
    }
    void Configure(CLI::App& sub) override {
        sub.add_option("FILE", m_file, "All-slots file (.dspa)")->required();
    }

protected:
    int RunWith(UnitConnection& unit) override {
        if (const int status = CheckTuningFile(unit.Io(), m_file, "dspa"); status != kExitOk) {
            return status;
        }
        if (const int status = unit.Connect(); status != kExitOk) {
            return status;
        }
        unit.FrontEnd().SetFile(m_file);
        unit.FrontEnd().SetActivity("writing all slots");
        if (unit.Session().Transfers().OpenTuningFile() != SlotTransfers::FileOutcome::kDone) {
            return unit.Fail(kExitUsage, fmt::format("{}: cannot load the file", m_file));
        }
        if (const int status = unit.WaitForTransfer(); status != kExitOk) {
            return status;
        }
        unit.Io().Note(fmt::format("sent {} to the unit", m_file));
        return kExitOk;
    }

private:
    std::string m_file;
};

}  // namespace

std::unique_ptr<CliCommand> MakeLoadAllCommand() {
    return std::make_unique<LoadAllCommand>();
}
