/*
 * POSIX lookup, tried in order: XDG_CONFIG_HOME, then $HOME/.config, then the password entry's
 * home plus .config, then the temporary folder.
 */
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "link/ConfigPaths.h"

namespace config_paths {

std::filesystem::path ConfigHome() {
    // Only a value starting with '/' is used; a relative or empty one is skipped.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') {
        return xdg;
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        return std::filesystem::path(home) / ".config";
    }
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return std::filesystem::path(entry->pw_dir) / ".config";
    }
    return std::filesystem::temp_directory_path();
}

}  // namespace config_paths
