/*
 * Implements the read command. It checks the destination file first, then connects to the unit.
 * Next it has the session's slot transfers save the live settings as a program file, and finally
 * it reports the name written, with the extension. Each step returns its non-OK status at once, so
 * a later step runs only after every earlier one has succeeded.
 */
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "cli/Commands.h"
#include "cli/UnitCommand.h"
#include "link/ConnectionSession.h"

namespace {

// read FILE.dsps: connect, read everything back, write the program file.
class ReadCommand : public UnitCommand {
public:
    std::string_view Name() const override { return "read"; }
    std::string_view Summary() const override {
        return "Read the unit's live settings into a program file (.dsps is added unless present)";
    }
    void Configure(CLI::App& sub) override {
        sub.add_option("FILE", file_, "Program file to write")->required();
    }

protected:
    int RunWith(UnitConnection& unit) override {
        if (const int status = CheckDestination(unit.Io(), file_, SlotTransfers::kProgramExtension);
            status != kExitOk) {
            return status;
        }
        if (const int status = unit.Connect(); status != kExitOk) {
            return status;
        }
        // SaveProgramFile takes no path, so the file name is put on the front end before the save
        // is asked for.
        unit.FrontEnd().SetFile(file_);
        if (unit.Session().Transfers().SaveProgramFile() != SlotTransfers::FileOutcome::kDone) {
            return unit.Fail(kExitWrite, fmt::format("{}: cannot write the file", file_));
        }
        unit.Io().Note(fmt::format("read the unit into {}",
                                   SlotTransfers::WithExtension(file_, SlotTransfers::kProgramExtension)));
        return kExitOk;
    }

private:
    std::string file_;
};

}  // namespace

std::unique_ptr<CliCommand> MakeReadCommand() {
    return std::make_unique<ReadCommand>();
}
