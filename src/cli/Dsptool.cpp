#include "cli/Dsptool.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <string_view>

#include "cli/CliCommand.h"
#include "model/DataDefine.h"
#include "model/DeviceImage.h"

namespace {

// The language a plain start would pick: Chinese when the locale says so.
int LanguageFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return std::string_view(value).substr(0, 2) == "zh" ? kLangChinese : kLangEnglish;
        }
    }
    return kLangEnglish;
}

}  // namespace

int RunDsptool(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CliOptions options;
    CLI::App app{"Tuning tool for the DSP unit: inspect and edit tuning files, talk to the unit.", "dsptool"};
    app.require_subcommand(1, 1);
    app.fallthrough();  // common options are also accepted after the command
    app.add_flag("--simulate", options.simulate, "Use the built-in simulated unit instead of USB");
    app.add_option("--virtual-hid", options.virtualHid, "Reach the unit through the socket at PATH")
        ->envname("DSP_VIRTUAL_HID")
        ->type_name("PATH");
    app.add_option("--lang", options.lang, "Language of names and texts: en or zh")
        ->check(CLI::IsMember({"en", "zh"}));
    app.add_flag("-q,--quiet", options.quiet, "Print results only, no progress or notes");

    auto commands = MakeCommands();
    CliCommand* chosen = nullptr;
    for (auto& command : commands) {
        CLI::App* sub = app.add_subcommand(std::string(command->Name()), std::string(command->Summary()));
        command->Configure(*sub);
        sub->callback([&chosen, raw = command.get()] { chosen = raw; });
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
            app.exit(e, out, err);  // --help
            return kExitOk;
        }
        err << "dsptool: " << e.what() << '\n';
        return kExitUsage;
    }

    g_nLanguage.store(options.lang.empty() ? LanguageFromEnvironment()
                                           : (options.lang == "zh" ? kLangChinese : kLangEnglish));
    g_nOnline.store(0);  // files are edited offline: nothing is queued for a unit
    TheDeviceImage().InitImage();

    const CliIo io{out, err, options};
    if (chosen == nullptr) {
        return io.Fail(kExitUsage, "no command given (see --help)");
    }
    // The model's notices (a name too long for its field) become notes on stderr.
    SetNoticeHandler([&io](const std::string& text) { io.Note("dsptool: note: " + text); });
    const int status = chosen->Run(io);
    SetNoticeHandler(nullptr);
    return status;
}
