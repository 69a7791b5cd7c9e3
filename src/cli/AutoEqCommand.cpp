#include <fmt/format.h>
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "cli/BandText.h"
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
        sub.add_option("FILE", m_file, "Program file (.dsps) to edit in place")->required();
        sub.add_option("--channel", m_channel, "Output channel 0..7")->required()->check(CLI::Range(0, 7));
        sub.add_option("--measurement", m_measurement,
                       "Measurement: REW text export, freq dB text, CSV or .frd")
            ->required();
        auto* target = sub.add_option("--target", m_target, "Target curve file, in the measurement formats");
        sub.add_option("--target-curve", m_targetCurve, "Built-in target: flat (default) or car")
            ->check(CLI::IsMember({"flat", "car"}))
            ->excludes(target);
        sub.add_option("--range", m_range, "Correction range LOW:HIGH in Hz (default 40:10000)");
        sub.add_option("--max-boost", m_settings.maxBoostDb,
                       "Largest boost in dB, per band and summed (default 6)")
            ->check(CLI::Range(0.0, 20.0));
        sub.add_option("--smoothing", m_settings.smoothing,
                       "Measurement smoothing, 1/N octave: 3, 6 (default), 12, 24, or 0 for none")
            ->check(CLI::IsMember({0, 3, 6, 12, 24}));
        sub.add_option("--bands", m_bands, "How many bands the fit may use (default all)")
            ->check(CLI::Range(1, 31));
        sub.add_flag("--keep", m_settings.keep,
                     "Start from the channel's current bands instead of clearing them");
        sub.add_flag("--json", m_json, "Print what was done as one JSON document");
    }

    int Run(const CliIo& io) override {
        if (!m_range.empty()) {
            if (const int status = ParseRange(m_range, m_settings.range, io); status != kExitOk) {
                return status;
            }
        }
        measure::AutoEqInput input;
        if (const int status = ReadMeasurement(m_measurement, input.measurement, io); status != kExitOk) {
            return status;
        }
        if (const int status = ReadTarget(m_target, m_targetCurve, input.target, io); status != kExitOk) {
            return status;
        }
        const TuningFileKind kind = KindOfFile(m_file);
        if (kind != TuningFileKind::Program) {
            return io.Fail(kExitUsage, fmt::format("{}: autoeq edits program files (.dsps) only", m_file));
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
        if (m_bands > bands) {
            return io.Fail(kExitUsage,
                           fmt::format("--bands {}: channel {} has {} bands", m_bands, m_channel, bands));
        }
        m_settings.maxBands = m_bands;
        input.current = measure::ReadBands(output, bands);
        input.fixedDb = measure::ResponseWithoutBands(output, bands);
        auto fitted = measure::FitAutoEq(input, m_settings);
        if (const auto* error = std::get_if<measure::MeasureError>(&fitted)) {
            return io.Fail(kExitUsage, fmt::format("{}; file not changed", error->Text(g_nLanguage)));
        }
        const measure::AutoEqResult& result = std::get<measure::AutoEqResult>(fitted);
        measure::WriteBands(output, result.bands, bands);
        if (doc.SaveProgramFile(m_file) != FileResult::Ok) {
            return io.Fail(kExitUsage, fmt::format("{}: cannot write the file", m_file));
        }
        Report(result, io);
        return kExitOk;
    }

private:
    void Report(const measure::AutoEqResult& r, const CliIo& io) const {
        if (m_json) {
            nlohmann::ordered_json bands = nlohmann::ordered_json::array();
            for (int j = 0; j < r.bandsUsed; ++j) {
                nlohmann::ordered_json b = {{"band", j + 1}};
                b.update(BandJson(r.bands[static_cast<std::size_t>(j)]));
                bands.push_back(b);
            }
            const nlohmann::ordered_json report = {
                {"file", m_file},
                {"channel", m_channel},
                {"range", {r.range.lowHz, r.range.highHz}},
                {"smoothing", m_settings.smoothing},
                {"maxBoostDb", m_settings.maxBoostDb},
                {"levelDb", std::round(r.levelDb * 100.0) / 100.0},
                {"before", DistanceJson(r.before)},
                {"after", DistanceJson(r.after)},
                {"bands", bands},
            };
            io.out << report.dump(2) << '\n';
        } else {
            io.out << fmt::format(
                "range {}..{} Hz, smoothing {}, max boost {} dB\n", measure::FormatFixed(r.range.lowHz, 1),
                measure::FormatFixed(r.range.highHz, 0),
                m_settings.smoothing == 0 ? std::string("none")
                                          : fmt::format("1/{} octave", m_settings.smoothing),
                measure::FormatFixed(m_settings.maxBoostDb, 1));
            io.out << "before: " << DescribeDistance(r.before) << '\n';
            io.out << "after:  " << DescribeDistance(r.after) << '\n';
            for (int j = 0; j < r.bandsUsed; ++j) {
                io.out << fmt::format("band {}: {}\n", j + 1,
                                      DescribeBand(r.bands[static_cast<std::size_t>(j)]));
            }
        }
        const int total = static_cast<int>(r.bands.size());
        io.Note(fmt::format("{}: channel {}: {} band{} fitted, {} flat", m_file, m_channel, r.bandsUsed,
                            r.bandsUsed == 1 ? "" : "s", total - r.bandsUsed));
    }

    std::string m_file;
    int m_channel = 0;
    std::string m_measurement;
    std::string m_target;
    std::string m_targetCurve;
    std::string m_range;
    int m_bands = -1;
    measure::AutoEqSettings m_settings;
    bool m_json = false;
};

}  // namespace

std::unique_ptr<CliCommand> MakeAutoEqCommand() {
    return std::make_unique<AutoEqCommand>();
}
