/*
 * Implements the response command. It loads a program or all-presets file and takes one output
 * channel's dB response at the grid frequencies, for the whole channel or a single filter. It then
 * clamps that response to a floor. The curve is printed as tab-separated text, as CSV or as one
 * JSON document. With --measurement, the curve goes to PrintOverlays instead, which adds measured,
 * target and predicted columns. The predicted column is computed from the channel's whole response
 * even when --filter picks one filter.
 */
#include <fmt/format.h>
#include <CLI/CLI.hpp>
#include <cmath>

#include <algorithm>
#include <cmath>

#include "cli/CliCommand.h"
#include "cli/Commands.h"
#include "cli/JsonOutput.h"
#include "cli/MeasureFiles.h"
#include "cli/TuningFile.h"
#include "measure/NumberText.h"
#include "measure/Overlays.h"
#include "model/DataDefine.h"
#include "model/ZT350Doc.h"

namespace {

// The text forms print six decimals; the JSON form carries the same figures.
double RoundedDb(double db) {
    // Rounds to the nearest millionth as the text forms would show it, so 1.2345678 becomes
    // 1.234568; infinite and NaN values are returned as they are.
    constexpr double kMicro = 1e6;
    return std::isfinite(db) ? std::round(db * kMicro) / kMicro : db;
}

// response FILE.dsps --channel N [--csv | --json] [--filter K]: a channel's curve at the 241 grid
// points.
class ResponseCommand : public CliCommand {
public:
    static constexpr int kFilters = 33;  // 31 bands, the high-pass (31) and the low-pass (32)
    // Silence (a filter at 0 Hz, say) has no level in dB; it prints as this floor, as does a level
    // that cannot be computed, so every line holds two numbers.
    static constexpr double kFloorDb = -999.0;

    std::string_view Name() const override { return "response"; }
    std::string_view Summary() const override {
        return "Print an output channel's response at the 241 grid frequencies (Hz, dB; -999 for silence)";
    }
    void Configure(CLI::App& sub) override {
        sub.add_option("FILE", file_, "Program (.dsps) or all-presets (.dspa) file")->required();
        sub.add_option("--channel", channel_, "Output channel 0..7")->required()->check(CLI::Range(0, 7));
        CLI::Option* csv = sub.add_flag("--csv", csv_, "Comma-separated, with a header line");
        CLI::Option* json = sub.add_flag("--json", json_, "One JSON document: the points in Hz and dB");
        // --json and --csv exclude each other, and --measurement excludes --json below, so the
        // overlay output is only ever tab-separated or CSV.
        json->excludes(csv);
        sub.add_option("--filter", filter_, "Only filter K: band 0..30, 31 high-pass, 32 low-pass")
            ->check(CLI::Range(0, kFilters - 1));
        sub.add_option("--measurement", measurement_,
                       "Add the measurement, the target and the predicted result (measurement + channel "
                       "response, at the target's level) as columns")
            ->excludes(json);
        auto* target = sub.add_option("--target", target_, "Target curve file, in the measurement formats");
        sub.add_option("--target-curve", targetCurve_, "Built-in target: flat (default) or car")
            ->check(CLI::IsMember({"flat", "car"}))
            ->excludes(target);
        sub.add_option("--range", range_,
                       "Range the measurement is aligned over, LOW:HIGH Hz (default 40:10000)");
    }

