#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "link/HidIdentity.h"

// The socket format between the program and a unit served by another process. Both directions:
// one type byte, a 16-bit little-endian body length, the body.
namespace virtual_hid {

inline constexpr std::uint8_t kIdentity = 0x41;      // 'A', unit -> program on connect, 6 bytes
inline constexpr std::uint8_t kOutputReport = 0x4F;  // 'O', program -> unit, one output report
inline constexpr std::uint8_t kGetInput = 0x47;      // 'G', program -> unit, empty body
inline constexpr std::uint8_t kInputReport = 0x49;   // 'I', unit -> program, one input report

inline constexpr std::size_t kHeaderSize = 3;
inline constexpr std::size_t kIdentitySize = 6;
inline constexpr std::size_t kMaxBodySize = 0xFFFF;

struct Message {
    std::uint8_t type = 0;
    std::vector<std::uint8_t> body;
};

// Header and body as they go on the wire; the body must not exceed kMaxBodySize.
std::vector<std::uint8_t> Encode(std::uint8_t type, std::span<const std::uint8_t> body);

// The identity body: vendor, product, version, each little-endian.
std::vector<std::uint8_t> EncodeIdentity(const HidIdentity& identity);

// False unless the body has exactly the identity's size.
bool DecodeIdentity(std::span<const std::uint8_t> body, HidIdentity& identity);

}  // namespace virtual_hid
