#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "cli/CliCommand.h"
#include "cli/Commands.h"
#include "cli/ProgramReport.h"
#include "cli/TuningFile.h"
#include "cli/TuningParameters.h"
#include "model/ZT350Doc.h"

namespace {

// show FILE [--json]: every parameter of a program or all-presets file in physical units.
class ShowCommand : public CliCommand {
public:
    std::string_view Name() const override { return "show"; }
    std::string_view Summary() const override {
        return "Print every parameter of a .dsps or .dspa file (Hz, dB, Q, ms, %)";
    }
    void Configure(CLI::App& sub) override {
        sub.add_option("FILE", file_, "Program (.dsps) or all-presets (.dspa) file")->required();
        sub.add_flag("--json", json_, "Print one JSON document instead of text");
    }
    int Run(const CliIo& io) override {
        const TuningFileKind kind = KindOfFile(file_);
        CZT350Doc doc;
        if (const int status = LoadTuningFile(doc, file_, kind, io); status != kExitOk) {
            return status;
        }
        nlohmann::ordered_json report = {{"file", file_}, {"kind", KindName(kind)}};
        report.update(BuildProgramReport(doc, kind == TuningFileKind::AllPresets));
        // The same values flat, under the keys set and apply take (README: "show --json").
        TuningParameters parameters = ProgramParameters(doc);
        if (kind == TuningFileKind::AllPresets) {
            const TuningParameters system = SystemParameters(TheDeviceImage());
            parameters.insert(parameters.end(), system.begin(), system.end());
        }
        report["parameters"] = ParametersObject(parameters);
        if (json_) {
            // Names are the unit's single-byte texts; bytes that are not UTF-8 are replaced.
            io.out << report.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
        } else {
            PrintProgramReport(report, io.out);
        }
        return kExitOk;
    }

private:
    std::string file_;
    bool json_ = false;
};

}  // namespace

std::unique_ptr<CliCommand> MakeShowCommand() {
    return std::make_unique<ShowCommand>();
}