    int Run(const CliIo& io) override {
        CZT350Doc doc;
        if (const int status = LoadTuningFile(doc, file_, KindOfFile(file_), io); status != kExitOk) {
            return status;
        }
        const CKTV_OutData& output = doc.GetData().GetOutput(channel_);
        // filter_ stays -1 unless --filter was given, and -1 selects the whole channel's response
        // instead of one filter's.
        dsp::Response db =
            filter_ < 0 ? output.GetResponseDb() : output.GetEQ().GetFilter(filter_).GetResponse();
        for (double& level : db) {
            // Silence (-inf) and NaN become -999, a finite level below it such as -1200 is raised
            // to -999, and anything above the floor is kept.
            level = std::isfinite(level) ? std::max(level, kFloorDb) : kFloorDb;
        }
        if (!measurement_.empty()) {
            // The printed column is the clamped, possibly single-filter curve, while the channel's
            // full response is fetched again for the prediction.
            return PrintOverlays(db, output.GetResponseDb(), io);
        }
        if (json_) {
            nlohmann::ordered_json points = nlohmann::ordered_json::array();
            for (std::size_t i = 0; i < kGridPoints; ++i) {
                points.push_back({{"freq_hz", kFrequencyGrid[i]}, {"gain_db", RoundedDb(db[i])}});
            }
            PrintJson(io.out,
                      {{"file", file_},
                       {"channel", channel_},
                       {"filter", filter_ < 0 ? nlohmann::ordered_json() : nlohmann::ordered_json(filter_)},
                       {"points", points}});
            return kExitOk;
        }
        if (csv_) {
            io.out << "frequency,dB\n";
        }
        const char* format = csv_ ? "{:.6f},{:.6f}\n" : "{:.6f}\t{:.6f}\n";
        for (std::size_t i = 0; i < kGridPoints; ++i) {
            io.out << fmt::format(fmt::runtime(format), kFrequencyGrid[i], db[i]);
        }
        return kExitOk;
    }

private:
    // The curve with three more columns; a point the measurement or target does not cover is empty.
    int PrintOverlays(const dsp::Response& db, const dsp::Response& channel, const CliIo& io) const {
        // Without --range the range keeps its default-constructed bounds; ParseRange overwrites
        // them only when the option was given.
        measure::CorrectionRange range;
        if (!range_.empty()) {
            if (const int status = ParseRange(range_, range, io); status != kExitOk) {
                return status;
            }
        }
        measure::MeasuredCurve measured;
        if (const int status = ReadMeasurement(measurement_, measured, io); status != kExitOk) {
            return status;
        }
        measure::GridCurve target;
        if (const int status = ReadTarget(target_, targetCurve_, target, io); status != kExitOk) {
            return status;
        }
        // The measurement is resampled to the grid without smoothing; an empty result means the
        // curves share no point in the range, reported as a usage error.
        const auto overlays = measure::ComputeOverlays(
            measure::ResampleToGrid(measured, measure::kSmoothingNone), target, channel, range);
        if (!overlays) {
            return io.Fail(
                kExitUsage,
                fmt::format("{}: the measurement and the target share no point in {}..{} Hz", measurement_,
                            measure::FormatFixed(range.lowHz, 0), measure::FormatFixed(range.highHz, 0)));
        }
        const char separator = csv_ ? ',' : '\t';
        if (csv_) {
            io.out << "frequency,dB,measurement,target,predicted\n";
        }
        // A point a curve does not cover prints as an empty cell, so every line still has five
        // fields.
        auto cell = [](const measure::GridCurve& c, std::size_t i) {
            return c.valid[i] ? fmt::format("{:.6f}", c.db[i]) : std::string();
        };
        for (std::size_t i = 0; i < kGridPoints; ++i) {
            io.out << fmt::format("{:.6f}{}{:.6f}{}{}{}{}{}{}\n", kFrequencyGrid[i], separator, db[i],
                                  separator, cell(overlays->measurement, i), separator,
                                  cell(overlays->target, i), separator, cell(overlays->predicted, i));
        }
        // offsetDb is the shift applied to the measurement, reported with two decimals.
        io.Note(fmt::format("{}: moved by {} dB so that the predicted result meets the target's level",
                            measurement_, measure::FormatFixed(overlays->offsetDb, 2)));
        return kExitOk;
    }

    std::string file_;
    int channel_ = 0;
    bool csv_ = false;
    bool json_ = false;
    int filter_ = -1;
    std::string measurement_;
    std::string target_;
    std::string targetCurve_;
    std::string range_;
};

}  // namespace

std::unique_ptr<CliCommand> MakeResponseCommand() {
    return std::make_unique<ResponseCommand>();
}
