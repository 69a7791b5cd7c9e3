#pragma once

#include <stdlib.h>

#include <filesystem>
#include <random>
#include <string>
#include <string_view>

// The process environment and fresh folders for tests, the same on POSIX systems and Windows.
namespace test_environment {

inline void Set(const char* name, const std::string& value) {
#if defined(_WIN32)
    ::_putenv_s(name, value.c_str());
#else
    ::setenv(name, value.c_str(), 1);
#endif
}

inline void Unset(const char* name) {
#if defined(_WIN32)
    ::_putenv_s(name, "");  // an empty value removes the variable there
#else
    ::unsetenv(name);
#endif
}

// A new empty folder below the system's temporary folder, named after prefix.
inline std::filesystem::path FreshFolder(std::string_view prefix) {
    std::random_device seed;
    std::mt19937_64 random((static_cast<std::uint64_t>(seed()) << 32) ^ seed());
    for (;;) {
        const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                             (std::string(prefix) + std::to_string(random() % 1000000000));
        if (std::filesystem::create_directory(folder)) {
            return folder;
        }
    }
}

// A fresh folder for runs of dsptool: its own configuration folder, C texts, and no socket unit
// named by the caller's environment.
inline std::filesystem::path DsptoolFolder(std::string_view prefix) {
    const std::filesystem::path folder = FreshFolder(prefix);
    std::filesystem::create_directories(folder / "config");
    Set("XDG_CONFIG_HOME", (folder / "config").string());
    Set("LANG", "C");
    Unset("DSP_VIRTUAL_HID");
    return folder;
}

}  // namespace test_environment
