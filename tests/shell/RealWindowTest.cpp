// The tuning program in a real X window (Xvfb, xcb platform) against a unit served by another
// process, driven with xdotool as a user drives it: the fader drag reaches the unit's memory, a
// unit that dies is reported, and a unit that comes back is found again without a click. And the
// scripted demo session that writes the user guide's pictures.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildProcess.h"
#include "support/FileBytes.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kMainWindowName = "DSP-712-EVO";
constexpr const char* kTransferWindowName = "Data transmissionning";
constexpr const char* kMessageBoxName = "dsptune";  // the application's name titles its message boxes
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 686;

// Channel 1's gain fader in window coordinates: its frame, and the travel of its 10-pixel thumb
// between 2-pixel margins; position 0 (0 dB) at the top, one pixel row per 60/78 dB.
constexpr int kFaderX = 206 + 12;
constexpr int kFaderTop = 586;
constexpr int kThumbHalf = 5;
constexpr int kFaderMargin = 2;
constexpr int kFaderTravel = 92 - 2 * kFaderMargin - 2 * kThumbHalf;
constexpr int kGainSteps = 60;

int ThumbCentreY(double gainDb) {
    const int position = static_cast<int>(std::lround(-gainDb));
    return kFaderTop + kFaderMargin + kThumbHalf + kFaderTravel * position / kGainSteps;
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
               std::chrono::milliseconds every = 100ms) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        std::this_thread::sleep_for(every);
    }
    return true;
}

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

class RealWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool", "xprop", "xwininfo"}) {
            ASSERT_TRUE(OnPath(tool)) << tool << " is missing: scripts/install-deps installs it";
        }
        char pattern[] = "/tmp/dspwindowXXXXXX";
        folder_ = ::mkdtemp(pattern);
        fs::create_directories(folder_ / "config");
        fs::create_directories(folder_ / "runtime");
        fs::permissions(folder_ / "runtime", fs::perms::owner_all);
        socket_ = (folder_ / "unit").string();
        dump_ = folder_ / "unit.dsps";
        StartDisplay();
    }

    void TearDown() override {
        program_.reset();
        unit_.reset();
        display_.reset();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    void StartDisplay() {
        int fds[2] = {-1, -1};
        ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        display_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                     "1600x900x24", "-nolisten", "tcp"},
            ChildProcess::Options{{}, (folder_ / "xvfb.log").string(), fds[1], {}});
        ::close(fds[1]);
        std::string number;
        pollfd ready{fds[0], POLLIN, 0};
        while (::poll(&ready, 1, 10000) > 0) {
            char c = 0;
            if (::read(fds[0], &c, 1) != 1 || c == '\n') {
                break;
            }
            number += c;
        }
        ::close(fds[0]);
        ASSERT_TRUE(display_->Started());
        ASSERT_FALSE(number.empty()) << "Xvfb did not start: " << ReadText(folder_ / "xvfb.log");
        environment_ = {"DISPLAY=:" + number,
                        "QT_QPA_PLATFORM=xcb",
                        "XDG_CONFIG_HOME=" + (folder_ / "config").string(),
                        "XDG_RUNTIME_DIR=" + (folder_ / "runtime").string(),
                        "LANG=C",
                        "DSP_VIRTUAL_HID="};
    }

    void StartUnit() {
        std::error_code ignored;
        fs::remove(dump_, ignored);
        unit_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{DSPTOOL_PATH, "simulate", "--listen", socket_, "--dump", dump_.string()},
            ChildProcess::Options{environment_, (folder_ / "unit.log").string(), -1, {}});
        ASSERT_TRUE(unit_->Started());
        ASSERT_TRUE(WaitUntil([&] { return fs::exists(socket_); }, 10s)) << ReadText(folder_ / "unit.log");
    }

    void StartProgram() {
        program_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{DSPTUNE_PATH, "--lang", "en", "--virtual-hid", socket_},
            ChildProcess::Options{environment_, ProgramLog().string(), -1, {}});
        ASSERT_TRUE(program_->Started());
    }

    fs::path ProgramLog() const { return folder_ / "dsptune.log"; }

    CommandResult X(std::vector<std::string> arguments) const {
        return RunCommand(arguments, environment_, 20s);
    }

    // The ids of the visible windows with exactly this name.
    std::vector<std::string> Windows(const std::string& name) const {
        const CommandResult found = X({"xdotool", "search", "--onlyvisible", "--name", "^" + name + "$"});
        std::vector<std::string> ids;
        std::istringstream lines(found.output);
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) {
                ids.push_back(line);
            }
        }
        return ids;
    }

    std::optional<Geometry> GeometryOf(const std::string& window) const {
        const CommandResult shell = X({"xdotool", "getwindowgeometry", "--shell", window});
        Geometry g;
        int found = 0;
        std::istringstream lines(shell.output);
        for (std::string line; std::getline(lines, line);) {
            const std::size_t equals = line.find('=');
            if (equals == std::string::npos) {
                continue;
            }
            const std::string key = line.substr(0, equals);
            const int value = std::atoi(line.c_str() + equals + 1);
            for (auto [name, field] : {std::pair{"X", &g.x}, std::pair{"Y", &g.y},
                                       std::pair{"WIDTH", &g.width}, std::pair{"HEIGHT", &g.height}}) {
                if (key == name) {
                    *field = value;
                    ++found;
                }
            }
        }
        return found == 4 ? std::optional<Geometry>(g) : std::nullopt;
    }

    // Main windows, whatever program name follows the title.
    std::vector<std::string> MainWindows() const {
        return Windows(std::string(kMainWindowName) + "( - .*)?");
    }

    // Of the given windows, the one highest in the stacking order (xwininfo lists the root's
    // children from the top down); empty when none is listed.
    std::string TopOf(const std::vector<std::string>& ids) const {
        const CommandResult tree = X({"xwininfo", "-root", "-children"});
        std::istringstream lines(tree.output);
        for (std::string line; std::getline(lines, line);) {
            const std::size_t hex = line.find("0x");
            if (hex == std::string::npos) {
                continue;
            }
            const unsigned long id = std::stoul(line.substr(hex), nullptr, 16);
            for (const std::string& wanted : ids) {
                if (std::stoul(wanted) == id) {
                    return wanted;
                }
            }
        }
        return {};
    }

    // Channel 1's gain as the unit holds it, from the simulator's dump of its live settings.
    std::optional<double> UnitGainOfChannelOne() const {
        std::error_code ignored;
        fs::remove(dump_, ignored);
        ::kill(static_cast<pid_t>(unit_->Id()), SIGUSR1);
        if (!WaitUntil([&] { return fs::exists(dump_); }, 5s, 20ms)) {
            return std::nullopt;
        }
        const CommandResult shown =
            RunCommand({DSPTOOL_PATH, "show", "--json", dump_.string()}, environment_);
        const auto report = nlohmann::json::parse(shown.output, nullptr, false);
        if (shown.exitCode != 0 || report.is_discarded()) {
            return std::nullopt;
        }
        return report["outputs"][0]["gain_db"].get<double>();
    }

    // Presses the thumb of channel 1's fader and drags it down by `pixels`, in small moves.
    void DragFaderDown(const Geometry& window, double fromGainDb, int pixels) const {
        const int x = window.x + kFaderX;
        const int y = window.y + ThumbCentreY(fromGainDb);
        X({"xdotool", "mousemove", "--sync", std::to_string(x), std::to_string(y)});
        X({"xdotool", "mousedown", "1"});
        for (int moved = 4; moved < pixels + 4; moved += 4) {
            X({"xdotool", "mousemove", std::to_string(x), std::to_string(y + std::min(moved, pixels))});
        }
        X({"xdotool", "mouseup", "1"});
    }

    // The transfer window shows while the program reads the unit back, and hides when it is done.
    ::testing::AssertionResult WaitForTheReadBack() const {
        if (!WaitUntil([&] { return !Windows(kTransferWindowName).empty(); }, 30s, 50ms)) {
            return ::testing::AssertionFailure() << "no read-back began\n" << ReadText(ProgramLog());
        }
        if (!WaitUntil([&] { return Windows(kTransferWindowName).empty(); }, 30s, 50ms)) {
            return ::testing::AssertionFailure() << "the read-back did not end\n" << ReadText(ProgramLog());
        }
        return ::testing::AssertionSuccess();
    }

    // Waits until the unit's memory holds the gain a drag ended on (the values on the way there
    // reach it first).
    ::testing::AssertionResult UnitComesToHold(double expected) const {
        std::optional<double> held;
        if (WaitUntil([&] { return (held = UnitGainOfChannelOne()) == expected; }, 10s, 200ms)) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "the unit holds " << (held ? std::to_string(*held) : "nothing") << " dB, not " << expected
               << " dB\n"
               << ReadText(ProgramLog()) << ReadText(folder_ / "unit.log");
    }

    fs::path folder_;
    std::string socket_;
    fs::path dump_;
    std::vector<std::string> environment_;
    std::unique_ptr<ChildProcess> display_;
    std::unique_ptr<ChildProcess> unit_;
    std::unique_ptr<ChildProcess> program_;
};

}  // namespace

