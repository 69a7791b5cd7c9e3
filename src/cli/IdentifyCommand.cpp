#include <CLI/CLI.hpp>

#include "cli/Commands.h"
#include "cli/UnitCommand.h"
#include "link/ConnectionSession.h"

namespace {

// identify: connect and print the unit's identity.
class IdentifyCommand : public UnitCommand {
public:
    std::string_view Name() const override { return "identify"; }
    std::string_view Summary() const override { return "Connect to the unit and print its identity"; }
    void Configure(CLI::App&) override {}

protected:
    int RunWith(UnitConnection& unit) override {
        if (const int status = unit.Connect(true); status != kExitOk) {
            return status;
        }
        std::string name = unit.Session().DeviceName();
        name.erase(name.find_last_not_of(' ') + 1);
        unit.Io().out << name << '\n';
        return kExitOk;
    }
};

}  // namespace

std::unique_ptr<CliCommand> MakeIdentifyCommand() {
    return std::make_unique<IdentifyCommand>();
}
