/*
 * Reads the text files of the measurement commands into parsed values and reports each failure
 * through io.Fail with the usage exit status. ReadTextFile checks the size and reads the bytes.
 * ReadFilterText and ReadMeasurement pass that text to the measure parsers and prefix parser
 * errors with the path through FileMessage. ReadTarget builds the target grid from a file or a
 * built-in name, and ParseRange reads a LOW:HIGH pair. Each function returns kExitOk and fills its
 * output parameter only on success.
 */
#include "cli/MeasureFiles.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

#include "measure/NumberText.h"
#include "measure/TargetCurve.h"

namespace {

// No measurement or filter text comes near this; a larger file is something else.
constexpr std::uintmax_t kMaxTextFileBytes = 64u * 1024u * 1024u;

}  // namespace

std::string FileMessage(const std::filesystem::path& path, const measure::MeasureError& error) {
    // The error text is chosen in the current interface language, loaded atomically from
    // g_nLanguage.
    return fmt::format("{}: {}", path.string(), error.Text(g_nLanguage.load()));
}

int ReadTextFile(const std::filesystem::path& path, std::string& text, const CliIo& io) {
    std::error_code ec;
    // The size is checked before opening, so an oversized file is refused without being read; a
    // failed size query, such as for a missing file, is reported as cannot open.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        return io.Fail(kExitUsage, fmt::format("{}: cannot open the file", path.string()));
    }
    if (size > kMaxTextFileBytes) {
        return io.Fail(kExitUsage,
                       fmt::format("{}: too large for a measurement or filter text", path.string()));
    }
    // Binary mode passes the bytes on without newline translation, so the parsers see the line
    // endings as stored.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return io.Fail(kExitUsage, fmt::format("{}: cannot open the file", path.string()));
    }
    std::ostringstream buffer;
    // Copies the whole stream through its buffer in one step.
    buffer << in.rdbuf();
    text = buffer.str();
    return kExitOk;
}

int ReadFilterText(const std::filesystem::path& path, measure::FilterText& filters, const CliIo& io) {
    std::string text;
    if (const int status = ReadTextFile(path, text, io); status != kExitOk) {
        return status;
    }
    auto parsed = measure::ParseFilterText(text);
    if (const auto* error = std::get_if<measure::MeasureError>(&parsed)) {
        return io.Fail(kExitUsage, FileMessage(path, *error));
    }
    // Moving out of the parsed variant avoids copying the parsed filters.
    filters = std::get<measure::FilterText>(std::move(parsed));
    return kExitOk;
}

int ReadMeasurement(const std::filesystem::path& path, measure::MeasuredCurve& curve, const CliIo& io) {
    std::string text;
    if (const int status = ReadTextFile(path, text, io); status != kExitOk) {
        return status;
    }
    auto parsed = measure::ParseMeasurement(text);
    if (const auto* error = std::get_if<measure::MeasureError>(&parsed)) {
        return io.Fail(kExitUsage, FileMessage(path, *error));
    }
    curve = std::get<measure::MeasuredCurve>(std::move(parsed));
    return kExitOk;
}

int ReadTarget(const std::string& file, const std::string& builtIn, measure::GridCurve& target,
               const CliIo& io) {
    // A named file takes precedence over the built-in name.
    if (!file.empty()) {
        measure::MeasuredCurve curve;
        if (const int status = ReadMeasurement(file, curve, io); status != kExitOk) {
            return status;
        }
        // The file's points are resampled onto the grid with no smoothing.
        target = measure::ResampleToGrid(curve, measure::kSmoothingNone);
        return kExitOk;
    }
    // An empty name means flat; any name BuiltInTargetNamed does not know is refused.
    const auto named = measure::BuiltInTargetNamed(builtIn.empty() ? "flat" : builtIn);
    if (!named) {
        return io.Fail(kExitUsage, fmt::format("--target-curve {}: expected flat or car", builtIn));
    }
    target = measure::BuiltInTargetCurve(*named);
    return kExitOk;
}

int ParseRange(const std::string& text, measure::CorrectionRange& range, const CliIo& io) {
    const std::size_t colon = text.find(':');
    // Without a colon both ends stay empty optionals, so the check below refuses the text.
    const auto low = colon == std::string::npos ? std::nullopt : measure::ParseNumber(text.substr(0, colon));
    const auto high =
        colon == std::string::npos ? std::nullopt : measure::ParseNumber(text.substr(colon + 1));
    // Both ends must parse, lie within kMinFrequency..kMaxFrequency and rise: "40:10000" passes,
    // while "10000:40" and "40:40" fail.
    if (!low || !high || *low < kMinFrequency || *high > kMaxFrequency || *low >= *high) {
        return io.Fail(kExitUsage, fmt::format("--range {}: expected LOW:HIGH in Hz within 20:20000", text));
    }
    range = {*low, *high};
    return kExitOk;
}
