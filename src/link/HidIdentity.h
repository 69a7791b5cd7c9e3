#pragma once

#include <cstdint>

// The attributes a HID device reports about itself; a unit is found only when all three match.
struct HidIdentity {
    std::uint16_t vendor = 0;
    std::uint16_t product = 0;
    std::uint16_t version = 0;

    bool operator==(const HidIdentity&) const = default;
};

inline constexpr HidIdentity kUnitIdentity{0x0483, 0x5750, 0x0200};
