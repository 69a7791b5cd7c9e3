#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "cli/Commands.h"
#include "cli/UnitCommand.h"
#include "link/ConnectionSession.h"
#include "link/SessionTexts.h"

namespace {

// store N NAME: store the live settings into slot N under NAME.
class StoreCommand : public UnitCommand {
public:
    std::string_view Name() const override { return "store"; }
    std::string_view Summary() const override {
        return "Store the unit's live settings into slot N under NAME (at most 15 characters)";
    }
    void Configure(CLI::App& sub) override {
        sub.add_option("N", m_slot, "Slot 1..6")->required()->check(CLI::Range(1, 6));
        sub.add_option("NAME", m_name, "Name of the slot")->required();
    }

protected:
    int RunWith(UnitConnection& unit) override {
        if (IsBlankText(m_name)) {
            return unit.Io().Fail(kExitUsage, SessionTextOf(SessionText::kNameAllSpaces).Current());
        }
        if (const int status = unit.Connect(); status != kExitOk) {
            return status;
        }
        unit.FrontEnd().SetSlotName(m_name);
        unit.FrontEnd().SetActivity(fmt::format("storing slot {}", m_slot));
        if (!unit.Session().Transfers().SaveToSlot(m_slot, false)) {
            return unit.Fail(kExitUsage, "the name was refused");
        }
        if (const int status = unit.WaitForTransfer(); status != kExitOk) {
            return status;
        }
        if (m_name.size() > SlotTransfers::kSlotNameChars) {
            unit.Io().Note(
                fmt::format("the name is cut to its first {} characters", SlotTransfers::kSlotNameChars));
        }
        unit.Io().Note(fmt::format("stored slot {}", m_slot));
        return kExitOk;
    }

private:
    int m_slot = 0;
    std::string m_name;
};

}  // namespace

std::unique_ptr<CliCommand> MakeStoreCommand() {
    return std::make_unique<StoreCommand>();
}