TEST_F(RealWindowTest, FaderDragReachesTheUnitAndALostUnitIsReportedAndFoundAgain) {
    StartUnit();
    StartProgram();

    std::vector<std::string> main;
    ASSERT_TRUE(WaitUntil([&] { return !(main = Windows(kMainWindowName)).empty(); }, 30s))
        << ReadText(ProgramLog());
    ASSERT_EQ(main.size(), 1u);
    ASSERT_TRUE(WaitForTheReadBack());
    const std::optional<Geometry> window = GeometryOf(main.front());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->width, kWindowWidth);
    EXPECT_EQ(window->height, kWindowHeight);
    // Frameless: the Motif hints ask for decorations (flag 2) and give none.
    EXPECT_NE(X({"xprop", "-id", main.front(), "_MOTIF_WM_HINTS"}).output.find("= 0x2, 0x1, 0x0"),
              std::string::npos);

    // The unit starts at 0 dB, at the top; 39 pixels down is 30 steps of 1 dB.
    ASSERT_EQ(UnitGainOfChannelOne(), 0.0);
    DragFaderDown(*window, 0.0, 39);
    ASSERT_TRUE(UnitComesToHold(-30.0));

    // The unit dies: the program says so.
    ::kill(static_cast<pid_t>(unit_->Id()), SIGKILL);
    ASSERT_TRUE(unit_->WaitExit(5s));
    std::vector<std::string> boxes;
    ASSERT_TRUE(WaitUntil([&] { return !(boxes = Windows(kMessageBoxName)).empty(); }, 20s))
        << ReadText(ProgramLog());
    EXPECT_NE(ReadText(ProgramLog()).find("unable to connect"), std::string::npos) << ReadText(ProgramLog());
    X({"xdotool", "windowfocus", "--sync", boxes.front()});
    X({"xdotool", "key", "--clearmodifiers", "Return"});
    EXPECT_TRUE(WaitUntil([&] { return Windows(kMessageBoxName).empty(); }, 10s));
    EXPECT_TRUE(program_->Running());

    // It comes back on the same socket, with its factory settings: the program connects by itself
    // and reads it back, and the next drag reaches the new unit.
    StartUnit();
    ASSERT_TRUE(WaitForTheReadBack());
    ASSERT_EQ(UnitGainOfChannelOne(), 0.0);
    DragFaderDown(*window, 0.0, 13);
    EXPECT_TRUE(UnitComesToHold(-10.0));
    EXPECT_TRUE(program_->Running());
}

