/*
 * Fail prints a "dsptool:" error and returns its code, and Note respects --quiet.
 */
#include "cli/CliCommand.h"

int CliIo::Fail(ExitCode code, std::string_view message) const {
    err << "dsptool: " << message << '\n';
    return code;
}

void CliIo::Note(std::string_view message) const {
    if (!options.quiet) {
        err << message << '\n';
    }
}
