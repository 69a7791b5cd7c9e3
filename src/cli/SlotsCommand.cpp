#include <CLI/CLI.hpp>

#include "cli/Commands.h"
#include "cli/JsonOutput.h"
#include "cli/UnitCommand.h"
#include "link/ConnectionSession.h"

namespace {

// slots [--json]: the six slot names, default labels for blank ones (the JSON form says blank).
class SlotsCommand : public UnitCommand {
public:
    std::string_view Name() const override { return "slots"; }
    std::string_view Summary() const override {
        return "Print the names of the unit's six sound-effect slots";
    }
    void Configure(CLI::App& sub) override {
        sub.add_flag("--json", m_json, "Print one JSON document: the stored names, blank ones empty");
    }

protected:
    int RunWith(UnitConnection& unit) override {
        if (const int status = unit.Connect(); status != kExitOk) {
            return status;
        }
        const SlotTransfers& transfers = unit.Session().Transfers();
        if (m_json) {
            // The stored names only: a default label would follow the language.
            nlohmann::ordered_json slots = nlohmann::ordered_json::array();
            for (int slot = SlotTransfers::kFirstSlot; slot <= SlotTransfers::kLastSlot; ++slot) {
                const std::string name = transfers.SlotName(slot);
                slots.push_back({{"slot", slot}, {"name", name}, {"blank", name.empty()}});
            }
            PrintJson(unit.Io().out, {{"slots", slots}});
            return kExitOk;
        }
        for (int slot = SlotTransfers::kFirstSlot; slot <= SlotTransfers::kLastSlot; ++slot) {
            unit.Io().out << slot << '\t' << transfers.SlotLabel(slot) << '\n';
        }
        return kExitOk;
    }

private:
    bool m_json = false;
};

}  // namespace

std::unique_ptr<CliCommand> MakeSlotsCommand() {
    return std::make_unique<SlotsCommand>();
}
