#include "support/DsptoolRun.h"

#include <sys/wait.h>

#include <cstdlib>

namespace {

std::string Quote(const std::string& arg) {
    std::string quoted = "'";
    for (char c : arg) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

}  // namespace

RunResult RunDsptool(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                     const std::filesystem::path& output) {
    std::string command = Quote(DSPTOOL_PATH);
    for (const auto& arg : args) {
        command += " " + Quote(arg);
    }
    std::filesystem::remove(scratch / "out.txt");
    const std::filesystem::path out = output.empty() ? scratch / "out.txt" : output;
    command += " >" + Quote(out.string()) + " 2>" + Quote((scratch / "err.txt").string());
    const int raw = std::system(command.c_str());
    RunResult result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = ReadText(scratch / "out.txt");
    result.err = ReadText(scratch / "err.txt");
    return result;
}
