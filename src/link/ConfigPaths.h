#pragma once

#include <filesystem>

// Where the program keeps its settings: one ini file below the user's configuration folder,
// shared by the tuning program and dsptool, and read and written by the Qt settings class too.
namespace config_paths {

inline constexpr const char* kFolder = "dsptune";
inline constexpr const char* kSettingsFile = "dsptune.conf";

// $XDG_CONFIG_HOME when it is set to an absolute path, else ~/.config (on Windows the user's
// roaming application data folder). Read on every call, so a test that moves XDG_CONFIG_HOME is
// obeyed at once. One implementation per platform.
std::filesystem::path ConfigHome();
std::filesystem::path SettingsFile();

}  // namespace config_paths
