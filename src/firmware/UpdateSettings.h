#pragma once

#include <string>
#include <string_view>

// Where the last firmware file is remembered between runs: value "Name" holds the file, value
// "Path" the folder pattern the file dialog started from. The GUI keeps them in the program's
// settings file; dsptool, which takes the file from its command line, keeps them in memory.
class UpdateSettings {
public:
    static constexpr std::string_view kName = "Name";
    static constexpr std::string_view kPath = "Path";

    virtual ~UpdateSettings() = default;

    // Whether the settings have been written before (the group exists).
    virtual bool Exists() const = 0;
    virtual std::string Read(std::string_view name) const = 0;
    virtual void Write(std::string_view name, const std::string& value) = 0;
};
