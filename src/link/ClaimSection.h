#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "link/ClaimOwner.h"

// The device claims inside the settings file, which is ini text as the Qt settings class writes
// it and shared with the program's other settings. The claims live in group "KLT316.exe/USB": one
// value "0" per claimed interface path, the path percent-encoded and then escaped as that class
// escapes ini keys (so "/dev/hidraw3" is the key "USB\%252Fdev%252Fhidraw3" of section
// [KLT316.exe]). Beside each claim, group "KLT316.exe/Owners" keeps the process that made it
// (ClaimOwner), so a claim left by a copy that died can be recognised, and group
// "KLT316.exe/Returning" marks a claim on a unit that restarts and comes back under another path.
//
// Every line outside these two groups is kept as it was.
class ClaimSection {
public:
    static constexpr std::string_view kSection = "KLT316.exe";
    static constexpr std::string_view kClaimGroup = "USB";
    static constexpr std::string_view kOwnerGroup = "Owners";
    static constexpr std::string_view kReturnGroup = "Returning";
    static constexpr std::string_view kClaimValue = "0";

    // The whole settings file.
    explicit ClaimSection(std::string_view text);

    bool Contains(const std::string& path) const { return claims_.contains(path); }
    // The claiming process; pid 0 when the claim names none.
    ClaimOwner Owner(const std::string& path) const;
    std::vector<std::string> Paths() const;
    // Whether the unit claimed under path is away restarting and comes back under a new path.
    bool Returning(const std::string& path) const { return returning_.contains(path); }

    void Add(const std::string& path, const ClaimOwner& owner);
    void Remove(const std::string& path);
    void SetReturning(const std::string& path, bool returning);

    // The whole file again, this section rewritten.
    std::string Text() const;

    // Key spelling, exposed for tests: percent-encoding of the name, then the ini key escapes.
    static std::string EncodeKey(std::string_view name);
    static std::string DecodeKey(std::string_view key);

private:
    std::vector<std::string> before_;  // lines before the section
    std::vector<std::string> kept_;    // lines of the section that are not claims or owners
    std::vector<std::string> after_;   // lines after it
    bool hadSection_ = false;
    std::map<std::string, std::string> claims_;  // path -> value
    std::map<std::string, std::string> owners_;  // path -> ClaimOwner text
    std::set<std::string> returning_;
};
