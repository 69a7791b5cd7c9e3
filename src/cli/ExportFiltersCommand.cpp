/*
 * Prints one output channel's bands as Equalizer APO or REW filter text, for a program or
 * all-presets file. The command loads the file, reads the channel's bands within the count
 * UsableBands allows, and sums their model curves over the grid to find the largest combined
 * boost. That boost becomes a negative preamp, and ExportBands turns the bands into filters that
 * WriteFilterText prints under a title naming the file and channel.
 */
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>

#include "cli/CliCommand.h"
#include "cli/Commands.h"
#include "cli/TuningFile.h"
#include "measure/ChannelBands.h"
#include "measure/FilterImport.h"
#include "model/ZT350Doc.h"

namespace {

// export-filters FILE --channel N [--format apo|rew]: the channel's active bands as filter text for
// Equalizer APO or REW, each with the Q whose standard curve matches the band's model curve.
class ExportFiltersCommand : public CliCommand {
public:
    std::string_view Name() const override { return "export-filters"; }
    std::string_view Summary() const override {
        return "Print an output channel's active bands as Equalizer APO or REW filter text";
    }
    void Configure(CLI::App& sub) override {
        sub.add_option("FILE", file_, "Program (.dsps) or all-presets (.dspa) file")->required();
        sub.add_option("--channel", channel_, "Output channel 0..7")->required()->check(CLI::Range(0, 7));
        sub.add_option("--format", format_, "apo (Equalizer APO, with a preamp for the largest boost) or rew")
            ->check(CLI::IsMember({"apo", "rew"}));
    }

    int Run(const CliIo& io) override {
        CZT350Doc doc;
        // The kind comes from KindOfFile(file_), and a load failure returns its status unchanged.
        if (const int status = LoadTuningFile(doc, file_, KindOfFile(file_), io); status != kExitOk) {
            return status;
        }
        const std::vector<measure::BandSetting> bands =
            measure::ReadBands(doc.GetData().GetOutput(channel_), measure::UsableBands(channel_));
        // The preamp keeps the summed boost from clipping in Equalizer APO.
        dsp::Response sum{};
        for (const measure::BandSetting& b : bands) {
            const dsp::Response c = measure::ModelCurve(b);
            for (std::size_t i = 0; i < kGridPoints; ++i) {
                sum[i] += c[i];
            }
        }
        // The boost is never taken below 0, so a flat or cut-only channel gets a preamp of 0 dB.
        const double boost = std::max(0.0, *std::max_element(sum.begin(), sum.end()));
        // The preamp is rounded away from zero to 0.1 dB, for example a boost of 3.21 dB gives
        // -3.3 dB. The 1e-9 keeps an exact tenth such as 3.0 from rising a step through rounding
        // error.
        const double preamp = -std::ceil(boost * 10.0 - 1e-9) / 10.0;
        const auto filters = measure::ExportBands(bands);
        io.out << measure::WriteFilterText(
            filters, format_ == "rew" ? measure::FilterTextFormat::Rew : measure::FilterTextFormat::Apo,
            preamp, fmt::format("{} channel {}", file_, channel_));
        return kExitOk;
    }

private:
    std::string file_;
    int channel_ = 0;
    std::string format_ = "apo";
};

}  // namespace

std::unique_ptr<CliCommand> MakeExportFiltersCommand() {
    return std::make_unique<ExportFiltersCommand>();
}
