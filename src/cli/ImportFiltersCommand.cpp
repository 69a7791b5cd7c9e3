/*
 * Replaces one output channel's bands in a program file with the filters of an Equalizer APO or
 * REW text. The filter text is read first and the file opened second. PlanImport then matches the
 * filters against the channel's band count within the tolerance, and any MeasureError ends the
 * command with the file not written. On success the planned bands are written to the channel, the
 * file is saved, and Report prints each filter's match, as text or JSON, plus notes on the preamp
 * and the band counts.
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
#include "measure/ChannelBands.h"
#include "measure/FilterImport.h"
#include "measure/NumberText.h"
#include "measure/StandardFilter.h"
#include "model/ZT350Doc.h"

namespace {

// import-filters FILE --channel N FILTERS: fills the channel's bands from an Equalizer APO or REW
// filter text, each filter as the band whose model curve is closest to its own. The tuning file is
// rewritten only when every filter found its band.
class ImportFiltersCommand : public CliCommand {
public:
    std::string_view Name() const override { return "import-filters"; }
    std::string_view Summary() const override {
        return "Fill an output channel's bands from an Equalizer APO or REW filter text (edits FILE in "
               "place)";
    }
    void Configure(CLI::App& sub) override {
        sub.add_option("FILE", file_, "Program file (.dsps) to edit in place")->required();
        sub.add_option("--channel", channel_, "Output channel 0..7")->required()->check(CLI::Range(0, 7));
        sub.add_option("FILTERS", filters_, "Filter text: Equalizer APO configuration or REW filter settings")
            ->required();
        sub.add_option("--tolerance", tolerance_,
                       "Largest difference in dB a band may have from its filter's curve, 25 Hz..16 kHz")
            ->check(CLI::Range(0.1, 40.0));
        sub.add_flag("--json", json_, "Print what was done as one JSON document");
    }

    int Run(const CliIo& io) override {
        measure::FilterText text;
        // A bad FILTERS argument fails here, before the tuning file is opened.
        if (const int status = ReadFilterText(filters_, text, io); status != kExitOk) {
            return status;
        }
        ChannelBandsFile file(file_, channel_, Name());
        if (const int status = file.Open(io); status != kExitOk) {
            return status;
        }
        const int bands = file.Bands();
        // tolerance_ defaults to kImportToleranceDb, and CLI11 keeps it within 0.1..40 dB.
        auto planned = measure::PlanImport(text, bands, tolerance_);
        if (const auto* error = std::get_if<measure::MeasureError>(&planned)) {
            return io.Fail(kExitUsage, FileMessage(filters_, *error) + "; file not changed");
        }
        const measure::ImportPlan& plan = std::get<measure::ImportPlan>(planned);
        // The channel's full band count is passed. The report counts the bands not given a filter
        // as flat.
        measure::WriteBands(file.Output(), plan.bands, bands);
        if (const int status = file.Save(io); status != kExitOk) {
            return status;
        }
        Report(plan, bands, io);
        return kExitOk;
    }

private:
    // Band numbers are printed one-based (f.band + 1), in JSON and in text alike. "flatBands" is
    // the channel's band count minus the filters used, and "preampDb" is null when the text gave
    // no preamp.
    void Report(const measure::ImportPlan& plan, int bands, const CliIo& io) const {
        const int used = static_cast<int>(plan.bands.size());
        if (json_) {
            nlohmann::ordered_json filters = nlohmann::ordered_json::array();
            for (const measure::ImportedFilter& f : plan.filters) {
                nlohmann::ordered_json j = {
                    {"line", f.filter.line}, {"text", f.filter.text}, {"band", f.band + 1}};
                // The matched band's own fields are merged into the same object as the filter's
                // line and text.
                j.update(BandJson(f.match.band));
                j["deviation"] = DistanceJson(f.match.distance);
                filters.push_back(j);
            }
            nlohmann::ordered_json report = {{"file", file_},
                                             {"channel", channel_},
                                             {"filters", filters},
                                             {"flatBands", bands - used},
                                             {"skippedLines", plan.skippedLines}};
            report["preampDb"] =
                plan.preampDb ? nlohmann::ordered_json(*plan.preampDb) : nlohmann::ordered_json();
            io.out << report.dump(2) << '\n';
        } else {
            for (const measure::ImportedFilter& f : plan.filters) {
                io.out << fmt::format(
                    "line {}: {} {} Hz {} dB Q {} -> band {}: {}; within {} dB\n", f.filter.line,
                    measure::TypeWord(f.filter.type), measure::FormatFixed(f.filter.fc, 1),
                    measure::FormatFixed(f.filter.gain, 1),
                    measure::FormatFixed(measure::EffectiveQ(f.filter), 3), f.band + 1,
                    DescribeBand(f.match.band), measure::FormatFixed(f.match.distance.max, 2));
            }
        }
        // A preamp found in the filter text is only reported, because the channel gain is not
        // changed.
        if (plan.preampDb) {
            io.Note(fmt::format("preamp {} dB not applied: the channel gain stays as it was",
                                measure::FormatFixed(*plan.preampDb, 1)));
        }
        // Plurals follow the counts: 1 gives "1 filter imported", and 0 or 2 give "filters".
        io.Note(fmt::format("{}: channel {}: {} filter{} imported, {} band{} flat", file_, channel_, used,
                            used == 1 ? "" : "s", bands - used, bands - used == 1 ? "" : "s"));
    }

    std::string file_;
    int channel_ = 0;
    std::string filters_;
    double tolerance_ = measure::kImportToleranceDb;
    bool json_ = false;
};

}  // namespace

std::unique_ptr<CliCommand> MakeImportFiltersCommand() {
    return std::make_unique<ImportFiltersCommand>();
}
