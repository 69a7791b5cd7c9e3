/*
 * Implements save-all. It checks the destination, connects and starts the all-slots save, which
 * reads the slots from the unit while the connection is pumped. Pumping stops once the write
 * outcome is recorded or the link drops, or when the transfer limit runs out. The command then
 * waits for the transfer to settle before reporting the pending file as written.
 */
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "cli/Commands.h"
#include "cli/UnitCommand.h"
#include "link/ConnectionSession.h"

namespace {

// save-all FILE.dspa: read the six slots back and write the all-slots file.
class SaveAllCommand : public UnitCommand {
public:
    std::string_view Name() const override { return "save-all"; }
    std::string_view Summary() const override {
        return "Read all six slots from the unit into an all-slots file (.dspa is added unless present)";
    }
    void Configure(CLI::App& sub) override {
        sub.add_option("FILE", file_, "All-slots file to write")->required();
    }

protected:
    int RunWith(UnitConnection& unit) override {
        if (const int status = CheckDestination(unit.Io(), file_, SlotTransfers::kAllSlotsExtension);
            status != kExitOk) {
            return status;
        }
        if (const int status = unit.Connect(); status != kExitOk) {
            return status;
        }
        SlotTransfers& transfers = unit.Session().Transfers();
        unit.FrontEnd().SetFile(file_);
        unit.FrontEnd().SetActivity("reading the slots");
        // Only kStarted goes on; kFailed means the file cannot be written there, and every other
        // outcome is treated as a lost connection.
        switch (transfers.SaveAllSlotsFile()) {
            case SlotTransfers::FileOutcome::kStarted:
                break;
            case SlotTransfers::FileOutcome::kFailed:
                return unit.Fail(kExitWrite, fmt::format("{}: cannot write the file there",
                                                         SlotTransfers::WithExtension(
                                                             file_, SlotTransfers::kAllSlotsExtension)));
            default:
                return unit.ConnectionLost();
        }
        // The predicate also stops on a dropped link, so a lost unit does not wait out the whole
        // limit.
        unit.PumpUntil(
            [&] { return transfers.LastAllSlotsWrite().has_value() || !unit.Session().Connected(); },
            UnitConnection::kTransferLimit);
        if (!transfers.LastAllSlotsWrite()) {
            // With no outcome recorded, a live connection means the limit ran out, and a dead one
            // means the unit was lost.
            return unit.Session().Connected() ? unit.Fail(kExitUnit, "the slots did not arrive in time")
                                              : unit.ConnectionLost();
        }
        if (*transfers.LastAllSlotsWrite() != SlotTransfers::FileOutcome::kDone) {
            // The message names the pending file as the transfers hold it, the same path the
            // success note reports.
            return unit.Fail(kExitWrite, fmt::format("{}: cannot write the file",
                                                     transfers.PendingAllSlotsFile().string()));
        }
        if (const int status = unit.WaitForTransfer(); status != kExitOk) {
            return status;
        }
        unit.Io().Note(fmt::format("wrote {}", transfers.PendingAllSlotsFile().string()));
        return kExitOk;
    }

private:
    std::string file_;
};

}  // namespace

std::unique_ptr<CliCommand> MakeSaveAllCommand() {
    return std::make_unique<SaveAllCommand>();
}
