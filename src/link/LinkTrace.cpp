/*
 * Writes the link's frames and notes as timestamped text lines. The constructor fixes the start
 * time and writes the header. Frame turns bytes into hex and Note flattens text onto one line, and
 * both go through Line, which stamps the time and step and writes under the mutex. ToFile gives
 * the trace a file stream that it owns.
 */
#include "link/LinkTrace.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <cerrno>
#include <chrono>

#include "link/ErrnoText.h"

namespace {

// Indexed by TraceKind's value, so this order must follow the enum's.
constexpr std::string_view kKindNames[] = {"out", "in", "bad", "note"};

// Two lower-case digits per byte, high nibble first: 0xA2 gives "a2".
std::string Hex(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

}  // namespace

std::string_view TraceKindName(TraceKind kind) {
    return kKindNames[static_cast<std::size_t>(kind)];
}

LinkTrace::LinkTrace(std::ostream& out, const Clock& clock) : out_(out), clock_(clock), start_(clock.Now()) {
    out_ << "# dsp-trace " << kFormatVersion << '\n'
         << fmt::format("# started {:%Y-%m-%dT%H:%M:%SZ}\n",
                        std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()))
         << "# seconds kind step bytes-or-text" << std::endl;
}

std::unique_ptr<LinkTrace> LinkTrace::ToFile(const std::string& path, const Clock& clock,
                                             std::string* error) {
    auto file = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::trunc);
    if (!*file) {
        if (error != nullptr) {
            *error = "cannot write the trace " + path + ": " + ErrnoText(errno);
        }
        return nullptr;
    }
    auto trace = std::make_unique<LinkTrace>(*file, clock);
    // Moving the pointer leaves the stream where it is, so out_ still refers to it.
    trace->file_ = std::move(file);
    return trace;
}

void LinkTrace::Frame(TraceKind kind, int step, std::span<const std::uint8_t> bytes) {
    Line(kind, step, Hex(bytes));
}

void LinkTrace::Note(std::string_view text, int step) {
    // One line per note, whatever the text holds.
    std::string body(text);
    for (char& c : body) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    Line(TraceKind::kNote, step, body);
}

void LinkTrace::Line(TraceKind kind, int step, std::string_view body) {
    const double seconds = std::chrono::duration<double>(clock_.Now() - start_).count();
    // Only the low byte is shown: step 0xB2 gives "b2", and step 0 (kNoStep) gives "-".
    const std::string stepText = step == kNoStep ? std::string("-") : fmt::format("{:02x}", step & 0xFF);
    const std::string line = fmt::format("{:.6f} {} {} {}\n", seconds, TraceKindName(kind), stepText, body);
    // The line is built before locking, so the lock covers only the write.
    std::lock_guard lock(mutex_);
    out_ << line << std::flush;
}
