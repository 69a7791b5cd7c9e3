/*
 * Restores the unit's factory settings, and only when --yes is given; without it the command fails
 * with a usage status before any connection is made. With the flag, it connects and sets the front
 * end's confirmation to true. It then starts the reset through FirmwareUpdate::OnFactoryReset and
 * drains the connection, returning the first status that is not kExitOk.
 */
#include <CLI/CLI.hpp>

#include "cli/Commands.h"
#include "cli/UnitCommand.h"
#include "firmware/FirmwareUpdate.h"
#include "link/ConnectionSession.h"

namespace {

// factory-reset --yes: every setting of the unit back to the factory's.
class FactoryResetCommand : public UnitCommand {
public:
    std::string_view Name() const override { return "factory-reset"; }
    std::string_view Summary() const override {
        return "Restore the unit's factory settings (all its data is lost; needs --yes)";
    }
    void Configure(CLI::App& sub) override {
        sub.add_flag("--yes", yes_, "Confirm that every setting of the unit may be lost");
    }

protected:
    int RunWith(UnitConnection& unit) override {
        if (!yes_) {
            return unit.Io().Fail(kExitUsage,
                                  "factory-reset erases every setting of the unit; add --yes to do it");
        }
        if (const int status = unit.Connect(); status != kExitOk) {
            return status;
        }
        // This is set before OnFactoryReset is called.
        unit.FrontEnd().SetConfirmation(true);
        unit.Firmware().OnFactoryReset();
        if (const int status = unit.Drain(); status != kExitOk) {
            return status;
        }
        unit.Io().Note("the unit is back to its factory settings");
        return kExitOk;
    }

    std::string_view Uninterruptible() const override { return "the factory reset"; }

private:
    bool yes_ = false;
};

}  // namespace

std::unique_ptr<CliCommand> MakeFactoryResetCommand() {
    return std::make_unique<FactoryResetCommand>();
}
