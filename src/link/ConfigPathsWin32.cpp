/*
 * Windows lookup: an absolute XDG_CONFIG_HOME first, then the roaming application data folder,
 * then the temporary folder.
 */
#include <shlobj.h>
#include <windows.h>

#include <cstdlib>

#include "link/ConfigPaths.h"

namespace config_paths {

std::filesystem::path ConfigHome() {
    if (const wchar_t* xdg = ::_wgetenv(L"XDG_CONFIG_HOME");
        xdg != nullptr && std::filesystem::path(xdg).is_absolute()) {
        return xdg;
    }
    PWSTR folder = nullptr;
    // The shell's string is copied into a path before it is freed, and it is freed on failure as
    // well, as that call requires.
    if (::SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &folder) == S_OK) {
        std::filesystem::path home(folder);
        ::CoTaskMemFree(folder);
        return home;
    }
    ::CoTaskMemFree(folder);
    return std::filesystem::temp_directory_path();
}

}  // namespace config_paths
