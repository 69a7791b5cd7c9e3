/*
 * Tests how band settings move between the measurement code and an output channel of a
 * CKTV_OutRoute: writing a band list into one channel, reading it back from that channel and its
 * link-group partner, and the limits on which channels and how many bands take part. The fixture
 * resets the model's globals before and after each test, since the link groups and g_nOnline are
 * shared across the whole model.
 */
#include <gtest/gtest.h>

#include <vector>

#include "measure/ChannelBands.h"
#include "model/KTV_OutRoute.h"
#include "model/LinkGroupTable.h"

namespace {

using measure::BandSetting;

// Bands reach a channel through the record setters and its link group follows, as a panel edit does.
class ChannelBandsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetModelGlobals(); }
    void TearDown() override { ResetModelGlobals(); }

    CKTV_OutRoute route;
};

TEST_F(ChannelBandsTest, WrittenBandsReachTheLinkGroupAndTheRestGoFlat) {
    // Puts channel 1 in channel 0's group, so a write to channel 0 must reach channel 1 while
    // channel 2 stays out.
    LinkGroups().SetGroup(1, LinkGroups().GetGroup(0));
    // Bands the import must overwrite or flatten.
    for (int ch : {0, 1, 2}) {
        route.GetAt(ch).GetBand(20).SetGainCode(260);
        route.GetAt(ch).GetBand(3).SetKind(kKindHighShelf);
    }
    g_nOnline = 1;
    const std::vector<BandSetting> bands = {
        {kKindPeaking, 62, 150, 40, 0}, {kKindLowShelf, 100, 240, 15, 1}, {kKindPeaking, 5000, 215, 120, 0}};
    // Writes three bands into slots 0..2; every other usable slot, including band 20's gain and
    // band 3's shelf kind set above, must come back flat.
    measure::WriteBands(route.GetAt(0), bands, measure::UsableBands(0));
    for (int ch : {0, 1}) {
        SCOPED_TRACE(ch);
        const std::vector<BandSetting> now = measure::ReadBands(route.GetAt(ch), 31);
        for (std::size_t i = 0; i < bands.size(); ++i) {
            EXPECT_EQ(now[i], bands[i]) << i;
            // Each written band must have its changed flag set on both linked channels.
            EXPECT_EQ(route.GetAt(ch).GetBand(static_cast<int>(i)).GetChanged(), 1) << i;
        }
        for (std::size_t i = bands.size(); i < now.size(); ++i) {
            EXPECT_TRUE(now[i].IsFlat()) << i;
        }
    }
    // Not linked: untouched.
    EXPECT_EQ(route.GetAt(2).GetBand(20).GetGainCode(), 260);
    // Channel 2's band 0 was never written, so its changed flag stays 0.
    EXPECT_EQ(route.GetAt(2).GetBand(0).GetChanged(), 0);
}

TEST_F(ChannelBandsTest, ShortChannelsUseFifteenBandsAndGraphicChannelsAreRefused) {
    EXPECT_EQ(measure::UsableBands(5), 31);
    EXPECT_EQ(measure::UsableBands(6), 15);
    EXPECT_EQ(measure::UsableBands(7), 15);
    route.GetAt(6).GetBand(16).SetGainCode(150);
    // Channel 6 has 15 usable bands: slots 1..14 go flat, while slot 16 lies beyond them.
    measure::WriteBands(route.GetAt(6), std::vector<BandSetting>{{kKindPeaking, 1000, 230, 50, 0}}, 15);
    EXPECT_EQ(route.GetAt(6).GetBand(14).GetGainCode(), kGainCodeZero);
    EXPECT_EQ(route.GetAt(6).GetBand(16).GetGainCode(), 150);  // beyond the 15 bands: left alone

    // In the default EQ mode the check passes; after SetEQMode(1) it returns an error naming
    // graphic EQ mode.
    EXPECT_FALSE(measure::CheckParametric(route.GetAt(4), 4).has_value());
    route.GetAt(4).SetEQMode(1);
    const auto refused = measure::CheckParametric(route.GetAt(4), 4);
    ASSERT_TRUE(refused.has_value());
    EXPECT_NE(refused->en.find("graphic EQ mode"), std::string::npos);
}

TEST_F(ChannelBandsTest, ResponseWithoutBandsIsTheCrossoversAlone) {
    CKTV_OutData& out = route.GetAt(0);
    // The gain set on band 10 must not show: the result must equal the high-pass plus the low-pass
    // curve in dB at every grid point.
    out.GetHighPass().SetFrequency(80, true);
    out.GetBand(10).SetGainCode(260);
    const dsp::Response without = measure::ResponseWithoutBands(out, 31);
    const dsp::Response highPass = out.GetHighPass().GetResponse();
    const dsp::Response lowPass = out.GetLowPass().GetResponse();
    for (std::size_t i = 0; i < kGridPoints; ++i) {
        EXPECT_NEAR(without[i], highPass[i] + lowPass[i], 1e-9) << i;
    }
}

}  // namespace
