#include <fmt/format.h>
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "cli/BandText.h"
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
        sub.add_option("FILE", m_file, "Program file (.dsps) to edit in place")->required();
        sub.add_option("--channel", m_channel, "Output channel 0..7")->required()->check(CLI::Range(0, 7));
        sub.add_option("FILTERS", m_filters,
                       "Filter text: Equalizer APO configuration or REW filter settings")
            ->required();
        sub.add_option("--tolerance", m_tolerance,
                       "Largest difference in dB a band may have from its filter's curve, 25 Hz..16 kHz")
            ->check(CLI::Range(0.1, 40.0));
        sub.add_flag("--json", m_json, "Print what was done as one JSON document");
    }

    int Run(const CliIo& io) override {
        measure::FilterText text;
        if (const int status = ReadFilterText(m_filters, text, io); status != kExitOk) {
            return status;
        }
        const TuningFileKind kind = KindOfFile(m_file);
        if (kind != TuningFileKind::Program) {
            return io.Fail(kExitUsage,
                           fmt::format("{}: import-filters edits program files (.dsps) only", m_file));
        }
        CZT350Doc doc;
        if (const int status = LoadTuningFile(doc, m_file, kind, io); status != kExitOk) {
            return status;
        }
        CKTV_OutData& output = doc.GetData().GetOutput(m_channel);
        if (auto error = measure::CheckParametric(output, m_channel)) {
            return io.Fail(kExitUsage,
                           fmt::format("{}: {}; file not changed", m_file, error->Text(g_nLanguage)));
        }
        const int bands = measure::UsableBands(m_channel);
        auto planned = measure::PlanImport(text, bands, m_tolerance);
        if (const auto* error = std::get_if<measure::MeasureError>(&planned)) {
            return io.Fail(kExitUsage, FileMessage(m_filters, *error) + "; file not changed");
        }
        const measure::ImportPlan& plan = std::get<measure::ImportPlan>(planned);
        measure::WriteBands(output, plan.bands, bands);
        if (doc.SaveProgramFile(m_file) != FileResult::Ok) {
            return io.Fail(kExitUsage, fmt::format("{}: cannot write the file", m_file));
        }
        Report(plan, bands, io);
        return kExitOk;
    }

private:
    void Report(const measure::ImportPlan& plan, int bands, const CliIo& io) const {
        const int used = static_cast<int>(plan.bands.size());
        if (m_json) {
            nlohmann::ordered_json filters = nlohmann::ordered_json::array();
            for (const measure::ImportedFilter& f : plan.filters) {
                nlohmann::ordered_json j = {
                    {"line", f.filter.line}, {"text", f.filter.text}, {"band", f.band + 1}};
                j.update(BandJson(f.match.band));
                j["deviation"] = DistanceJson(f.match.distance);
                filters.push_back(j);
            }
            nlohmann::ordered_json report = {{"file", m_file},
                                             {"channel", m_channel},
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
        if (plan.preampDb) {
            io.Note(fmt::format("preamp {} dB not applied: the channel gain stays as it was",
                                measure::FormatFixed(*plan.preampDb, 1)));
        }
        io.Note(fmt::format("{}: channel {}: {} filter{} imported, {} band{} flat", m_file, m_channel, used,
                            used == 1 ? "" : "s", bands - used, bands - used == 1 ? "" : "s"));
    }

    std::string m_file;
    int m_channel = 0;
    std::string m_filters;
    double m_tolerance = measure::kImportToleranceDb;
    bool m_json = false;
};

}  // namespace

std::unique_ptr<CliCommand> MakeImportFiltersCommand() {
    return std::make_unique<ImportFiltersCommand>();
}
