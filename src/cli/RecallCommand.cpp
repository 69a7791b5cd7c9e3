/*
 * Implements the recall command. When a file is given, its destination is checked first. The
 * command then connects, asks the unit to recall the slot and waits for that transfer to end. Only
 * then does it save the settings that arrived as a program file. With no file, only the recall is
 * done and the closing note names the slot alone.
 */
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
        AddSlotArgument(sub, slot_);
        sub.add_option("FILE", file_, "Program file to write what the slot holds");
    }

protected:
    int RunWith(UnitConnection& unit) override {
        // FILE is optional and an empty string marks it absent, so the destination check runs only
        // when a name was given.
        if (!file_.empty()) {
            if (const int status = CheckDestination(unit.Io(), file_, SlotTransfers::kProgramExtension);
                status != kExitOk) {
                return status;
            }
        }
        if (const int status = unit.Connect(); status != kExitOk) {
            return status;
        }
        unit.FrontEnd().SetActivity(fmt::format("recalling slot {}", slot_));
        unit.Session().Transfers().RecallSlot(slot_, false);
        // RecallSlot only starts the transfer, so waiting here before the save lets the file hold
        // what the slot delivered rather than the earlier settings.
        if (const int status = unit.WaitForTransfer(); status != kExitOk) {
            return status;
        }
        if (!file_.empty()) {
            unit.FrontEnd().SetFile(file_);
            if (unit.Session().Transfers().SaveProgramFile() != SlotTransfers::FileOutcome::kDone) {
                return unit.Fail(kExitWrite, fmt::format("{}: cannot write the file", file_));
            }
        }
        unit.Io().Note(file_.empty() ? fmt::format("recalled slot {}", slot_)
                                     : fmt::format("recalled slot {} into {}", slot_,
                                                   SlotTransfers::WithExtension(
                                                       file_, SlotTransfers::kProgramExtension)));
        return kExitOk;
    }

private:
    int slot_ = 0;
    std::string file_;
};

}  // namespace

std::unique_ptr<CliCommand> MakeRecallCommand() {
    return std::make_unique<RecallCommand>();
}
