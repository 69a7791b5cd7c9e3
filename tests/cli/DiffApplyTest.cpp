#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "model/DataDefine.h"
#include "model/DeviceImage.h"
#include "model/ZT350Doc.h"
#include "support/DsptoolRun.h"
#include "support/TestEnvironment.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

// Every output parameter moved away from its default, differently per channel, so that a value
// printed or read in the wrong unit or under the wrong key shows.
void Shape(CKTV_Data& data) {
    for (int c = 0; c < 8; ++c) {
        CKTV_OutData& out = data.GetOutput(c);
        out.SetName("Ch" + std::to_string(c));
        out.SetOn(static_cast<std::uint8_t>(c % 2));
        out.SetPhase(static_cast<std::uint8_t>(c % 3 == 0));
        out.SetGain(static_cast<std::int16_t>(60 - 7 * c));
        out.SetDelay(static_cast<std::int16_t>(37 * c + 1));
        out.SetEQMode(static_cast<std::uint8_t>(c == 5));
        out.GetHighPass().SetFrequency(40 + 10 * c, true);
        out.GetHighPass().SetFamily(c % 3, true);
        out.GetHighPass().SetSlope(c % 8, true);
        out.GetLowPass().SetFrequency(18000 - 1000 * c, true);
        out.GetLowPass().SetSlope((c + 3) % 8, true);
        out.SetLimitThreshold(static_cast<std::int16_t>(100 + 33 * c));
        out.SetLimitAttack(static_cast<std::uint8_t>(c * 13 % 107));
        out.SetLimitRelease(static_cast<std::uint8_t>(c % 6));
        CKTV_OutData::MixLevels mix{};
        for (std::size_t i = 0; i < mix.size(); ++i) {
            mix[i] = static_cast<std::uint8_t>((i * 17 + static_cast<std::size_t>(c) * 5) % 101);
        }
        out.SetMixA(mix);
        for (int b = 0; b < 31; b += 2) {
            CFilter& band = out.GetBand(b);
            band.SetFrequency(20 + (b * 997 + c * 31) % 19980, true);
            band.SetGainCode((b * 37 + c * 11) % 401);
            band.SetBandwidthCode(4 + (b * 29 + c) % 292);
        }
    }
}

// The keys whose values differ, with both values: short enough to read in a failure.
std::vector<std::string> ChangedKeys(const json& expected, const json& actual) {
    std::vector<std::string> changed;
    for (const auto& [key, value] : expected.items()) {
        if (!actual.contains(key) || actual[key] != value) {
            changed.push_back(key + ": " + value.dump() + " / " +
                              (actual.contains(key) ? actual[key].dump() : "-"));
        }
    }
    if (expected.size() != actual.size()) {
        changed.push_back("sizes " + std::to_string(expected.size()) + " / " + std::to_string(actual.size()));
    }
    return changed;
}

// dsptool diff and apply on files written as the program writes them: "plain" holds the unit's
// defaults, "shaped" every output changed; the all-presets file holds plain live and shaped in slot 3.
class DiffApplyTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = test_environment::DsptoolFolder("dsptool-diff-");
        plain = folder / "plain.dsps";
        shaped = folder / "shaped.dsps";
        all = folder / "all.dspa";

        ResetModelGlobals();
        CDeviceImage& image = TheDeviceImage();
        image.InitImage();
        CZT350Doc doc;
        doc.GetData().ApplyImage(image.Live(), 0);
        ASSERT_EQ(doc.SaveProgramFile(plain), FileResult::Ok);
        Shape(doc.GetData());
        ASSERT_EQ(doc.SaveProgramFile(shaped), FileResult::Ok);
        const auto live = image.Live();
        std::copy(live.begin(), live.end(), image.Store(3).begin());
        ASSERT_EQ(doc.LoadProgramFile(plain), FileResult::Ok);
        ASSERT_EQ(doc.SaveAllPresetsFile(all), FileResult::Ok);
        // A second all-presets file whose slot 2 has a name.
        const std::string name = "Night";
        std::copy(name.begin(), name.end(), image.Store(2).begin());
        ASSERT_EQ(doc.SaveAllPresetsFile(folder / "named.dspa"), FileResult::Ok);
    }
    void TearDown() override { fs::remove_all(folder); }

    RunResult Run(const std::vector<std::string>& args) { return RunDsptool(args, folder); }

    fs::path Copy(const fs::path& from, const std::string& name) {
        fs::copy_file(from, folder / name, fs::copy_options::overwrite_existing);
        return folder / name;
    }

    fs::path WriteText(const std::string& name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
        return folder / name;
    }

    json Parameters(const fs::path& file) {
        const RunResult shown = Run({"show", file.string(), "--json"});
        EXPECT_EQ(shown.status, 0) << shown.err;
        return json::parse(shown.out, nullptr, false)["parameters"];
    }

    fs::path folder, plain, shaped, all;
};

