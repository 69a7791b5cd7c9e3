#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "cli/Commands.h"
#include "cli/UnitCommand.h"
#include "link/ConnectionSession.h"

namespace {

// write FILE.dsps: load a program file and send it to the unit's live settings.
class WriteCommand : public UnitCommand {
public:
    std::string_view Name() const override { return "write"; }
    std::string_view Summary() const override { return "Send a program file to the unit's live settings"; }
    void Configure(CLI::App& sub) override {
        sub.add_option("FILE", m_file, "Program file (.dsps)")->required();
    }

protected:
    int RunWith(UnitConnection& unit) override {
        // A bad file is refused before the unit is touched.
        if (const int status = CheckTuningFile(unit.Io(), m_file, "dsps"); status != kExitOk) {
            return status;
        }
        if (const int status = unit.Connect(); status != kExitOk) {
            return status;
        }
        unit.FrontEnd().SetFile(m_file);
        unit.FrontEnd().SetActivity("writing the unit");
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

std::unique_ptr<CliCommand> MakeWriteCommand() {
    return std::make_unique<WriteCommand>();
}
