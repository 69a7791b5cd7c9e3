/*
 * Defines the store command. It checks the slot name against the unit's byte budget before
 * connecting, so a refused name never reaches the unit. It then hands the name to the front end,
 * asks the session to save the live settings into the slot and waits for the transfer. Notes about
 * a cut name or a shortened read-back are printed only after the transfer succeeds.
 * MakeStoreCommand hands out a fresh instance.
 */
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "cli/Commands.h"
#include "cli/UnitCommand.h"
#include "link/ConnectionSession.h"
#include "link/SessionTexts.h"
#include "model/UnitName.h"

namespace {

// store N NAME: store the live settings into slot N under NAME.
class StoreCommand : public UnitCommand {
public:
    std::string_view Name() const override { return "store"; }
    std::string_view Summary() const override {
        return "Store the unit's live settings into slot N under NAME (15 Latin letters or 7 Chinese "
               "characters)";
    }
    void Configure(CLI::App& sub) override {
        AddSlotArgument(sub, slot_);
        sub.add_option("NAME", name_, "Name of the slot")->required();
        sub.footer(
            "The unit keeps a name in 15 bytes of its character set (GBK): a Latin letter, digit or sign\n"
            "takes one byte, a Chinese character two, so a name keeps at most 15 Latin or 7 Chinese\n"
            "characters and is cut between characters. The unit reports names back with only their\n"
            "first 13 bytes (13 Latin or 6 Chinese characters), so `slots` shows a longer name shortened.\n"
            "Control characters and characters outside the unit's character set are refused.");
    }

protected:
    int RunWith(UnitConnection& unit) override {
        // A blank name is refused with the usage status before it is fitted, using the session
        // text for an all-spaces name.
        if (IsBlankText(name_)) {
            return unit.Io().Fail(kExitUsage, SessionTextOf(SessionText::kNameAllSpaces).Current());
        }
        // Refused before the unit is touched.
        const UnitName::Fitted fitted = UnitName::Fit(name_, UnitName::kSlotNameBytes);
        if (!fitted.Ok()) {
            return unit.Io().Fail(kExitUsage, UnitName::Problem(fitted, kLangEnglish));
        }
        if (const int status = unit.Connect(); status != kExitOk) {
            return status;
        }
        // The front end gets name_ as typed, not fitted.bytes, and it gets it before SaveToSlot is
        // asked.
        unit.FrontEnd().SetSlotName(name_);
        unit.FrontEnd().SetActivity(fmt::format("storing slot {}", slot_));
        // A false return from SaveToSlot is reported with kExitUsage as a refused name, and the
        // command returns without waiting.
        if (!unit.Session().Transfers().SaveToSlot(slot_, false)) {
            return unit.Fail(kExitUsage, "the name was refused");
        }
        if (const int status = unit.WaitForTransfer(); status != kExitOk) {
            return status;
        }
        // This point is reached only after a finished transfer, so a failed store prints neither
        // the cut note nor the read-back note.
        if (fitted.Cut()) {
            unit.Io().Note(UnitName::CutNote(fitted, kLangEnglish));
        }
        // A name longer than the read-back budget is fitted again to that budget to show how the
        // unit will report it. By the footer's figures, a 15-letter Latin name comes back as its
        // first 13 letters.
        if (fitted.bytes.size() > UnitName::kReadBackNameBytes) {
            const UnitName::Fitted readBack = UnitName::Fit(name_, UnitName::kReadBackNameBytes);
            unit.Io().Note(fmt::format("the unit reports this name back as \"{}\" (its first {} characters)",
                                       UnitName::ToText(readBack.bytes), readBack.kept));
        }
        unit.Io().Note(fmt::format("stored slot {}", slot_));
        return kExitOk;
    }

private:
    // Filled by the option parser in Configure; AddSlotArgument limits it to the plain numbers
    // 1..6.
    int slot_ = 0;
    std::string name_;
};

}  // namespace

std::unique_ptr<CliCommand> MakeStoreCommand() {
    return std::make_unique<StoreCommand>();
}
