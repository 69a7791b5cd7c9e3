#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

// One command for the unit: the complete command frame plus the bookkeeping the link uses while
// the packet waits in the send queue. A builder fills only the frame; the caller sets the rest.
class SendData {
public:
    SendData() = default;
    explicit SendData(std::vector<std::uint8_t> frame) : m_data(std::move(frame)) {}

    std::span<const std::uint8_t> Data() const { return m_data; }
    std::span<std::uint8_t> MutableData() { return m_data; }
    std::int32_t Length() const { return static_cast<std::int32_t>(m_data.size()); }
    // A builder asked for something that does not exist returns an empty packet: nothing is sent.
    bool Empty() const { return m_data.empty(); }

    // Frame header fields, for callers and tests that inspect a packet.
    std::uint8_t Class() const { return Byte(4); }
    std::uint8_t Slot() const { return Byte(6); }
    std::uint8_t BlockType() const { return Byte(7); }
    std::uint8_t Channel() const { return Byte(8); }
    std::uint8_t Item() const { return Byte(9); }
    std::uint8_t LinkFlag() const { return Byte(10); }
    std::uint16_t PayloadLength() const;
    std::span<const std::uint8_t> Payload() const;

    std::int32_t m_nRetryCount = 0;     // send attempts of the upgrade writer
    std::int32_t m_nProgressIndex = 0;  // place in a command sequence, 0 = none
    bool m_bEndsSequenceA = false;      // its reply ends the sequence (done message, lParam 0)
    bool m_bEndsSequenceB = false;      // its reply ends the sequence (done message, lParam 1)
    std::int32_t m_nPosition = 0;       // next frame byte to put into a report
    std::int32_t m_nStepCode = 0;       // firmware update step, 0 = ordinary command
    bool m_bEndsOnAnyReply = false;     // any valid reply ends the sequence
    bool m_bEndsPart = false;           // a transfer stopped early still sends up to this packet

private:
    std::uint8_t Byte(std::size_t i) const { return i < m_data.size() ? m_data[i] : 0; }

    std::vector<std::uint8_t> m_data;
};
