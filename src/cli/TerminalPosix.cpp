/*
 * Answers whether stderr is a terminal with POSIX isatty on its descriptor.
 */
#include <unistd.h>

#include "cli/Terminal.h"

namespace terminal {

bool StderrIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

}  // namespace terminal
