/*
 * Parses logging-rule text into an ordered list of rules and answers whether a category at a level
 * is switched on. Add splits the text at ';' or newline and trims each entry. It drops entries
 * with no '=' or with a value other than true or false, and strips a trailing level suffix.
 * Enabled walks every rule in order, so the last matching rule decides, and Matches handles the
 * '*' wildcards.
 */
#include "cli/LogRules.h"

namespace {

struct LevelName {
    std::string_view suffix;
    LogLevel level;
};

// A suffix is stripped only when text comes before it, so a pattern of just ".debug" stays whole
// and applies at every level.
constexpr LevelName kLevels[] = {
    {".debug", LogLevel::kDebug},
    {".info", LogLevel::kInfo},
    {".warning", LogLevel::kWarning},
};

// Strips spaces, tabs and carriage returns at both ends; text that is all blanks becomes empty.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

}  // namespace

void LogRules::Add(std::string_view text) {
    while (!text.empty()) {
        const auto end = text.find_first_of(";\n");
        const std::string_view entry = Trim(text.substr(0, end));
        // Past the last separator the rest is emptied, which ends the loop; "a=true;b=false"
        // yields two entries.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const auto equals = entry.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        const std::string_view value = Trim(entry.substr(equals + 1));
        if (value != "true" && value != "false") {
            continue;
        }
        Rule rule;
        rule.enabled = value == "true";
        std::string_view pattern = Trim(entry.substr(0, equals));
        for (const LevelName& level : kLevels) {
            if (pattern.size() > level.suffix.size() && pattern.ends_with(level.suffix)) {
                pattern.remove_suffix(level.suffix.size());
                rule.anyLevel = false;
                rule.level = level.level;
                break;
            }
        }
        rule.pattern = std::string(pattern);
        rules_.push_back(std::move(rule));
    }
}

bool LogRules::Matches(std::string_view pattern, std::string_view category) {
    const bool leading = pattern.starts_with('*');
    // A lone "*" counts only as leading, so it becomes empty, and ends_with("") then matches every
    // category.
    const bool trailing = pattern.size() > 1 && pattern.ends_with('*');
    if (leading) {
        pattern.remove_prefix(1);
    }
    if (trailing) {
        pattern.remove_suffix(1);
    }
    // "*net*" matches any category containing "net", and "dsp.*" matches those starting with
    // "dsp.".
    if (leading && trailing) {
        return category.find(pattern) != std::string_view::npos;
    }
    if (leading) {
        return category.ends_with(pattern);
    }
    if (trailing) {
        return category.starts_with(pattern);
    }
    return category == pattern;
}

bool LogRules::Enabled(std::string_view category, LogLevel level) const {
    // The result is off when no rule matches; each matching rule overwrites it, so later rules
    // win.
    bool enabled = false;
    for (const Rule& rule : rules_) {
        if ((rule.anyLevel || rule.level == level) && Matches(rule.pattern, category)) {
            enabled = rule.enabled;
        }
    }
    return enabled;
}