TEST_F(DiffApplyTest, DiffExitsZeroWhenSameOneWhenDifferentTwoOnTrouble) {
    const fs::path edited = Copy(plain, "edited.dsps");
    ASSERT_EQ(
        Run({"set", edited.string(), "out2.band5.gain=-3.5", "out0.hp.slope=off", "out1.name=Door"}).status,
        0);
    const std::string damaged = WriteText("damaged.dsps", "DSP-712-EVO-1.0 but far too short").string();
    const std::string missing = (folder / "missing.dsps").string();
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;  // the whole text output, when checked
    };
    const std::vector<Case> cases = {
        {{plain.string(), plain.string()}, 0, ""},
        {{plain.string(), all.string()}, 0, ""},                  // the live program of the .dspa
        {{shaped.string(), all.string(), "--slot", "3"}, 0, ""},  // one of its slots
        {{all.string(), all.string()}, 0, ""},
        {{plain.string(), edited.string()},
         1,
         "out0.hp.slope: 24 dB/Oct -> off\n"
         "out1.name: \"\" -> \"Door\"\n"
         "out2.band5.gain: 0.0 -> -3.5 dB\n"
         "out2.band5.on: off -> on\n"},
        {{all.string(), folder.string() + "/named.dspa"}, 1, "slot2.program_name: \"\" -> \"Night\"\n"},
        {{plain.string(), all.string(), "--slot", "3"}, 1, ""},
        {{plain.string(), missing}, 2, ""},
        {{damaged, plain.string()}, 2, ""},
        {{plain.string(), (folder / "config").string()}, 2, ""},
        {{plain.string(), shaped.string(), "--slot", "3"}, 2, ""},  // no .dspa to take a slot of
        {{plain.string(), all.string(), "--slot", "7"}, 2, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"diff"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult result = Run(args);
        const std::string label = ::testing::PrintToString(c.args);
        EXPECT_EQ(result.status, c.status) << label << result.err;
        if (c.status == 2) {
            EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << label << result.err;
            EXPECT_TRUE(result.out.empty()) << label;
        } else if (!c.out.empty() || c.status == 0) {
            EXPECT_EQ(result.out, c.out) << label;
        }
    }

    // The slot 3 comparison names every output parameter that differs, with set's keys.
    const RunResult slot = Run({"diff", plain.string(), all.string(), "--slot", "3"});
    EXPECT_NE(slot.out.find("out7.gain: 0 -> -49 dB\n"), std::string::npos) << slot.out;
    EXPECT_NE(slot.out.find("out3.delay_ms: 0.000 -> 2.333 ms\n"), std::string::npos) << slot.out;

    const RunResult asJson = Run({"diff", plain.string(), edited.string(), "--json"});
    EXPECT_EQ(asJson.status, 1);
    const json report = json::parse(asJson.out, nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << asJson.out;
    EXPECT_EQ(report["same"], false);
    ASSERT_EQ(report["differences"].size(), 4u);
    EXPECT_EQ(report["differences"][2],
              json({{"key", "out2.band5.gain"}, {"a", 0.0}, {"b", -3.5}, {"unit", "dB"}}));
}

TEST_F(DiffApplyTest, ShowJsonEditApplyRoundTrips) {
    // The whole show --json document of the shaped file, applied to the plain one, makes them
    // equal: every output key printed by show is read back by the parser set uses.
    const RunResult shown = Run({"show", shaped.string(), "--json"});
    ASSERT_EQ(shown.status, 0) << shown.err;
    const fs::path document = WriteText("shaped.json", shown.out);
    const fs::path target = Copy(plain, "target.dsps");
    const RunResult applied = Run({"apply", target.string(), document.string()});
    ASSERT_EQ(applied.status, 0) << applied.err;
    const RunResult same = Run({"diff", shaped.string(), target.string()});
    EXPECT_EQ(same.status, 0) << same.out;

    // Edit a few values of the flat object and apply it: show then prints exactly the edited object.
    json parameters = Parameters(target);
    parameters["out2.band5.gain"] = -1.5;
    parameters["out2.band5.on"] = true;
    parameters["out2.band5.bw"] = 1.25;
    parameters["out0.hp.slope"] = "off";
    parameters["out0.hp.family"] = "Bessel";
    parameters["out1.name"] = "Door";
    parameters["out3.on"] = false;
    parameters["out4.delay_ms"] = 2.5;
    parameters["out6.mix.11"] = 42;
    parameters["out7.limiter.release"] = 16;
    const fs::path changes = WriteText("changes.json", parameters.dump(2));
    const RunResult edited = Run({"apply", target.string(), changes.string()});
    ASSERT_EQ(edited.status, 0) << edited.err;
    // Ten values, nine changes: the gain already switched the band on.
    EXPECT_EQ(edited.err, target.string() + ": 9 changes written\n");
    EXPECT_EQ(ChangedKeys(parameters, Parameters(target)), std::vector<std::string>{});

    // Applying it again finds nothing to change and leaves the file alone.
    const auto before = ReadBytes(target);
    const RunResult again = Run({"apply", target.string(), changes.string()});
    EXPECT_EQ(again.status, 0);
    EXPECT_NE(again.err.find("no change"), std::string::npos) << again.err;
    EXPECT_EQ(ReadBytes(target), before);

    // A value between the unit's steps, or a gain given to a band left off, is stored as the unit
    // can hold it, and the note says what became of it.
    json loose = parameters;
    loose["out2.band7.gain"] = 4.04;
    loose["out1.delay_ms"] = 1.01;
    const fs::path looseChanges = WriteText("loose.json", loose.dump());
    const RunResult rounded = Run({"apply", target.string(), looseChanges.string()});
    EXPECT_EQ(rounded.status, 0) << rounded.err;
    EXPECT_NE(rounded.err.find("note: out2.band7.gain is 4.0, not 4.04\n"), std::string::npos) << rounded.err;
    EXPECT_NE(rounded.err.find("note: out2.band7.on is on, not off\n"), std::string::npos) << rounded.err;
    EXPECT_NE(rounded.err.find("note: out1.delay_ms is 1.000, not 1.01\n"), std::string::npos) << rounded.err;
}

TEST_F(DiffApplyTest, ApplyRefusesBadChangesAndKeepsTheFile) {
    const fs::path target = Copy(shaped, "target.dsps");
    const auto before = ReadBytes(target);
    const std::vector<std::pair<std::string, std::string>> refused = {
        {R"({"mic.gain": 5})", "change outN.* parameters only"},
        {R"({"out2.band5.gain": 25})", "out of range"},
        {R"({"out1.gain": -6, "out2.volume": 1})", "unknown key 'out2.volume'"},
        {R"({"out2.band5.gain": [1]})", "must be a number"},
        {R"({"out2.band5.gain": null})", "must be a number"},
        {R"({"out0.hp.freq": 80.5})", "whole number"},
        {R"([1, 2])", "not a JSON object"},
        {R"({"out1.gain": -6,)", "not a JSON object"},
    };
    for (const auto& [text, reason] : refused) {
        const fs::path changes = WriteText("changes.json", text);
        const RunResult result = Run({"apply", target.string(), changes.string()});
        EXPECT_EQ(result.status, 2) << text;
        EXPECT_NE(result.err.find(reason), std::string::npos) << text << ": " << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
    EXPECT_EQ(ReadBytes(target), before);
    // An all-presets file is not a program to apply to.
    const fs::path changes = WriteText("changes.json", R"({"out1.gain": -6})");
    EXPECT_EQ(Run({"apply", all.string(), changes.string()}).status, 2);
    EXPECT_EQ(Run({"apply", target.string(), (folder / "missing.json").string()}).status, 2);
}

}  // namespace
