#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// The unit's HID reports, both directions: report id 0 followed by 312 data bytes. Every write and
// every read moves exactly this many bytes; platforms pad or count differently otherwise.
inline constexpr std::size_t kHidReportDataSize = 312;
inline constexpr std::size_t kHidReportSize = 1 + kHidReportDataSize;
inline constexpr std::uint8_t kHidReportId = 0;

using HidReport = std::array<std::uint8_t, kHidReportSize>;
using HidReportView = std::span<const std::uint8_t, kHidReportSize>;
using HidReportBuffer = std::span<std::uint8_t, kHidReportSize>;
