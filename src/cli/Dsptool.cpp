#include "cli/Dsptool.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cli/CliCommand.h"
#include "cli/StderrLogSink.h"
#include "link/SystemBuses.h"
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

// The word the user gave as the command when it names none: the first argument that is neither
// an option nor the value of one. Empty when there is no such word.
std::string UnknownCommand(const CLI::App& app, int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.empty() || arg.front() != '-') {
            const std::string word(arg);
            const bool known =
                !app.get_subcommands([&](const CLI::App* sub) { return sub->check_name(word); }).empty();
            return known ? std::string() : word;
        }
        if (arg.find('=') == std::string_view::npos) {
            const CLI::Option* option = app.get_option_no_throw(std::string(arg));
            if (option != nullptr && option->get_items_expected_max() > 0) {
                ++i;  // its value
            }
        }
    }
    return {};
}

// Whatever went to standard output must have reached it: a full disk or a closed pipe is a
// failure, not a success with nothing printed.
int CheckOutput(std::ostream& out, std::ostream& err, int status) {
    out.flush();
    if (out.good()) {
        return status;
    }
    err << "dsptool: cannot write the output\n";
    return status != kExitOk ? status : kExitWrite;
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
    app.set_version_flag("--version", std::string("dsptool ") + DSP_VERSION);
    app.add_option("--trace", options.trace, "Write every frame sent to and received from the unit to FILE")
        ->type_name("FILE");
    app.add_flag("-v,--verbose", options.verbose,
                 "Log what every layer does on stderr (also QT_LOGGING_RULES)");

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
            app.exit(e, out, err);  // --help, --version
            return CheckOutput(out, err, kExitOk);
        }
        if (const std::string word = UnknownCommand(app, argc, argv); !word.empty()) {
            err << "dsptool: unknown command " << word << " (see --help)\n";
        } else if (app.get_subcommands().empty()) {
            err << "dsptool: no command given (see --help)\n";
        } else {
            err << "dsptool: " << e.what() << '\n';
        }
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
    if (options.simulate && !options.virtualHid.empty()) {
        return io.Fail(kExitUsage,
                       "--simulate and --virtual-hid (or DSP_VIRTUAL_HID) each choose a unit; give only one");
    }
    if (!options.virtualHid.empty() && !HasVirtualHidBus()) {
        return io.Fail(kExitUsage, "--virtual-hid (or DSP_VIRTUAL_HID): " + std::string(kNoVirtualHidBus));
    }
    // The model's notices (a name too long for its field) become notes on stderr.
    SetNoticeHandler([&io](const std::string& text) { io.Note("dsptool: note: " + text); });
    // Silent unless asked for, by the same rules the window reads.
    LogRules rules;
    if (const char* qtRules = std::getenv("QT_LOGGING_RULES")) {
        rules.Add(qtRules);
    }
    if (options.verbose) {
        rules.Add("dsp.*=true");
    }
    StderrLogSink log(err, std::move(rules));
    SetLogSink(&log);
    const int status = chosen->Run(io);
    SetLogSink(nullptr);
    SetNoticeHandler(nullptr);
    return CheckOutput(out, err, status);
}
