#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "cli/CliCommand.h"
#include "cli/Commands.h"
#include "cli/TuningFile.h"
#include "model/DataDefine.h"
#include "model/ZT350Doc.h"

namespace {

// response FILE.dsps --channel N [--csv] [--filter K]: a channel's curve at the 241 grid points.
class ResponseCommand : public CliCommand {
public:
    static constexpr int kFilters = 33;  // 31 bands, the high-pass (31) and the low-pass (32)

    std::string_view Name() const override { return "response"; }
    std::string_view Summary() const override {
        return "Print an output channel's response at the 241 grid frequencies (Hz, dB)";
    }
    void Configure(CLI::App& sub) override {
        sub.add_option("FILE", m_file, "Program (.dsps) or all-presets (.dspa) file")->required();
        sub.add_option("--channel", m_channel, "Output channel 0..7")->required()->check(CLI::Range(0, 7));
        sub.add_flag("--csv", m_csv, "Comma-separated, with a header line");
        sub.add_option("--filter", m_filter, "Only filter K: band 0..30, 31 high-pass, 32 low-pass")
            ->check(CLI::Range(0, kFilters - 1));
    }

    int Run(const CliIo& io) override {
        CZT350Doc doc;
        if (const int status = LoadTuningFile(doc, m_file, KindOfFile(m_file), io); status != kExitOk) {
            return status;
        }
        const CKTV_OutData& output = doc.GetData().GetOutput(m_channel);
        const dsp::Response db =
            m_filter < 0 ? output.GetResponseDb() : output.GetEQ().GetFilter(m_filter).GetResponse();
        if (m_csv) {
            io.out << "frequency,dB\n";
        }
        const char* format = m_csv ? "{:.6f},{:.6f}\n" : "{:.6f}\t{:.6f}\n";
        for (std::size_t i = 0; i < kGridPoints; ++i) {
            io.out << fmt::format(fmt::runtime(format), kFrequencyGrid[i], db[i]);
        }
        return kExitOk;
    }

private:
    std::string m_file;
    int m_channel = 0;
    bool m_csv = false;
    int m_filter = -1;
};

}  // namespace

std::unique_ptr<CliCommand> MakeResponseCommand() {
    return std::make_unique<ResponseCommand>();
}
