#pragma once

#include <optional>
#include <string_view>

// How output reports leave for a unit on the machine's USB. The unit expects set-report requests;
// a unit that behaves otherwise can be tried the other way without a rebuild, by setting
// DSP_HID_OUTPUT to "interrupt" or "set-report".
enum class HidOutputMode {
    kSetReport,  // a set-report request on the device's own node (hid_write where the system has none)
    kInterrupt,  // hidapi's hid_write
};

inline constexpr const char* kHidOutputVariable = "DSP_HID_OUTPUT";

// The mode a word names; nothing for any other word.
std::optional<HidOutputMode> ParseHidOutputMode(std::string_view word);
std::string_view HidOutputModeName(HidOutputMode mode);

// From DSP_HID_OUTPUT; set-report when it is unset or names no mode (said in the log).
HidOutputMode HidOutputModeFromEnvironment();
