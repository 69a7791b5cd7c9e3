// Cutting a packet's frame into 313-byte output reports.
#include <gtest/gtest.h>

#include <numeric>

#include "link/LinkWorkerSupport.h"
#include "link/SendDataReport.h"

using namespace link_test;

namespace {

SendData PacketOf(std::size_t length) {
    Bytes frame(length);
    std::iota(frame.begin(), frame.end(), std::uint8_t{1});
    return SendData(std::move(frame));
}

TEST(SendDataReport, FramesAreCutIntoWholeReports) {
    const struct {
        std::size_t length;
        std::size_t reports;
    } cases[] = {{24, 1}, {312, 1}, {313, 2}, {0, 0}, {625, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        SendData packet = PacketOf(c.length);
        Bytes joined;
        std::size_t reports = 0;
        HidReport report;
        report.fill(0x55);
        while (NextReport(packet, report)) {
            ++reports;
            EXPECT_EQ(report[0], 0) << "report id";
            const std::size_t carried = std::min(kHidReportDataSize, c.length - joined.size());
            joined.insert(joined.end(), report.begin() + 1, report.begin() + 1 + carried);
            // Behind the frame's last byte the report is zero, never left over from before.
            EXPECT_TRUE(
                std::all_of(report.begin() + 1 + carried, report.end(), [](auto b) { return b == 0; }));
        }
        EXPECT_EQ(reports, c.reports);
        EXPECT_EQ(joined, Bytes(packet.Data().begin(), packet.Data().end()));
        EXPECT_TRUE(FullySent(packet));

        // Once cut, nothing more: the report is left as it was.
        HidReport untouched;
        untouched.fill(0x77);
        EXPECT_FALSE(NextReport(packet, untouched));
        EXPECT_EQ(untouched[5], 0x77);

        // Rewound, the packet goes out again from its first byte.
        Rewind(packet);
        if (c.length > 0) {
            ASSERT_TRUE(NextReport(packet, report));
            EXPECT_EQ(report[1], 1);
        }
    }
}

}  // namespace
