#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
}

// Exit status of dsptool.
enum ExitCode : int {
    kExitOk = 0,
    kExitUnit = 1,   // the unit or the link failed
    kExitWrite = 1,  // the output could not be written: standard output or a file
    kExitUsage = 2,  // bad usage or a bad file
};

// The options every command accepts.
struct CliOptions {
    bool simulate = false;
    std::string virtualHid;  // also from DSP_VIRTUAL_HID
    std::string lang;        // "en" or "zh"; empty: from the locale
    bool quiet = false;
    std::string trace;     // every frame to and from the unit goes to this file
    bool verbose = false;  // the log of every layer on stderr (also QT_LOGGING_RULES)
};

struct CliIo {
    std::ostream& out;
    std::ostream& err;
    const CliOptions& options;

    // One line on stderr, "dsptool: " first; returns the status to exit with.
    int Fail(ExitCode code, std::string_view message) const;
    // A progress or confirmation line that --quiet suppresses.
    void Note(std::string_view message) const;
};

// One dsptool command. Each lives in its own file and is listed once in CommandTable.cpp.
class CliCommand {
public:
    virtual ~CliCommand() = default;
    virtual std::string_view Name() const = 0;
    virtual std::string_view Summary() const = 0;
    // Declares the command's own arguments on its subcommand.
    virtual void Configure(CLI::App& sub) = 0;
    virtual int Run(const CliIo& io) = 0;
};

std::vector<std::unique_ptr<CliCommand>> MakeCommands();
