// The trace file: what LinkTrace writes, ReadTrace gives back; what is not a trace line is refused
// with its line number.
#include <gtest/gtest.h>

#include <sstream>

#include "link/LinkTrace.h"
#include "link/TraceReader.h"
#include "link/VirtualClock.h"

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

TEST(LinkTrace, WhatIsWrittenIsReadBack) {
    VirtualClock clock;
    std::ostringstream text;
    LinkTrace trace(text, clock);
    clock.Advance(1500us);
    trace.Note("opened /dev/hidraw3;\nsecond line");
    clock.Advance(20ms);
    trace.Frame(TraceKind::kOut, LinkTrace::kNoStep, Bytes{0xA2, 0xA2, 0xA2, 0xA3, 0x0F});
    trace.Frame(TraceKind::kIn, 0xE3, Bytes{0x00, 0xFF});
    trace.Frame(TraceKind::kBad, 0xB0, Bytes{});

    std::istringstream in(text.str());
    std::string error;
    const auto records = ReadTrace(in, &error);
    ASSERT_TRUE(records) << error << '\n' << text.str();
    ASSERT_EQ(records->size(), 4u);
    EXPECT_EQ((*records)[0].kind, TraceKind::kNote);
    EXPECT_EQ((*records)[0].text, "opened /dev/hidraw3; second line");
    EXPECT_DOUBLE_EQ((*records)[0].seconds, 0.0015);
    EXPECT_EQ((*records)[1].kind, TraceKind::kOut);
    EXPECT_EQ((*records)[1].bytes, (Bytes{0xA2, 0xA2, 0xA2, 0xA3, 0x0F}));
    EXPECT_EQ((*records)[1].step, LinkTrace::kNoStep);
    EXPECT_DOUBLE_EQ((*records)[1].seconds, 0.0215);
    EXPECT_EQ((*records)[2].step, 0xE3);
    EXPECT_EQ((*records)[2].bytes, (Bytes{0x00, 0xFF}));
    EXPECT_EQ((*records)[3].kind, TraceKind::kBad);
    EXPECT_TRUE((*records)[3].bytes.empty());
    EXPECT_NE(text.str().find("0.021500 out - a2a2a2a30f\n"), std::string::npos) << text.str();
}

TEST(LinkTrace, LinesThatAreNotTraceLinesAreRefusedByNumber) {
    const struct {
        std::string line;
    } refused[] = {
        {"0.1 out - a2a"},      // half a byte
        {"0.1 out - a2zz"},     // not hex
        {"x out - a2"},         // no time
        {"0.1 sideways - a2"},  // no such kind
        {"0.1 out b - a2"},     // a step of one digit
        {"0.1 out 1ff a2"},     // a step of three
        {"0.1,5 in - a2"},      // a decimal comma
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.line);
        std::istringstream in("# dsp-trace 1\r\n\n0.0 note - fine\r\n" + r.line + "\n");
        std::string error;
        EXPECT_FALSE(ReadTrace(in, &error));
        EXPECT_EQ(error, "line 4 is not a trace line: " + r.line);
    }
}

}  // namespace
