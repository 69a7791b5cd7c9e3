/*
 * Reads a frame's payload: the length word sits little-endian in bytes 12 and 13, and the payload
 * starts at byte 14.
 */
#include "model/SendData.h"

namespace {
constexpr std::size_t kHeaderSize = 14;
constexpr std::size_t kTrailerSize = 2;
}  // namespace

std::uint16_t SendData::PayloadLength() const {
    return static_cast<std::uint16_t>(Byte(12) | (Byte(13) << 8));
}

std::span<const std::uint8_t> SendData::Payload() const {
    if (m_data.size() < kHeaderSize + kTrailerSize) {
        return {};
    }
    const std::size_t available = m_data.size() - kHeaderSize - kTrailerSize;
    // A length word larger than the frame can hold is clamped, so a 20-byte frame gives at most 4
    // payload bytes.
    const std::size_t length = PayloadLength() < available ? PayloadLength() : available;
    return std::span<const std::uint8_t>(m_data).subspan(kHeaderSize, length);
}
