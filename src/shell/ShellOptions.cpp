/*
 * Parses the tuning program's command line into ShellOptions, holds its usage text, and spots the
 * registration switches. Parse reads the arguments in order and stops at the first error. After
 * the loop it checks the options that exclude each other, and the caller prints the error followed
 * by Usage. HasRegistrationSwitch works on the raw argc/argv and checks each argument after the
 * program name.
 */
#include "shell/ShellOptions.h"

#include <cstring>

#include "link/SystemBuses.h"
#include "shell/DisplayScale.h"

namespace {

bool IsRegistrationSwitch(const char* arg) {
    // A null entry or one that starts with neither "-" nor "/" is no switch.
    if (arg == nullptr || (arg[0] != '-' && arg[0] != '/')) {
        return false;
    }
    // The name is everything after a single sign, compared whole and without regard to case:
    // "/regserver" and "-UNREGSERVER" match, "--RegServer" (name "-RegServer") and "-RegServers"
    // do not.
    const QLatin1String name(arg + 1);
    return name.compare(QLatin1String("RegServer"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("UnregServer"), Qt::CaseInsensitive) == 0;
}

}  // namespace

bool ShellOptions::HasRegistrationSwitch(int argc, const char* const* argv) {
    // Index 0 is the program itself.
    for (int i = 1; i < argc; ++i) {
        if (IsRegistrationSwitch(argv[i])) {
            return true;
        }
    }
    return false;
}

// Printed on stdout for --help, and on stderr after a command-line error.
QString ShellOptions::Usage() {
    return QStringLiteral(
        "Usage: dsptune [--simulate | --virtual-hid PATH] [--simulate-if-none] [--lang en|zh] [--verbose]\n"
        "               [--scale 100|125|150|200] [--new-instance] [FILE.dsps|FILE.dspa]\n"
        "               [--demo FILE.png|DIR] [--gallery DIR]\n"
        "       dsptune --help | --version\n"
        "  --simulate          work with the built-in simulated unit\n"
        "  --simulate-if-none  use the unit found at start (USB, or --virtual-hid PATH); only when\n"
        "                      there is none, work with the built-in simulated unit\n"
        "  --virtual-hid PATH  work with a unit served on the Unix socket PATH (also DSP_VIRTUAL_HID)\n"
        "  --lang en|zh        interface language (default: the system's; Chinese only for zh_CN)\n"
        "  --scale PERCENT     draw the window at 100, 125, 150 or 200 % (remembered; the system\n"
        "                      menu also sets it; QT_SCALE_FACTOR applies when neither is set)\n"
        "  --new-instance      start a copy of its own even when one runs (one copy per unit);\n"
        "                      otherwise the running copy's window comes forward and opens FILE\n"
        "  FILE                a program (.dsps) or all-slots (.dspa) file, opened as the open\n"
        "                      command does\n"
        "  --demo FILE.png     run a short scripted session, write a screenshot, print its path, exit\n"
        "  --demo DIR          the same session, writing the user guide's screenshots to DIR\n"
        "  --gallery DIR       write pictures of every control in both languages to DIR and exit\n"
        "  --verbose           log what every layer does on stderr (also QT_LOGGING_RULES)\n"
        "  --describe-controls FILE  once the window shows, write its visible controls (object\n"
        "                      name, class, tooltip, accessible name) to FILE as JSON\n"
        "Environment: DSP_TRACE=FILE writes every frame to and from the unit to FILE;\n"
        "  DSP_HID_OUTPUT=interrupt|set-report chooses how output reports reach a USB unit.\n");
}

ShellOptions ShellOptions::Parse(const QStringList& arguments) {
    ShellOptions o;
    // Takes the argument after an option and moves i past it. When the option is the last
    // argument, it sets the error "NAME needs a value" and yields nothing, which the callers turn
    // into an empty string. For example, with arguments ("dsptune", "--lang"), i is 1 and i + 1 ==
    // 2 is not below the size, so the error reads "--lang needs a value".
    const auto value = [&](int& i, const QString& name) -> std::optional<QString> {
        if (i + 1 >= arguments.size()) {
            o.error = name + QStringLiteral(" needs a value");
            return std::nullopt;
        }
        return arguments[++i];
    };
    // Parsing stops at the first error, so only the first problem is reported.
    for (int i = 1; i < arguments.size() && o.error.isEmpty(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--simulate")) {
            o.simulate = true;
        } else if (a == QLatin1String("--simulate-if-none")) {
            o.simulateIfNone = true;
        } else if (a == QLatin1String("--virtual-hid")) {
            // An empty value only happens together with an error, which ends the loop.
            o.virtualHid = value(i, a).value_or(QString());
        } else if (a == QLatin1String("--lang")) {
            const QString lang = value(i, a).value_or(QString());
            if (lang == QLatin1String("en")) {
                o.language = Language::English;
            } else if (lang == QLatin1String("zh")) {
                o.language = Language::Chinese;
            } else if (o.error.isEmpty()) {
                o.error = QStringLiteral("--lang takes en or zh");
            }
        } else if (a == QLatin1String("--demo")) {
            o.demoPicture = value(i, a).value_or(QString());
        } else if (a == QLatin1String("--gallery")) {
            o.galleryFolder = value(i, a).value_or(QString());
        } else if (a == QLatin1String("--verbose") || a == QLatin1String("-v")) {
            o.verbose = true;
        } else if (a == QLatin1String("--scale")) {
            const QString percent = value(i, a).value_or(QString());
            // Accepts "150" or "150%", and only the listed choices.
            if (const std::optional<int> parsed = DisplayScale::ParsePercent(percent)) {
                o.scalePercent = *parsed;
            } else if (o.error.isEmpty()) {
                o.error = QStringLiteral("--scale takes 100, 125, 150 or 200");
            }
        } else if (a == QLatin1String("--new-instance")) {
            o.newInstance = true;
        } else if (a == QLatin1String("--describe-controls")) {
            o.describeControls = value(i, a).value_or(QString());
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            o.help = true;
        } else if (a == QLatin1String("--")) {
            o.files << arguments.mid(i + 1);
            break;
        } else if (a.startsWith(QLatin1Char('-'))) {
            o.error = QStringLiteral("unknown option ") + a;
        } else {
            // Plain words are files, kept in the order given.
            o.files << a;
        }
    }
    // These combination checks run only when the loop found no error, so the first error still
    // wins.
    if (o.error.isEmpty() && o.simulate && !o.virtualHid.isEmpty()) {
        o.error = QStringLiteral("--simulate and --virtual-hid exclude each other");
    }
    if (o.error.isEmpty() && !o.virtualHid.isEmpty() && !HasVirtualHidBus()) {
        // The message is built from the data and size of kNoVirtualHidBus.
        o.error = QStringLiteral("--virtual-hid: ") +
                  QString::fromUtf8(kNoVirtualHidBus.data(), static_cast<qsizetype>(kNoVirtualHidBus.size()));
    }
    return o;
}
