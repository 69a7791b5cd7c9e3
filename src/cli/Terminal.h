#pragma once

// Questions about the console; one implementation per platform.
namespace terminal {

// Whether the standard error stream goes to a terminal (so a progress bar may redraw itself).
bool StderrIsTerminal();

}  // namespace terminal
