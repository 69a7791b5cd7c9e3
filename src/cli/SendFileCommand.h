#pragma once

#include <string>
#include <string_view>

#include "cli/UnitCommand.h"

// A command that checks a tuning file, connects and sends it to the unit through the session's
// file load: `write` (program file) and `load-all` (all-slots file) differ only in their words.
class SendFileCommand : public UnitCommand {
public:
    struct Words {
        std::string_view name;
        std::string_view summary;
        std::string_view fileHelp;
        std::string_view extension;  // without the dot, compared exactly
        std::string_view activity;   // shown with the progress
    };

    explicit SendFileCommand(const Words& words) : words_(words) {}

    std::string_view Name() const override { return words_.name; }
    std::string_view Summary() const override { return words_.summary; }
    void Configure(CLI::App& sub) override;

protected:
    int RunWith(UnitConnection& unit) override;

private:
    Words words_;
    std::string file_;
    bool force_ = false;
};
