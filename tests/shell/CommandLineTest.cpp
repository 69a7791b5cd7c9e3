// The tuning program's answers that need no window: they work on a machine without a display.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace {

// No display of any kind: a program that tried to open a window would abort.
const std::vector<std::string> kNoDisplay = {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="};

}  // namespace

TEST(DsptuneCommandLine, HelpAndVersionNeedNoDisplay) {
    const CommandResult version = RunCommand({DSPTUNE_PATH, "--version"}, kNoDisplay);
    EXPECT_EQ(version.exitCode, 0) << version.output;
    EXPECT_TRUE(std::regex_match(version.output, std::regex("dsptune [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << version.output;
    const CommandResult help = RunCommand({DSPTUNE_PATH, "--help"}, kNoDisplay);
    EXPECT_EQ(help.exitCode, 0) << help.output;
    EXPECT_EQ(help.output.rfind("Usage: dsptune", 0), 0u) << help.output;
    EXPECT_NE(help.output.find("--version"), std::string::npos);
    // Both programs report the same version.
    const CommandResult tool = RunCommand({DSPTOOL_PATH, "--version"}, kNoDisplay);
    EXPECT_EQ(tool.output.substr(tool.output.find(' ')), version.output.substr(version.output.find(' ')));
}
