#include "shell/ShellOptions.h"

#include <strings.h>
#include <cstring>

namespace {

bool IsRegistrationSwitch(const char* arg) {
    if (arg == nullptr || (arg[0] != '-' && arg[0] != '/')) {
        return false;
    }
    const char* name = arg + 1;
    return strcasecmp(name, "RegServer") == 0 || strcasecmp(name, "UnregServer") == 0;
}

}  // namespace

bool ShellOptions::HasRegistrationSwitch(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        if (IsRegistrationSwitch(argv[i])) {
            return true;
        }
    }
    return false;
}

QString ShellOptions::Usage() {
    return QStringLiteral(
        "Usage: dsptune [--simulate | --virtual-hid PATH] [--lang en|zh] [--demo FILE.png|DIR] [--gallery "
        "DIR]\n"
        "       dsptune --help | --version\n"
        "  --simulate          work with the built-in simulated unit\n"
        "  --virtual-hid PATH  work with a unit served on the Unix socket PATH (also DSP_VIRTUAL_HID)\n"
        "  --lang en|zh        interface language (default: the system's; Chinese only for zh_CN)\n"
        "  --demo FILE.png     run a short scripted session, write a screenshot, print its path, exit\n"
        "  --demo DIR          the same session, writing the user guide's screenshots to DIR\n"
        "  --gallery DIR       write pictures of every control in both languages to DIR and exit\n");
}

ShellOptions ShellOptions::Parse(const QStringList& arguments) {
    ShellOptions o;
    const auto value = [&](int& i, const QString& name) -> std::optional<QString> {
        if (i + 1 >= arguments.size()) {
            o.error = name + QStringLiteral(" needs a value");
            return std::nullopt;
        }
        return arguments[++i];
    };
    for (int i = 1; i < arguments.size() && o.error.isEmpty(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--simulate")) {
            o.simulate = true;
        } else if (a == QLatin1String("--virtual-hid")) {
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
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            o.help = true;
        } else if (a.startsWith(QLatin1Char('-'))) {
            o.error = QStringLiteral("unknown option ") + a;
        }
        // Other words are file names: the program opens none from its command line.
    }
    if (o.error.isEmpty() && o.simulate && !o.virtualHid.isEmpty()) {
        o.error = QStringLiteral("--simulate and --virtual-hid exclude each other");
    }
    return o;
}
