/*
 * Implements the autoeq subcommand: it reads a measurement and a target, opens one output channel
 * of a program file, fits that channel's bands and saves them back. Run does each step in order
 * and returns at the first status that is not OK. As a result the file is written only after the
 * fit succeeds. The fit gets the channel's current bands and the channel's response without its
 * bands. Report then prints the result as text or as one JSON document.
 */
#include <fmt/format.h>
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "cli/BandText.h"
#include "cli/ChannelBandsFile.h"
#include "cli/CliCommand.h"
#include "cli/Commands.h"
#include "cli/MeasureFiles.h"
#include "cli/TuningFile.h"
#include "measure/AutoEq.h"
#include "measure/ChannelBands.h"
#include "measure/NumberText.h"
#include "model/ZT350Doc.h"

namespace {

// autoeq FILE --channel N --measurement M [...]: fits the channel's bands so that the measurement
// plus the channel's response matches the target over the correction range, and writes them into
// FILE.
class AutoEqCommand : public CliCommand {
public:
    std::string_view Name() const override { return "autoeq"; }
    std::string_view Summary() const override {
        return "Fit an output channel's bands to a measurement and a target (edits FILE in place)";
    }
    void Configure(CLI::App& sub) override {
        sub.add_option("FILE", file_, "Program file (.dsps) to edit in place")->required();
        // CLI11 rejects a channel outside 0..7 before Run is called, so Run does not check the
        // channel again.
        sub.add_option("--channel", channel_, "Output channel 0..7")->required()->check(CLI::Range(0, 7));
        sub.add_option("--measurement", measurement_,
                       "Measurement: REW text export, freq dB text, CSV or .frd")
            ->required();
        auto* target = sub.add_option("--target", target_, "Target curve file, in the measurement formats");
        // Because of excludes, a command line that gives both --target-curve and --target is
        // refused by CLI11.
        sub.add_option("--target-curve", targetCurve_, "Built-in target: flat (default) or car")
            ->check(CLI::IsMember({"flat", "car"}))
            ->excludes(target);
        sub.add_option("--range", range_, "Correction range LOW:HIGH in Hz (default 40:10000)");
        sub.add_option("--max-boost", settings_.maxBoostDb,
                       "Largest boost in dB, per band and summed (default 6)")
            ->check(CLI::Range(0.0, 20.0));
        sub.add_option("--smoothing", settings_.smoothing,
                       "Measurement smoothing, 1/N octave: 3, 6 (default), 12, 24, or 0 for none")
            ->check(CLI::IsMember({0, 3, 6, 12, 24}));
        sub.add_option("--bands", bands_, "How many bands the fit may use (default all)")
            ->check(CLI::Range(1, 31));
        sub.add_flag("--keep", settings_.keep,
                     "Start from the channel's current bands instead of clearing them");
        sub.add_flag("--json", json_, "Print what was done as one JSON document");
    }

