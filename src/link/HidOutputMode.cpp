/*
 * Maps output modes to the words that name them through one table, so parsing and naming stay in
 * step, and picks the mode from the environment variable, falling back to set-report.
 */
#include "link/HidOutputMode.h"

#include <cstdlib>

#include <string>

#include "model/Log.h"

namespace {

struct ModeName {
    HidOutputMode mode;
    std::string_view name;
};

constexpr ModeName kModeNames[] = {
    {HidOutputMode::kSetReport, "set-report"},
    {HidOutputMode::kInterrupt, "interrupt"},
};

}  // namespace

std::optional<HidOutputMode> ParseHidOutputMode(std::string_view word) {
    for (const ModeName& entry : kModeNames) {
        if (entry.name == word) {
            return entry.mode;
        }
    }
    return std::nullopt;
}

std::string_view HidOutputModeName(HidOutputMode mode) {
    for (const ModeName& entry : kModeNames) {
        if (entry.mode == mode) {
            return entry.name;
        }
    }
    // An empty name for any value that is not in the table.
    return {};
}

HidOutputMode HidOutputModeFromEnvironment() {
    const char* value = std::getenv(kHidOutputVariable);
    if (value == nullptr || *value == '\0') {
        return HidOutputMode::kSetReport;
    }
    // The match is exact and case-sensitive, so a word such as "Interrupt" falls through to the
    // warning.
    if (const auto mode = ParseHidOutputMode(value)) {
        return *mode;
    }
    LogWarning(kLogHid, std::string(kHidOutputVariable) + "=" + value +
                            " names no output mode (interrupt or set-report); using set-report");
    return HidOutputMode::kSetReport;
}
