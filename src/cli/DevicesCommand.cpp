#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "cli/Commands.h"
#include "cli/UnitCommand.h"
#include "link/ClaimStore.h"
#include "link/HidBus.h"

namespace {

// devices [--json]: every device that may be a unit, with what decides whether dsptool and the
// window can use it: its node, ids and release, where it is plugged in, whether this user may open
// it, and whether another copy of the program has claimed it. Nothing is opened for long.
class DevicesCommand : public UnitCommand {
public:
    std::string_view Name() const override { return "devices"; }
    std::string_view Summary() const override {
        return "List the candidate units: node, ids, release, USB path, openable, claimed";
    }
    void Configure(CLI::App& sub) override { sub.add_flag("--json", json_, "Print a JSON array"); }

protected:
    int RunWith(UnitConnection& unit) override {
        const std::vector<HidCandidate> candidates = unit.Bus().Candidates();
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const HidCandidate& candidate : candidates) {
            const bool claimed = !unit.Claims().IsPathFree(candidate.path);
            const bool wanted = candidate.identity == kUnitIdentity;
            if (json_) {
                list.push_back({
                    {"path", candidate.path},
                    {"vendor", fmt::format("{:04x}", candidate.identity.vendor)},
                    {"product", fmt::format("{:04x}", candidate.identity.product)},
                    {"release", fmt::format("{:04x}", candidate.identity.version)},
                    {"usb_path", candidate.usbPath},
                    {"openable", candidate.openable},
                    {"problem", candidate.problem},
                    {"claimed", claimed},
                    {"usable", wanted && candidate.openable && !claimed},
                });
                continue;
            }
            unit.Io().out << fmt::format(
                "{}\t{:04x}:{:04x}\trelease {:04x}{}\tusb {}\t{}\t{}\n", candidate.path,
                candidate.identity.vendor, candidate.identity.product, candidate.identity.version,
                wanted ? "" : " (not used)", candidate.usbPath.empty() ? "-" : candidate.usbPath,
                candidate.openable ? "openable" : "not openable: " + candidate.problem,
                claimed ? "claimed by another copy" : "not claimed");
        }
        if (json_) {
            unit.Io().out << list.dump(2) << '\n';
        } else if (candidates.empty()) {
            unit.Io().Note("no unit found");
        }
        return kExitOk;
    }

private:
    bool json_ = false;
};

}  // namespace

std::unique_ptr<CliCommand> MakeDevicesCommand() {
    return std::make_unique<DevicesCommand>();
}