    int Run(const CliIo& io) override {
        // Without --range, settings_.range keeps the value AutoEqSettings starts with.
        if (!range_.empty()) {
            if (const int status = ParseRange(range_, settings_.range, io); status != kExitOk) {
                return status;
            }
        }
        measure::AutoEqInput input;
        if (const int status = ReadMeasurement(measurement_, input.measurement, io); status != kExitOk) {
            return status;
        }
        if (const int status = ReadTarget(target_, targetCurve_, input.target, io); status != kExitOk) {
            return status;
        }
        ChannelBandsFile file(file_, channel_, Name());
        if (const int status = file.Open(io); status != kExitOk) {
            return status;
        }
        CKTV_OutData& output = file.Output();
        const int bands = file.Bands();
        // When --bands is not given, bands_ stays -1 and passes this check. Asking for 20 bands on
        // a channel with 15 fails here, before any file is read for fitting.
        if (bands_ > bands) {
            return io.Fail(kExitUsage,
                           fmt::format("--bands {}: channel {} has {} bands", bands_, channel_, bands));
        }
        // An omitted --bands is handed on unchanged as -1.
        settings_.maxBands = bands_;
        input.current = measure::ReadBands(output, bands);
        // The rest of the channel's response is passed as fixed, so the bands, which are the only
        // thing written back, are fitted around it.
        input.fixedDb = measure::ResponseWithoutBands(output, bands);
        auto fitted = measure::FitAutoEq(input, settings_);
        // A fit error returns before WriteBands, so neither the record nor the file is touched.
        if (const auto* error = std::get_if<measure::MeasureError>(&fitted)) {
            return io.Fail(kExitUsage, fmt::format("{}; file not changed", error->Text(g_nLanguage)));
        }
        const measure::AutoEqResult& result = std::get<measure::AutoEqResult>(fitted);
        // The bands change only in the record in memory until Save writes the file.
        measure::WriteBands(output, result.bands, bands);
        if (const int status = file.Save(io); status != kExitOk) {
            return status;
        }
        // Report runs only after a successful save, so what it prints describes the saved file.
        Report(result, io);
        return kExitOk;
    }

private:
    void Report(const measure::AutoEqResult& r, const CliIo& io) const {
        if (json_) {
            nlohmann::ordered_json bands = nlohmann::ordered_json::array();
            // Only the first bandsUsed bands are listed, numbered from 1.
            for (int j = 0; j < r.bandsUsed; ++j) {
                nlohmann::ordered_json b = {{"band", j + 1}};
                b.update(BandJson(r.bands[static_cast<std::size_t>(j)]));
                bands.push_back(b);
            }
            // levelDb is rounded to two decimals, so 1.23456 prints as 1.23.
            const nlohmann::ordered_json report = {
                {"file", file_},
                {"channel", channel_},
                {"range", {r.range.lowHz, r.range.highHz}},
                {"smoothing", settings_.smoothing},
                {"maxBoostDb", settings_.maxBoostDb},
                {"levelDb", std::round(r.levelDb * 100.0) / 100.0},
                {"before", DistanceJson(r.before)},
                {"after", DistanceJson(r.after)},
                {"bands", bands},
            };
            io.out << report.dump(2) << '\n';
        } else {
            io.out << fmt::format("range {}..{} Hz, smoothing {}, max boost {} dB\n",
                                  measure::FormatFixed(r.range.lowHz, 1),
                                  measure::FormatFixed(r.range.highHz, 0),
                                  settings_.smoothing == 0 ? std::string("none")
                                                           : fmt::format("1/{} octave", settings_.smoothing),
                                  measure::FormatFixed(settings_.maxBoostDb, 1));
            io.out << "before: " << DescribeDistance(r.before) << '\n';
            io.out << "after:  " << DescribeDistance(r.after) << '\n';
            for (int j = 0; j < r.bandsUsed; ++j) {
                io.out << fmt::format("band {}: {}\n", j + 1,
                                      DescribeBand(r.bands[static_cast<std::size_t>(j)]));
            }
        }
        // The bands after bandsUsed count as flat; for example, 31 bands with 5 used gives "5
        // bands fitted, 26 flat".
        const int total = static_cast<int>(r.bands.size());
        io.Note(fmt::format("{}: channel {}: {} band{} fitted, {} flat", file_, channel_, r.bandsUsed,
                            r.bandsUsed == 1 ? "" : "s", total - r.bandsUsed));
    }

    std::string file_;
    int channel_ = 0;
    std::string measurement_;
    std::string target_;
    std::string targetCurve_;
    std::string range_;
    // -1 marks --bands as not given.
    int bands_ = -1;
    measure::AutoEqSettings settings_;
    bool json_ = false;
};

}  // namespace

std::unique_ptr<CliCommand> MakeAutoEqCommand() {
    return std::make_unique<AutoEqCommand>();
}
