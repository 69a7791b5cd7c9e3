/*
 * Runs the suite's dsptool binary with given arguments and returns its exit status and what it
 * wrote to stdout and stderr. Output passes through files in the scratch folder and is normalised
 * to LF line ends.
 */
#include "support/DsptoolRun.h"

#include <string>

#include "support/ChildProcess.h"

namespace {

// Lines as a POSIX system ends them: Windows programs end theirs with CR LF.
std::string Lines(const std::string& text) {
    std::string lines;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Drops a CR only when an LF follows: "a\r\nb\r" becomes "a\nb\r".
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            lines += text[i];
        }
    }
    return lines;
}

}  // namespace

RunResult RunDsptool(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                     const std::filesystem::path& output) {
    std::vector<std::string> command = {DSPTOOL_PATH};
    command.insert(command.end(), args.begin(), args.end());
    // Removed first, so a previous run's out.txt is not read back when stdout goes elsewhere; out
    // is then empty.
    std::filesystem::remove(scratch / "out.txt");
    const std::filesystem::path out = output.empty() ? scratch / "out.txt" : output;
    RunResult result;
    {
        // err.txt is truncated on each run, while the output file is appended to, which is why
        // out.txt is removed first.
        ChildProcess dsptool(command, {{}, out.string(), -1, (scratch / "err.txt").string()});
        if (const std::optional<ChildProcess::End> end = dsptool.WaitExit(std::chrono::minutes(5))) {
            result.status = end->exitCode.value_or(-1);
        }
    }
    result.out = Lines(ReadText(scratch / "out.txt"));
    result.err = Lines(ReadText(scratch / "err.txt"));
    return result;
}
