#include <CLI/CLI.hpp>

#include "cli/Commands.h"
#include "cli/UnitCommand.h"
#include "link/ConnectionSession.h"

namespace {

// slots: the six slot names, default labels for blank ones.
class SlotsCommand : public UnitCommand {
public:
    std::string_view Name() const override { return "slots"; }
    std::string_view Summary() const override {
        return "Print the names of the unit's six sound-effect slots";
    }
    void Configure(CLI::App&) override {}

protected:
    int RunWith(UnitConnection& unit) override {
        if (const int status = unit.Connect(); status != kExitOk) {
            return status;
        }
        const SlotTransfers& transfers = unit.Session().Transfers();
        for (int slot = SlotTransfers::kFirstSlot; slot <= SlotTransfers::kLastSlot; ++slot) {
            unit.Io().out << slot << '\t' << transfers.SlotLabel(slot) << '\n';
        }
        return kExitOk;
    }
};

}  // namespace

std::unique_ptr<CliCommand> MakeSlotsCommand() {
    return std::make_unique<SlotsCommand>();
}
