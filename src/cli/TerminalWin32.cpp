/*
 * Answers whether stderr is a terminal with the C runtime's _isatty.
 */
#include <io.h>

#include <cstdio>

#include "cli/Terminal.h"

namespace terminal {

bool StderrIsTerminal() {
    return ::_isatty(::_fileno(stderr)) != 0;
}

}  // namespace terminal
