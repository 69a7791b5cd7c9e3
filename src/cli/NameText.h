#pragma once

#include <string>
#include <string_view>

// A name as dsptool prints it in its text output: control characters, which would break the line
// or move the terminal's cursor, are written as escapes (\t, \n, \r, \xHH, \u0080..\u009F), and a
// backslash or double quote, which would make the escapes or the quotes around it ambiguous, gets
// a backslash. Everything else, Chinese included, stays as it is.
std::string EscapedName(std::string_view utf8);
