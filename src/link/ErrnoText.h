#pragma once

#include <string>

// The system's words for an error number followed by its symbolic name where it is a common one,
// e.g. "Permission denied (EACCES)". Safe from any thread.
std::string ErrnoText(int error);

// The symbolic name of a common error number ("EACCES"); empty for others.
std::string_view ErrnoName(int error);
