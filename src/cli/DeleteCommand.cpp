/*
 * Implements delete. It connects, answers yes in advance, asks the session's transfers to clear
 * one slot's name, drains the session, and notes the result. The slot number comes from the
 * argument that AddSlotArgument declares.
 */
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "cli/Commands.h"
#include "cli/UnitCommand.h"
#include "link/ConnectionSession.h"

namespace {

// delete N: clear slot N's name (the slot's settings stay in the unit).
class DeleteCommand : public UnitCommand {
public:
    std::string_view Name() const override { return "delete"; }
    std::string_view Summary() const override { return "Clear the name of slot N"; }
    void Configure(CLI::App& sub) override { AddSlotArgument(sub, slot_); }

protected:
    int RunWith(UnitConnection& unit) override {
        if (const int status = unit.Connect(); status != kExitOk) {
            return status;
        }
        // This is set before DeleteSlot so any OK/cancel or yes/no question the session asks is
        // answered yes. Otherwise the front end answers false.
        unit.FrontEnd().SetConfirmation(true);  // the command line is the confirmation
        // A false return is reported as a lost connection.
        if (!unit.Session().Transfers().DeleteSlot(slot_)) {
            return unit.ConnectionLost();
        }
        if (const int status = unit.Drain(); status != kExitOk) {
            return status;
        }
        // The note appears only after Drain succeeds, and --quiet suppresses it.
        unit.Io().Note(fmt::format("cleared the name of slot {}", slot_));
        return kExitOk;
    }

private:
    int slot_ = 0;
};

}  // namespace

std::unique_ptr<CliCommand> MakeDeleteCommand() {
    return std::make_unique<DeleteCommand>();
}
