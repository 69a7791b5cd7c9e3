/*
 * Parses text measurement files line by line into a MeasuredCurve. Each line is trimmed, blank and
 * comment lines are skipped, and the rest is split into fields whose first two are read as
 * frequency and level. One unreadable line is allowed as a header before any data. Frequencies
 * must strictly rise across every data line, including those outside 10 Hz..24 kHz, but only
 * points inside that band are kept.
 */
#include "measure/Measurement.h"

#include <fmt/format.h>

#include <cmath>
#include <optional>

#include "measure/NumberText.h"

namespace measure {
namespace {

// Levels beyond this are not measurements of sound.
constexpr double kMaxAbsDb = 400.0;

bool IsComment(std::string_view line) {
    return line.starts_with('*') || line.starts_with('#') || line.starts_with(';');
}

// The fields of a data line. With a semicolon, tab or blank between fields a comma is a decimal
// comma; otherwise commas separate the fields.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    // The separator is chosen per line. "100,-3.5" splits at the comma, while "100 -3,5" keeps
    // "-3,5" as one field that ParseNumber reads as a decimal comma.
    const bool commaFields = line.find_first_of("; \t") == std::string_view::npos;
    const std::string_view separators = commaFields ? std::string_view(",") : std::string_view("; \t");
    std::size_t i = 0;
    // Using <= also visits the field after a trailing separator. That field, and any field between
    // doubled separators, is empty and is dropped.
    while (i <= line.size()) {
        const std::size_t end = std::min(line.find_first_of(separators, i), line.size());
        std::string_view field = Trim(line.substr(i, end - i));
        if (!commaFields && field.ends_with(',')) {
            field.remove_suffix(1);  // "100, -3.5"
        }
        if (!field.empty()) {
            fields.push_back(field);
        }
        i = end + 1;
    }
    return fields;
}

}  // namespace

std::variant<MeasuredCurve, MeasureError> ParseMeasurement(std::string_view text) {
    MeasuredCurve curve;
    bool seenData = false;
    bool seenHeader = false;
    double previousHz = 0.0;
    int number = 0;
    for (std::string_view raw : SplitLines(text)) {
        ++number;
        const std::string_view line = Trim(raw);
        if (line.empty() || IsComment(line)) {
            continue;
        }
        // A NUL byte marks binary data rather than text, so the file is refused at this line.
        if (line.find('\0') != std::string_view::npos) {
            return LineError(number, "binary data, not a measurement", "二进制数据, 不是测量数据");
        }
        const std::vector<std::string_view> fields = SplitFields(line);
        const std::optional<double> hz = fields.empty() ? std::nullopt : ParseNumber(fields[0]);
        // Only the first unreadable line before any data passes as a header. A second such line,
        // or one after data, falls through and is refused below.
        if (!hz && !seenData && !seenHeader) {
            seenHeader = true;  // "Freq(Hz), SPL(dB), Phase(degrees)"
            continue;
        }
        const std::optional<double> db = fields.size() < 2 ? std::nullopt : ParseNumber(fields[1]);
        if (!hz || !db) {
            return LineError(number, fmt::format("\"{}\" is not a frequency and a level", line),
                             fmt::format("\"{}\" 不是频率和电平", line));
        }
        // A third column, such as phase, is not stored but must still be numeric; any further
        // columns are not checked.
        if (fields.size() > 2 && !ParseNumber(fields[2])) {
            return LineError(number, fmt::format("\"{}\": the third column is not a number", line),
                             fmt::format("\"{}\": 第三列不是数字", line));
        }
        if (*hz <= 0.0 || std::fabs(*db) > kMaxAbsDb) {
            return LineError(number, fmt::format("\"{}\" is out of range", line),
                             fmt::format("\"{}\" 超出范围", line));
        }
        // previousHz follows every data line, even points later dropped for lying outside the
        // band, so ordering is checked across the whole file.
        if (seenData && *hz <= previousHz) {
            return LineError(number, "the frequencies must rise from line to line", "频率必须逐行递增");
        }
        seenData = true;
        previousHz = *hz;
        if (*hz >= kLowestMeasuredHz && *hz <= kHighestMeasuredHz) {
            curve.hz.push_back(*hz);
            curve.db.push_back(*db);
        }
    }
    // Fewer than two kept points cannot form a line, and ResampleToGrid needs at least two.
    if (curve.Size() < 2) {
        return FileError("fewer than two points between 10 Hz and 24 kHz: not a measurement",
                         "10 Hz 到 24 kHz 之间不足两个点: 不是测量数据");
    }
    return curve;
}

}  // namespace measure
