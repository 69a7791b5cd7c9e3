// Windows builds have no socket bus for the simulated unit: asking for it says so plainly and
// fails, whichever way it is asked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/DsptoolRun.h"
#include "support/TestEnvironment.h"

namespace {

TEST(VirtualHidOnWindows, IsNotSupportedOnThisSystem) {
    // Points XDG_CONFIG_HOME at a fresh folder so each run sees the same empty configuration
    // folder; the folder is removed at the end.
    const std::filesystem::path folder = test_environment::FreshFolder("dsptool-virtual-");
    test_environment::Set("XDG_CONFIG_HOME", folder.string());
    struct Case {
        std::vector<std::string> args;
        std::string environment;  // DSP_VIRTUAL_HID
        std::string says;
    };
    // Three ways of asking: the option, the environment variable alone, and the listening
    // simulator; the message prefix names the way used.
    const std::vector<Case> cases = {
        {{"--virtual-hid", (folder / "unit").string(), "identify"},
         "",
         "--virtual-hid (or DSP_VIRTUAL_HID): "},
        {{"slots"}, (folder / "unit").string(), "--virtual-hid (or DSP_VIRTUAL_HID): "},
        {{"simulate", "--listen", (folder / "unit").string()}, "", "simulate --listen: "},
    };
    for (const Case& c : cases) {
        if (c.environment.empty()) {
            test_environment::Unset("DSP_VIRTUAL_HID");
        } else {
            test_environment::Set("DSP_VIRTUAL_HID", c.environment);
        }
        const RunResult result = RunDsptool(c.args, folder);
        // Status 2 and the exact error text are both required.
        EXPECT_EQ(result.status, 2) << c.args.front() << ": " << result.err;
        EXPECT_EQ(result.err,
                  "dsptool: " + c.says +
                      "not supported on this system: it has no socket bus for the simulated unit; "
                      "use --simulate\n");
        // A refused attempt must not create anything at the requested socket path.
        EXPECT_FALSE(std::filesystem::exists(folder / "unit"));
    }
    // Clears the variable so later tests start without it.
    test_environment::Unset("DSP_VIRTUAL_HID");
    std::filesystem::remove_all(folder);
}

}  // namespace