// A copy started by hand while one runs brings the first window forward and ends; a file named on
// the command line is loaded (after the read-back) and reaches the unit; every visible control has
// a tooltip; --new-instance runs a second copy beside the first.
TEST_F(RealWindowTest, ASecondStartRaisesTheFirstWindowAFileOnTheCommandLineIsLoadedControlsHaveTips) {
    StartUnit();
    const std::string file = (folder_ / "club.dsps").string();
    const CommandResult read = X({DSPTOOL_PATH, "--virtual-hid", socket_, "read", file});
    ASSERT_EQ(read.exitCode, 0) << read.output;
    const CommandResult set = X({DSPTOOL_PATH, "set", file, "out0.gain=-12"});
    ASSERT_EQ(set.exitCode, 0) << set.output;

    const fs::path controls = folder_ / "controls.json";
    program_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{DSPTUNE_PATH, "--lang", "en", "--virtual-hid", socket_,
                                 "--describe-controls", controls.string(), file},
        ChildProcess::Options{environment_, ProgramLog().string(), -1, {}});
    ASSERT_TRUE(program_->Started());
    std::vector<std::string> first;
    ASSERT_TRUE(WaitUntil([&] { return !(first = MainWindows()).empty(); }, 30s)) << ReadText(ProgramLog());

    // Every control the window shows carries a tooltip, found by its object name.
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(controls) && fs::file_size(controls) > 0; }, 10s));
    const auto shown = nlohmann::json::parse(ReadText(controls), nullptr, false);
    ASSERT_TRUE(shown.is_array()) << ReadText(controls);
    EXPECT_GT(shown.size(), 200u);
    for (const auto& control : shown) {
        const std::string name = control["objectName"].get<std::string>();
        EXPECT_EQ(name.rfind("ctl_", 0), 0u) << name;
        EXPECT_FALSE(control["toolTip"].get<std::string>().empty()) << name << " " << control["class"];
    }
    ASSERT_TRUE(WaitForTheReadBack());
    EXPECT_TRUE(UnitComesToHold(-12.0));

    // A second copy of its own, on top of the first and holding the focus.
    ChildProcess beside({DSPTUNE_PATH, "--lang", "en", "--simulate", "--new-instance"},
                        ChildProcess::Options{environment_, (folder_ / "beside.log").string(), -1, {}});
    std::vector<std::string> windows;
    ASSERT_TRUE(WaitUntil([&] { return (windows = MainWindows()).size() == 2; }, 30s))
        << ReadText(folder_ / "beside.log");
    const std::string firstId = first.front();
    const std::string besideId = windows.front() == firstId ? windows.back() : windows.front();
    X({"xdotool", "windowraise", besideId});
    X({"xdotool", "windowfocus", "--sync", besideId});
    ASSERT_EQ(TopOf({firstId, besideId}), besideId);

    // Started by hand: it hands over to the first copy and ends, with no window of its own.
    const CommandResult again = RunCommand({DSPTUNE_PATH, "--lang", "en"}, environment_, 20s);
    EXPECT_EQ(again.exitCode, 0) << again.output;
    EXPECT_TRUE(WaitUntil([&] { return TopOf({firstId, besideId}) == firstId; }, 10s));
    EXPECT_EQ(MainWindows().size(), 2u);
    EXPECT_TRUE(program_->Running());
}

namespace {

// Width and height from a PNG file's header; nullopt when it is not a PNG.
std::optional<std::pair<int, int>> PngSize(const fs::path& file) {
    const std::string bytes = ReadText(file);
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
        return std::nullopt;
    }
    const auto word = [&](std::size_t at) {
        int value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
        }
        return value;
    };
    return std::pair{word(16), word(20)};
}

}  // namespace

// The user guide's pictures come from the program itself, through the same scripted session.
TEST(DemoPictures, TheDemoWritesTheUserGuidesPicturesIntoAFolder) {
    char pattern[] = "/tmp/dspdemoXXXXXX";
    const fs::path folder = ::mkdtemp(pattern);
    const CommandResult demo =
        RunCommand({DSPTUNE_PATH, "--simulate", "--lang", "en", "--demo", (folder / "screens").string()},
                   {"QT_QPA_PLATFORM=offscreen", "XDG_CONFIG_HOME=" + (folder / "config").string(),
                    "XDG_RUNTIME_DIR=" + folder.string(), "DSP_VIRTUAL_HID="},
                   60s);
    EXPECT_EQ(demo.exitCode, 0) << demo.output;
    for (const char* name : {"main-en", "main-zh"}) {
        EXPECT_EQ(PngSize(folder / "screens" / (std::string(name) + ".png")),
                  std::optional(std::pair{kWindowWidth, kWindowHeight}))
            << name << "\n"
            << demo.output;
    }
    for (const char* name : {"link", "mixer"}) {
        const auto size = PngSize(folder / "screens" / (std::string(name) + ".png"));
        ASSERT_TRUE(size) << name << "\n" << demo.output;
        EXPECT_GT(size->first, 300) << name;
        EXPECT_GT(size->second, 150) << name;
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}
