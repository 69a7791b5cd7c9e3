/*
 * Helpers shared by both platforms' child processes. RunCommand runs a program to its end and
 * collects its output through a file in a fresh temporary folder. MergedEnvironment builds the
 * child's environment from the test's own, and each platform's spawn code calls it.
 */
#include "support/ChildProcess.h"

#include <filesystem>

#include "support/FileBytes.h"
#include "support/TestEnvironment.h"

CommandResult RunCommand(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment, std::chrono::milliseconds timeout) {
    // A folder of its own, so that the output file cannot mix with another run's.
    const std::filesystem::path folder = test_environment::FreshFolder("dsp-command-");
    const std::filesystem::path output = folder / "output.txt";
    CommandResult result;
    {
        // No inherited descriptor and no error file, so stderr goes into the same file as stdout.
        ChildProcess child(arguments, {environment, output.string(), -1, {}});
        if (const std::optional<ChildProcess::End> end = child.WaitExit(timeout)) {
            // Stays -1 on time-out, and also when the program was ended by a signal.
            result.exitCode = end->exitCode.value_or(-1);
        }
    }
    // Read only after the block, whose end stopped and waited for the child, so the file is
    // complete.
    result.output = ReadText(output);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return result;
}

std::vector<std::string> MergedEnvironment(const std::vector<std::string>& changes) {
    std::vector<std::string> merged;
    // Finds the name before '='; the search starts at index 1, so "=C:=C:\" gives "=C:" and
    // "PATH=/bin" gives "PATH". An entry without '=' is its own name.
    const auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=', 1)); };
    for (const std::string& entry : ProcessEnvironment()) {
        bool replaced = false;
        for (const std::string& change : changes) {
            replaced = replaced || nameOf(change) == nameOf(entry);
        }
        if (!replaced) {
            merged.push_back(entry);
        }
    }
    // Every change is appended at the end, including ones that replace nothing.
    merged.insert(merged.end(), changes.begin(), changes.end());
    return merged;
}
