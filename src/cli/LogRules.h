#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/Log.h"

// Which categories and levels are switched on, written as Qt's logging rules are, so one
// QT_LOGGING_RULES serves the window and dsptool alike: rules separated by ';' or new lines, each
// "category[.level]=true|false", where the category may start or end with '*' and the level is
// debug, info or warning; later rules win. Everything is off until a rule switches it on.
class LogRules {
public:
    // Adds the rules of text; rules it cannot read are left out.
    void Add(std::string_view text);
    bool Enabled(std::string_view category, LogLevel level) const;

private:
    struct Rule {
        std::string pattern;
        bool anyLevel = true;
        LogLevel level = LogLevel::kDebug;
        bool enabled = false;
    };

    static bool Matches(std::string_view pattern, std::string_view category);

    std::vector<Rule> rules_;
};
