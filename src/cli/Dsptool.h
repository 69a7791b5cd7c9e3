#pragma once

#include <ostream>

// The whole command line tool; main() only forwards. Returns the exit status.
int RunDsptool(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
