/*
 * Sends a unit (.mva) or hand controller (.contr) firmware file. The command starts device
 * watching, then OnStartUpdate. If the start fails, the front end's shown texts decide between a
 * bad file (usage status) and no unit found. Otherwise it pumps events until the update has
 * stopped and the session has disconnected, or kUpdateLimit runs out. Success needs the session's
 * last end reason to be kUpdateDone.
 */
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <algorithm>

#include "cli/Commands.h"
#include "cli/UnitCommand.h"
#include "firmware/FirmwareUpdate.h"
#include "link/ConnectionSession.h"

namespace {

// firmware FILE.mva | FILE.contr: update the unit's or its hand controller's firmware.
class FirmwareCommand : public UnitCommand {
public:
    std::string_view Name() const override { return "firmware"; }
    std::string_view Summary() const override {
        return "Update the firmware of the unit (.mva) or of its hand controller (.contr)";
    }
    void Configure(CLI::App& sub) override {
        sub.add_option("FILE", file_, "Firmware file (.mva or .contr)")->required();
    }

protected:
    int RunWith(UnitConnection& unit) override {
        ConnectionSession& session = unit.Session();
        FirmwareUpdate& update = unit.Firmware();
        // The unit restarts during the update; its removal then is expected, any other is not.
        session.WatchDevices();
        if (!update.OnStartUpdate(file_)) {
            const auto& shown = unit.FrontEnd().Shown();
            // Any of these four texts means the file was the problem. Any other start failure is
            // reported as no unit.
            const bool badFile = std::any_of(shown.begin(), shown.end(), [](SessionText text) {
                return text == SessionText::kHexFileError || text == SessionText::kUpgradeFileType ||
                       text == SessionText::kFirmwareNotAFile || text == SessionText::kFirmwareTooLarge;
            });
            return badFile
                       ? unit.Fail(kExitUsage, fmt::format("{}: not a firmware file that can be sent", file_))
                       : unit.Fail(kExitUnit, "no unit found to update");
        }
        // Both conditions are needed because the unit drops off the bus when it restarts at the
        // end of an update.
        unit.PumpUntil([&] { return !update.Updating() && !session.Connected(); },
                       UnitConnection::kUpdateLimit);
        // If the time limit ran out while still connected, the update is reported as unfinished. A
        // disconnect with any other end reason is a lost connection.
        if (session.LastEnd() != ConnectionSession::EndReason::kUpdateDone) {
            return session.Connected() ? unit.Fail(kExitUnit, "the update did not finish in time")
                                       : unit.ConnectionLost();
        }
        unit.FrontEnd().Progress().Finish();
        unit.Io().Note(SessionTextOf(SessionText::kUpdateDone).Current());
        return kExitOk;
    }

    std::string_view Uninterruptible() const override { return "the firmware update"; }

private:
    std::string file_;
};

}  // namespace

std::unique_ptr<CliCommand> MakeFirmwareCommand() {
    return std::make_unique<FirmwareCommand>();
}
