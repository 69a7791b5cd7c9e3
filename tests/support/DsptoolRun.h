#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/FileBytes.h"

struct RunResult {
    int status = -1;  // the exit status; -1 when dsptool did not exit normally
    std::string out;
    std::string err;
};

// Runs the real dsptool (DSPTOOL_PATH of the suite) as a user runs it from a shell. Its output
// passes through out.txt and err.txt in `scratch`; `output` sends standard output elsewhere
// (e.g. /dev/full), and `out` is then empty.
RunResult RunDsptool(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                     const std::filesystem::path& output = {});
