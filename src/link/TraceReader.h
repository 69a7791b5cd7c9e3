#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "link/LinkTrace.h"

// One line of a trace as LinkTrace writes it.
struct TraceRecord {
    double seconds = 0;
    TraceKind kind = TraceKind::kNote;
    int step = LinkTrace::kNoStep;    // the firmware step code, kNoStep outside an update
    std::vector<std::uint8_t> bytes;  // out, in, bad
    std::string text;                 // note
};

// Reads a whole trace; nothing, with the line and what is wrong with it in error, when a line
// does not have the format. Comment lines and empty lines are skipped.
std::optional<std::vector<TraceRecord>> ReadTrace(std::istream& in, std::string* error);
