/*
 * Implements the slots command. It connects, then prints one entry per slot from the session's
 * slot transfers. The JSON form gives the stored name and a blank flag. The text form gives a line
 * with the label, which may be a default label for a blank slot, with control characters escaped.
 */
#include <CLI/CLI.hpp>

#include "cli/Commands.h"
#include "cli/JsonOutput.h"
#include "cli/NameText.h"
#include "cli/UnitCommand.h"
#include "link/ConnectionSession.h"

namespace {

// slots [--json]: the six slot names, default labels for blank ones (the JSON form says blank).
class SlotsCommand : public UnitCommand {
public:
    std::string_view Name() const override { return "slots"; }
    std::string_view Summary() const override {
        return "Print the names of the unit's six sound-effect slots (N, a tab, the name; control characters "
               "escaped)";
    }
    void Configure(CLI::App& sub) override {
        sub.add_flag("--json", json_, "Print one JSON document: the stored names, blank ones empty");
        sub.footer(
            "The unit reports only the first 13 bytes of a name (13 Latin or 6 Chinese characters),\n"
            "so a longer name stored with `store` shows shortened here.");
    }

protected:
    int RunWith(UnitConnection& unit) override {
        if (const int status = unit.Connect(); status != kExitOk) {
            return status;
        }
        const SlotTransfers& transfers = unit.Session().Transfers();
        if (json_) {
            // The stored names only: a default label would follow the language.
            nlohmann::ordered_json slots = nlohmann::ordered_json::array();
            // kFirstSlot to kLastSlot inclusive, the same bounds as the text loop, so both forms
            // list the same slots.
            for (int slot = SlotTransfers::kFirstSlot; slot <= SlotTransfers::kLastSlot; ++slot) {
                const std::string name = transfers.SlotName(slot);
                // blank is true exactly when the stored name is empty, so a reader need not test
                // the name itself.
                slots.push_back({{"slot", slot}, {"name", name}, {"blank", name.empty()}});
            }
            PrintJson(unit.Io().out, {{"slots", slots}});
            return kExitOk;
        }
        for (int slot = SlotTransfers::kFirstSlot; slot <= SlotTransfers::kLastSlot; ++slot) {
            // One line per slot, whatever the unit holds.
            unit.Io().out << slot << '\t' << EscapedName(transfers.SlotLabel(slot)) << '\n';
        }
        return kExitOk;
    }

private:
    bool json_ = false;
};

}  // namespace

std::unique_ptr<CliCommand> MakeSlotsCommand() {
    return std::make_unique<SlotsCommand>();
}
