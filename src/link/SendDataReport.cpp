/*
 * Cuts a packet's frame into HID output reports. The packet's m_nPosition is the cursor:
 * NextReport advances it, Rewind resets it and FullySent compares it with the length.
 */
#include "link/SendDataReport.h"

#include <algorithm>

bool NextReport(SendData& packet, HidReportBuffer report) {
    const std::span<const std::uint8_t> data = packet.Data();
    if (packet.m_nPosition < 0 || packet.m_nPosition >= packet.Length()) {
        return false;
    }
    std::ranges::fill(report, std::uint8_t{0});
    report[0] = kHidReportId;
    const auto from = static_cast<std::size_t>(packet.m_nPosition);
    // A 700-byte frame goes out as 312, 312 and 76 bytes, and a fourth call returns false.
    const std::size_t count = std::min(kHidReportDataSize, data.size() - from);
    std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(from), count, report.begin() + 1);
    packet.m_nPosition += static_cast<std::int32_t>(count);
    return true;
}

void Rewind(SendData& packet) {
    packet.m_nPosition = 0;
}

bool FullySent(const SendData& packet) {
    return packet.m_nPosition >= packet.Length();
}
