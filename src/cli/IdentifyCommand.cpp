/*
 * Connects to the unit and prints its device name with trailing spaces removed, either as plain
 * text or, with --json, as a JSON document. The document adds the vendor, product and version
 * values from kUnitIdentity, the constants a unit is matched against, not values read back from
 * the device.
 */
#include <CLI/CLI.hpp>

#include "cli/Commands.h"
#include "cli/JsonOutput.h"
#include "cli/UnitCommand.h"
#include "link/ConnectionSession.h"
#include "link/HidIdentity.h"

namespace {

// identify [--json]: connect and print the unit's identity.
class IdentifyCommand : public UnitCommand {
public:
    std::string_view Name() const override { return "identify"; }
    std::string_view Summary() const override { return "Connect to the unit and print its identity"; }
    void Configure(CLI::App& sub) override {
        sub.add_flag("--json", json_, "Print one JSON document: the identity text and the USB ids");
    }

protected:
    int RunWith(UnitConnection& unit) override {
        if (const int status = unit.Connect(true); status != kExitOk) {
            return status;
        }
        std::string name = unit.Session().DeviceName();
        // For an empty or all-space name, find_last_not_of gives npos, and npos + 1 wraps to 0, so
        // the whole string is erased.
        name.erase(name.find_last_not_of(' ') + 1);
        if (json_) {
            // A unit is only accepted with these USB ids.
            PrintJson(unit.Io().out, {{"identity", name},
                                      {"vendor_id", kUnitIdentity.vendor},
                                      {"product_id", kUnitIdentity.product},
                                      {"version", kUnitIdentity.version}});
            return kExitOk;
        }
        unit.Io().out << name << '\n';
        return kExitOk;
    }

private:
    bool json_ = false;
};

}  // namespace

std::unique_ptr<CliCommand> MakeIdentifyCommand() {
    return std::make_unique<IdentifyCommand>();
}
