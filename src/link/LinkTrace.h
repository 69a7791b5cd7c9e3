#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <mutex>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "link/Clock.h"

// What a trace line holds.
enum class TraceKind {
    kOut,   // "out": a command frame, when its first report is written
    kIn,    // "in": a reply frame that passed its checks, from its sync bytes
    kBad,   // "bad": a reply frame that failed its checks
    kNote,  // "note": a line of text: the device opened and its output path, failures, the end
};

std::string_view TraceKindName(TraceKind kind);

// Every frame the link sends and receives, as a text file a user attaches to a bug report and a
// unit's own tests read back (ReadTrace). One line per event:
//
//   # dsp-trace 1
//   # started 2024-05-01T09:30:12Z
//   0.000000 note - opened /dev/hidraw3; output reports with hidraw HIDIOCSOUTPUT
//   0.000120 out - a2a2a2a3b4010004880000000000...
//   0.070410 in - a2a2a2a366010004880900110044...
//   12.401733 out b2 a2a2a2a3b30100...
//
// Fields are separated by one space: seconds on the link's clock since the trace began (six
// decimals); the kind (out, in, bad, note); the firmware step code of the packet in two hex
// digits, or "-" outside a firmware update; then the frame in lower-case hex without separators,
// or for a note the rest of the line. Lines starting with '#' are comments. Thread-safe; every
// line is flushed as it is written.
class LinkTrace {
public:
    static constexpr int kFormatVersion = 1;
    static constexpr int kNoStep = 0;

    // Writes to out, which must outlive the trace.
    LinkTrace(std::ostream& out, const Clock& clock);
    // Creates or empties the file; nullptr, with the reason in error, when it cannot be written.
    static std::unique_ptr<LinkTrace> ToFile(const std::string& path, const Clock& clock, std::string* error);

    void Frame(TraceKind kind, int step, std::span<const std::uint8_t> bytes);
    void Note(std::string_view text, int step = kNoStep);

private:
    void Line(TraceKind kind, int step, std::string_view body);

    std::unique_ptr<std::ofstream> file_;
    std::ostream& out_;
    const Clock& clock_;
    Clock::Duration start_;
    std::mutex mutex_;
};
