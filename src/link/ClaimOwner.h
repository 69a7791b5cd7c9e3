#pragma once

#include <string>
#include <string_view>

// Who made a claim on a unit: the process, the program it ran, when it started and in which boot
// of the system. A claim holds only while that very process still runs: its id alone is not
// enough, since ids are reused, and a boot ends every claim made before it.
struct ClaimOwner {
    long long pid = 0;      // 0: the claim names no owner (written by an older copy)
    std::string started{};  // empty where unknown
    std::string boot{};     // empty where unknown
    std::string program{};  // empty where unknown

    // This process, now.
    static ClaimOwner Current();

    // The stored form: "PID STARTED BOOT PROGRAM", "-" for an unknown field and unknown fields at
    // the end left out, the program last since its name may hold spaces. So an older copy's bare
    // "PID" reads as it was meant.
    std::string Text() const;
    static ClaimOwner Parse(std::string_view text);

    // Whether the process that made the claim still runs. A claim that names no owner holds.
    bool StillHolds() const;

    // "dsptune (PID 1234)", for the user who cannot have the unit.
    std::string Describe() const;
};
