#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "cli/Commands.h"
#include "cli/UnitCommand.h"
#include "link/ConnectionSession.h"

namespace {

// recall N [FILE.dsps]: recall slot N into the live settings; optionally save what arrived.
class RecallCommand : public UnitCommand {
public:
    std::string_view Name() const override { return "recall"; }
    std::string_view Summary() const override {
        return "Recall slot N into the unit's live settings, optionally saving them to a program file";
    }
    void Configure(CLI::App& sub) override {
        sub.add_option("N", m_slot, "Slot 1..6")->required()->check(CLI::Range(1, 6));
        sub.add_option("FILE", m_file, "Program file to write what the slot holds");
    }

protected:
    int RunWith(UnitConnection& unit) override {
        if (const int status = unit.Connect(); status != kExitOk) {
            return status;
        }
        unit.FrontEnd().SetActivity(fmt::format("recalling slot {}", m_slot));
        unit.Session().Transfers().RecallSlot(m_slot, false);
        if (const int status = unit.WaitForTransfer(); status != kExitOk) {
            return status;
        }
        if (!m_file.empty()) {
            unit.FrontEnd().SetFile(m_file);
            if (unit.Session().Transfers().SaveProgramFile() != SlotTransfers::FileOutcome::kDone) {
                return unit.Fail(kExitWrite, fmt::format("{}: cannot write the file", m_file));
            }
        }
        unit.Io().Note(m_file.empty() ? fmt::format("recalled slot {}", m_slot)
                                      : fmt::format("recalled slot {} into {}", m_slot,
                                                    SlotTransfers::WithExtension(
                                                        m_file, SlotTransfers::kProgramExtension)));
        return kExitOk;
    }

private:
    int m_slot = 0;
    std::string m_file;
};

}  // namespace

std::unique_ptr<CliCommand> MakeRecallCommand() {
    return std::make_unique<RecallCommand>();
}
