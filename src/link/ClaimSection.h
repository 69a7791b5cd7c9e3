#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

// The device claims inside the settings file, which is ini text as the Qt settings class writes
// it and shared with the program's other settings. The claims live in group "KLT316.exe/USB": one
// value "0" per claimed interface path, the path percent-encoded and then escaped as that class
// escapes ini keys (so "/dev/hidraw3" is the key "USB\%252Fdev%252Fhidraw3" of section
// [KLT316.exe]). Beside each claim, group "KLT316.exe/Owners" keeps the id of the process that
// made it, so a claim left by a copy that died can be recognised.
//
// Every line outside these two groups is kept as it was.
class ClaimSection {
public:
    static constexpr std::string_view kSection = "KLT316.exe";
    static constexpr std::string_view kClaimGroup = "USB";
    static constexpr std::string_view kOwnerGroup = "Owners";
    static constexpr std::string_view kClaimValue = "0";

    // The whole settings file.
    explicit ClaimSection(std::string_view text);

    bool Contains(const std::string& path) const { return m_claims.contains(path); }
    // The claiming process, 0 when the claim names none.
    long long Owner(const std::string& path) const;
    std::vector<std::string> Paths() const;

    void Add(const std::string& path, long long owner);
    void Remove(const std::string& path);

    // The whole file again, this section rewritten.
    std::string Text() const;

    // Key spelling, exposed for tests: percent-encoding of the name, then the ini key escapes.
    static std::string EncodeKey(std::string_view name);
    static std::string DecodeKey(std::string_view key);

private:
    std::vector<std::string> m_before;  // lines before the section
    std::vector<std::string> m_kept;    // lines of the section that are not claims or owners
    std::vector<std::string> m_after;   // lines after it
    bool m_hadSection = false;
    std::map<std::string, std::string> m_claims;  // path -> value
    std::map<std::string, long long> m_owners;
};
