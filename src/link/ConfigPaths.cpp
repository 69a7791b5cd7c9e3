/*
 * Joins the platform's configuration folder with the program's folder and file names.
 */
#include "link/ConfigPaths.h"

namespace config_paths {

std::filesystem::path SettingsFile() {
    return ConfigHome() / kFolder / kSettingsFile;
}

}  // namespace config_paths
