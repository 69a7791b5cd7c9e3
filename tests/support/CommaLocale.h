#pragma once

#include <clocale>
#include <string>

// A locale of this machine that writes and reads numbers with a decimal comma, or an empty text
// when there is none. scripts/install-deps generates de_DE.UTF-8 (Windows has German built in); a test that
// needs the locale fails when it is missing rather than passing without it.
inline std::string CommaDecimalLocale() {
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    std::string found;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8", "ru_RU.UTF-8",
                             "German_Germany.1252", "de-DE"}) {
        if (std::setlocale(LC_NUMERIC, name) != nullptr &&
            std::localeconv()->decimal_point == std::string(",")) {
            found = name;
            break;
        }
    }
    std::setlocale(LC_NUMERIC, before.c_str());
    return found;
}

inline constexpr const char* kNoCommaLocale =
    "no comma-decimal locale on this machine: scripts/install-deps generates de_DE.UTF-8";

// Puts the C library's whole locale to `name` for its lifetime, as QApplication does with the
// user's locale at start-up.
class ScopedCLocale {
public:
    explicit ScopedCLocale(const std::string& name) : before_(std::setlocale(LC_ALL, nullptr)) {
        ok_ = !name.empty() && std::setlocale(LC_ALL, name.c_str()) != nullptr;
    }
    ~ScopedCLocale() { std::setlocale(LC_ALL, before_.c_str()); }
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;
    bool Ok() const { return ok_; }

private:
    std::string before_;
    bool ok_ = false;
};
