/*
 * Parses trace text back into records. ReadTrace walks the lines, and ParseLine takes each one
 * apart: seconds, a kind name, a two-digit hex step or '-', and then either the note text or the
 * hex bytes. The first line that does not fit rejects the whole trace.
 */
#include "link/TraceReader.h"

#include <charconv>
#include <string_view>

namespace {

// Compares against the names TraceKindName gives the four kinds; an unknown name rejects the line.
std::optional<TraceKind> KindNamed(std::string_view name) {
    for (const TraceKind kind : {TraceKind::kOut, TraceKind::kIn, TraceKind::kBad, TraceKind::kNote}) {
        if (TraceKindName(kind) == name) {
            return kind;
        }
    }
    return std::nullopt;
}

// Two hex digits per byte, so "0aFF" gives {0x0A, 0xFF}. An odd length or a pair that is not two
// hex digits rejects the line; an empty string gives an empty vector.
std::optional<std::vector<std::uint8_t>> Bytes(std::string_view hex) {
    if (hex.size() % 2 != 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(hex.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char* first = hex.data() + 2 * i;
        const auto [end, failure] = std::from_chars(first, first + 2, bytes[i], 16);
        if (failure != std::errc() || end != first + 2) {
            return std::nullopt;
        }
    }
    return bytes;
}

// The next space-separated field of rest; rest keeps what follows the space.
std::string_view Field(std::string_view& rest) {
    const auto space = rest.find(' ');
    const std::string_view field = rest.substr(0, space);
    // With no space left, the whole rest is the field and rest becomes empty.
    rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
    return field;
}

std::optional<TraceRecord> ParseLine(std::string_view line) {
    TraceRecord record;
    std::string_view rest = line;
    const std::string_view seconds = Field(rest);
    const auto [end, failure] =
        std::from_chars(seconds.data(), seconds.data() + seconds.size(), record.seconds);
    // The seconds field must parse completely; trailing characters reject the line.
    if (failure != std::errc() || end != seconds.data() + seconds.size()) {
        return std::nullopt;
    }
    const auto kind = KindNamed(Field(rest));
    if (!kind) {
        return std::nullopt;
    }
    record.kind = *kind;
    const std::string_view step = Field(rest);
    if (step != "-") {
        const auto [stepEnd, stepFailure] =
            std::from_chars(step.data(), step.data() + step.size(), record.step, 16);
        // The step must be exactly two hex digits. A '-' leaves it at kNoStep.
        if (stepFailure != std::errc() || stepEnd != step.data() + step.size() || step.size() != 2) {
            return std::nullopt;
        }
    }
    if (record.kind == TraceKind::kNote) {
        // A note keeps everything after the step verbatim, spaces included.
        record.text = std::string(rest);
        return record;
    }
    auto bytes = Bytes(rest);
    if (!bytes) {
        return std::nullopt;
    }
    record.bytes = std::move(*bytes);
    return record;
}

}  // namespace

std::optional<std::vector<TraceRecord>> ReadTrace(std::istream& in, std::string* error) {
    std::vector<TraceRecord> records;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Drops the carriage return of CRLF line endings, so those files parse too.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        auto record = ParseLine(line);
        if (!record) {
            // The number counts every line, skipped ones included, so it matches the line in the
            // file.
            if (error != nullptr) {
                *error = "line " + std::to_string(number) + " is not a trace line: " + line;
            }
            return std::nullopt;
        }
        records.push_back(std::move(*record));
    }
    return records;
}
