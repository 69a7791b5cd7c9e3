#pragma once

#include <string>

// UTF-8 of a wide text as hidapi hands them out (UTF-32 where wchar_t has 32 bits, UTF-16
// otherwise). A null pointer gives an empty text; a broken code unit becomes U+FFFD.
std::string Utf8FromWide(const wchar_t* text);
