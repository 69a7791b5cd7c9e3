/*
 * Tests reading, importing, exporting and writing filter text in the two layouts FilterTextFormat
 * names Apo and Rew. ParseFilterText turns text into filters, an optional preamp and a count of
 * skipped lines, or into an error that names the line; PlanImport places parsed filters on channel
 * bands and refuses too many filters or filters no band comes close to; ExportBands and
 * WriteFilterText go the other way. The round-trip test ties the chain together: bands exported,
 * written, parsed and planned must come back drawn the same. Parsed turns a parse error into a
 * test failure and returns an empty FilterText.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "dsp/FilterDesign.h"
#include "measure/FilterImport.h"
#include "measure/FilterText.h"
#include "measure/StandardFilter.h"

namespace {

using measure::BandSetting;
using measure::FilterText;
using measure::FilterTextFormat;
using measure::MeasureError;
using measure::TextFilter;
using measure::TextFilterType;

FilterText Parsed(const std::string& text) {
    auto result = measure::ParseFilterText(text);
    // A parse error becomes a non-fatal failure with the English message, and an empty FilterText
    // is returned so the test keeps running.
    if (const auto* error = std::get_if<MeasureError>(&result)) {
        ADD_FAILURE() << error->en;
        return {};
    }
    return std::get<FilterText>(result);
}

// Field order is kind, frequency, gain code, bandwidth code, slope; a peaking band always gets
// slope 0.
BandSetting Peaking(int hz, int gainCode, int bandwidthCode) {
    return {kKindPeaking, hz, gainCode, bandwidthCode, 0};
}
// Shelves get the default bandwidth code, since only their slope is chosen here.
BandSetting Shelf(int kind, int hz, int gainCode, int slope) {
    return {kind, hz, gainCode, kDefaultBandwidthCode, slope};
}

// Bands by what draws them: kind, the frequency the model designs at, gain and bandwidth codes, slope.
struct Drawn {
    int kind;
    // Grid point a peaking band is designed at, or -1 for shelves, so two peaking frequencies that
    // snap to one point compare equal.
    int designIndex;
    // Whole-hertz frequency, kept only for shelves; 0 for peaking bands, whose exact frequency is
    // replaced by designIndex.
    int frequency;
    int gainCode;
    // Bandwidth code counts only for peaking bands and slope only for shelves; the other one is
    // set to 0.
    int bandwidthCode;
    int slope;
    friend bool operator==(const Drawn&, const Drawn&) = default;
};
// Converts bands to Drawn values so comparisons ignore the fields that do not change how a band is
// drawn.
std::vector<Drawn> DrawnBands(const std::vector<BandSetting>& bands) {
    std::vector<Drawn> out;
    for (const BandSetting& b : bands) {
        const bool peaking = b.kind == kKindPeaking;
        out.push_back({b.kind, peaking ? dsp::NearestGridPoint(b.frequency) : -1, peaking ? 0 : b.frequency,
                       b.gainCode, peaking ? b.bandwidthCode : 0, peaking ? 0 : b.slope});
    }
    return out;
}

// One expected parsed filter; in the cases below a shelf given by slope has q 0 and one given by Q
// has slopeDb 0.
struct Expected {
    TextFilterType type;
    double fc;
    double gain;
    double q;
    double slopeDb;
};

TEST(FilterTextTest, ReadsBothFormatsWithTabsCommasAndSkippedRows) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<Expected> expected;
        std::optional<double> preamp;
        int skipped;
    };
    // The first case reads a comment, a preamp and all three types; in the second only the 63 Hz
    // filter is kept and skippedLines is 3, one for each of the None, OFF and 0 dB filter lines;
    // the third mixes tabs, decimal commas, CRLF and kHz, and a bandwidth of 1 octave becomes Q =
    // sqrt(2^1)/(2^1 - 1) = sqrt(2); the fourth gives a shelf without Q the value 1/sqrt(2) and
    // reads a slope written as "6 dB".
    const std::vector<Case> cases = {
        {"apo",
         "# made by hand\nPreamp: -6 dB\nFilter 1: ON PK Fc 100 Hz Gain -3.5 dB Q 2.5\n"
         "Filter 2: ON LSC Fc 80 Hz Gain 4 dB Q 0.7\nFilter 3: ON HSC 12dB Fc 8000 Hz Gain -2 dB\n",
         {{TextFilterType::Peaking, 100, -3.5, 2.5, 0},
          {TextFilterType::LowShelf, 80, 4, 0.7, 0},
          {TextFilterType::HighShelf, 8000, -2, 0, 12}},
         -6.0,
         0},
        {"rew export",
         "Filter Settings file\n\nRoom EQ V5.20\nDated: 1 Jan 2024\n\nNotes:car\n\nEqualiser: Generic\n\n"
         "Filter  1: ON  PK       Fc   63.0 Hz  Gain  -5.0 dB  Q  4.00\n"
         "Filter  2: ON  None\nFilter  3: OFF PK       Fc   500 Hz  Gain  3.0 dB  Q  1.00\n"
         "Filter  4: ON  PK       Fc   1000 Hz  Gain  0.0 dB  Q  1.00\n",
         {{TextFilterType::Peaking, 63, -5, 4, 0}},
         std::nullopt,
         3},
        {"tabs, decimal comma, CRLF, kHz",
         "Filter 1:\tON\tPK\tFc\t1,5\tkHz\tGain\t-2,5\tdB\tQ\t1,41\r\nFilter 2: ON PK Fc 200 Hz Gain +3 dB "
         "BW Oct 1\r\n",
         {{TextFilterType::Peaking, 1500, -2.5, 1.41, 0},
          {TextFilterType::Peaking, 200, 3, std::sqrt(2.0), 0}},
         std::nullopt,
         0},
        {"shelves without Q or with a spaced slope",
         "Filter: ON LS Fc 100 Hz Gain 3 dB\nFilter: ON LSC 6 dB Fc 120 Hz Gain 2 dB\n",
         {{TextFilterType::LowShelf, 100, 3, 1.0 / std::sqrt(2.0), 0},
          {TextFilterType::LowShelf, 120, 2, 0, 6}},
         std::nullopt,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FilterText text = Parsed(c.text);
        ASSERT_EQ(text.filters.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(text.filters[i].type, c.expected[i].type) << i;
            EXPECT_DOUBLE_EQ(text.filters[i].fc, c.expected[i].fc) << i;
            EXPECT_DOUBLE_EQ(text.filters[i].gain, c.expected[i].gain) << i;
            // Q is compared with a tolerance because some values, such as sqrt(2) from a
            // bandwidth, are computed rather than read.
            EXPECT_NEAR(text.filters[i].q, c.expected[i].q, 1e-9) << i;
            EXPECT_DOUBLE_EQ(text.filters[i].slopeDb, c.expected[i].slopeDb) << i;
        }
        // preampDb is optional: only the first case has a Preamp line, the others must give no
        // value.
        EXPECT_EQ(text.preampDb, c.preamp);
        EXPECT_EQ(text.skippedLines, c.skipped);
    }
}

TEST(FilterTextTest, RefusesBadFilesNamingTheLine) {
    struct Case {
        std::string text;
        int line;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"Filter 1: ON PK Fc 100 Hz Gain -3 dB Q 2\nFilter 2: ON LP Fc 80 Hz\n", 2, "cannot be represented"},
        {"Filter 1: ON PK Fc 100 Hz Gain -25 dB Q 2\n", 1, "outside -20..+20 dB"},
        {"Filter 1: ON PK Fc 100 Hz Gain 20.5 dB Q 2\n", 1, "outside -20..+20 dB"},
        {"Preamp: -3 dB\n\nhello world\n", 3, "not filter text"},
        {"Filter 1: ON PK Fc 100 Hz Gain -3 dB Q 2\nConvolution: room.wav\n", 2, "not filter text"},
        {"Filter 1: ON PK Fc 30000 Hz Gain -3 dB Q 2\n", 1, "20..20000 Hz"},
        {"# no Q\nFilter 1: ON PK Fc 100 Hz Gain -3 dB\n", 2, "no Q"},
        {"Filter 1: ON PK Fc 100 Hz Gain -3 dB Q 0\n", 1, "Q must be above 0"},
        {"Filter 1: ON PK Fc 1,0,0 Hz Gain -3 dB Q 1\n", 1, "not filter text"},
        {"Filter 1: ON PK Fc 100 Hz Gain -3 dB Q 2 extra\n", 1, "not filter text"},
        {"* REW measurement\n20 80.5\n", 1, "not filter text"},
        {"", 0, "no filter lines"},
        {std::string("Filter 1: ON PK Fc 100 Hz\0 Gain", 31), 1, "binary"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto result = measure::ParseFilterText(c.text);
        const auto* error = std::get_if<MeasureError>(&result);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->line, c.line);
        EXPECT_NE(error->en.find(c.says), std::string::npos) << error->en;
        // Every error also carries a non-empty zh message alongside en.
        EXPECT_FALSE(error->zh.empty());
        if (c.line > 0) {
            EXPECT_TRUE(error->en.starts_with("line " + std::to_string(c.line) + ": ")) << error->en;
        }
    }
}

TEST(FilterTextTest, ImportRefusesMoreFiltersThanBandsAndFiltersNoBandComesCloseTo) {
    // Builds sixteen Q 2 peaking filters at 100, 200 .. 1600 Hz, one more than a 15-band channel
    // holds.
    std::string sixteen;
    for (int i = 1; i <= 16; ++i) {
        sixteen +=
            "Filter " + std::to_string(i) + ": ON PK Fc " + std::to_string(100 * i) + " Hz Gain -3 dB Q 2\n";
    }
    const FilterText many = Parsed(sixteen);
    auto refused = measure::PlanImport(many, 15);
    ASSERT_TRUE(std::holds_alternative<MeasureError>(refused));
    EXPECT_NE(std::get<MeasureError>(refused).en.find("16 filters, but the channel has 15 bands"),
              std::string::npos);
    // The same sixteen filters fit in 31 bands.
    EXPECT_TRUE(std::holds_alternative<measure::ImportPlan>(measure::PlanImport(many, 31)));

    // Far narrower than the unit's narrowest band.
    const FilterText narrow =
        Parsed("Filter 1: ON PK Fc 100 Hz Gain -3 dB Q 2\nFilter 2: ON PK Fc 1000 Hz Gain -12 dB Q 40\n");
    auto tooNarrow = measure::PlanImport(narrow, 31);
    ASSERT_TRUE(std::holds_alternative<MeasureError>(tooNarrow));
    EXPECT_EQ(std::get<MeasureError>(tooNarrow).line, 2);
    EXPECT_NE(std::get<MeasureError>(tooNarrow).en.find("more than 1.5 dB"), std::string::npos);
}

// Filters of ordinary tunings land within 1.5 dB of their own curves between 25 Hz and 16 kHz, and
// fill the bands in rising frequency.
TEST(FilterTextTest, ImportedFiltersStayCloseToTheirOwnCurves) {
    // Peaking filters from Q 0.25 to 8 and from 31.5 Hz to 17.5 kHz, plus shelves given by Q and
    // by slope, listed out of frequency order so the plan must sort them.
    const FilterText text = Parsed(
        "Filter 1: ON PK Fc 8000 Hz Gain 4.5 dB Q 3\n"
        "Filter 2: ON PK Fc 31.5 Hz Gain -12 dB Q 5\n"
        "Filter 3: ON PK Fc 250 Hz Gain -20 dB Q 0.5\n"
        "Filter 4: ON PK Fc 1234 Hz Gain 6.3 dB Q 8\n"
        "Filter 5: ON PK Fc 17500 Hz Gain -6 dB Q 1.2\n"
        "Filter 6: ON PK Fc 500 Hz Gain 2 dB Q 0.25\n"
        "Filter 7: ON LSC Fc 90 Hz Gain 6 dB Q 0.707\n"
        "Filter 8: ON HSC Fc 6000 Hz Gain -4 dB Q 0.5\n"
        "Filter 9: ON LSC 6dB Fc 300 Hz Gain -3 dB\n"
        "Filter 10: ON HSC 12dB Fc 3000 Hz Gain 3 dB\n"
        "Filter 11: ON LSC Fc 60 Hz Gain 10 dB Q 0.9\n");
    auto planned = measure::PlanImport(text, 31);
    ASSERT_TRUE(std::holds_alternative<measure::ImportPlan>(planned)) << std::get<MeasureError>(planned).en;
    const measure::ImportPlan& plan = std::get<measure::ImportPlan>(planned);
    ASSERT_EQ(plan.filters.size(), text.filters.size());
    // previous starts at 0 Hz, so the first filter always passes the order check.
    double previous = 0.0;
    for (const measure::ImportedFilter& f : plan.filters) {
        SCOPED_TRACE(f.filter.text);
        EXPECT_LE(f.match.distance.max, 1.5);
        EXPECT_GE(f.filter.fc, previous);
        previous = f.filter.fc;
        // f.band is the slot the filter was placed in; the plan's band list must hold exactly the
        // matched band there.
        EXPECT_EQ(plan.bands[static_cast<std::size_t>(f.band)], f.match.band);
        const BandSetting& b = f.match.band;
        EXPECT_GE(b.bandwidthCode, kBandwidthCodeMin);
        EXPECT_LE(b.bandwidthCode, kBandwidthCodeMax);
        // A filter that is imported is never stored at the zero gain code.
        EXPECT_NE(b.gainCode, kGainCodeZero);
        // Each text filter type maps to the band kind of the same name.
        EXPECT_EQ(b.kind, f.filter.type == TextFilterType::Peaking    ? kKindPeaking
                          : f.filter.type == TextFilterType::LowShelf ? kKindLowShelf
                                                                      : kKindHighShelf);
    }
}

// Export writes the Q whose standard curve is the band's model curve, and importing what was
// exported gives the same bands, in both formats.
TEST(FilterTextTest, ExportThenImportGivesTheSameBands) {
    // Bands spread over the frequency range, with peaking bands at 5000 and 5040 Hz that the model
    // draws at one grid point, and low and high shelves at slopes 0 and 1.
    const std::vector<BandSetting> bands = {
        Peaking(40, 170, 15),
        Peaking(63, 260, 120),
        Peaking(102, 150, 40),
        Peaking(1000, 80, 295),
        Peaking(5000, 230, 4),
        Peaking(5040, 212, 33),
        Peaking(16000, 100, 77),
        Peaking(20000, 190, 200),
        Shelf(kKindLowShelf, 100, 260, 1),
        Shelf(kKindLowShelf, 45, 150, 0),
        Shelf(kKindHighShelf, 4000, 175, 0),
        Shelf(kKindHighShelf, 10000, 230, 1),
    };
    const std::vector<TextFilter> exported = measure::ExportBands(bands);
    ASSERT_EQ(exported.size(), bands.size());
    for (const TextFilter& f : exported) {
        // Each exported filter must match a band whose curve lies within 0.01 dB of the filter's
        // standard curve.
        const auto match = measure::MatchFilter(f);
        EXPECT_LT(match.distance.max, 0.01) << f.fc;
    }
    for (FilterTextFormat format : {FilterTextFormat::Apo, FilterTextFormat::Rew}) {
        // Each layout is written with a -3 dB preamp and "channel 1" as its note, then read back
        // through the parser and the planner.
        const std::string written = measure::WriteFilterText(exported, format, -3.0, "channel 1");
        SCOPED_TRACE(written);
        const FilterText read = Parsed(written);
        auto planned = measure::PlanImport(read, 31);
        ASSERT_TRUE(std::holds_alternative<measure::ImportPlan>(planned));
        std::vector<BandSetting> sorted = bands;
        // Import fills bands in rising frequency, so the expected bands are sorted by design
        // frequency; stable_sort keeps the given order where two design at one frequency, as 5000
        // and 5040 Hz do.
        std::stable_sort(sorted.begin(), sorted.end(), [](const BandSetting& a, const BandSetting& b) {
            return dsp::DesignFilter(a.Params()).designFrequency <
                   dsp::DesignFilter(b.Params()).designFrequency;
        });
        EXPECT_EQ(DrawnBands(std::get<measure::ImportPlan>(planned).bands), DrawnBands(sorted));
        // Shelves come back at their own whole-hertz frequency; peaking bands at the frequency the
        // model designs them at (5040 Hz is drawn at 5000 Hz and comes back as 5000 Hz).
        for (const BandSetting& b : std::get<measure::ImportPlan>(planned).bands) {
            EXPECT_NE(b.frequency, 5040);
        }
    }
}

TEST(FilterTextTest, WritesTheFormatsLineByLine) {
    // Gain code 165 is written as -3.5 dB, as the expected text below shows.
    const std::vector<TextFilter> filters =
        measure::ExportBands(std::vector<BandSetting>{Peaking(1000, 165, 95)});
    ASSERT_EQ(filters.size(), 1u);
    const std::string q = std::to_string(filters[0].q).substr(0, 6);
    const std::string apo = measure::WriteFilterText(filters, FilterTextFormat::Apo, -1.5, "out1");
    // The comparison stops at "Q ", leaving out the Q digits; the note becomes a "# out1" line and
    // the preamp its own line.
    EXPECT_EQ(apo.substr(0, apo.find("Q ")),
              "# out1\nPreamp: -1.5 dB\nFilter 1: ON PK Fc 1000 Hz Gain -3.5 dB ");
    const std::string rew = measure::WriteFilterText(filters, FilterTextFormat::Rew, -1.5, "out1");
    EXPECT_TRUE(
        rew.starts_with("Filter Settings file\n\nNotes: out1\n\nEqualiser: Generic\n\nFilter  1: ON  PK  "))
        << rew;
    // The REW layout carries no preamp line, even though -1.5 dB was passed.
    EXPECT_EQ(rew.find("Preamp"), std::string::npos);
}

}  // namespace
