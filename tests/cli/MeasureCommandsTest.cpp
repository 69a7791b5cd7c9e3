/*
 * Drives the filter-file, autoeq and response commands of the built dsptool against a program file
 * saved fresh for each test from the device image's live state. Filter text written into the
 * test's folder is imported into one channel and read back through show --json; the round trip
 * exports it, imports the result into another channel and requires identical bands. Refused
 * commands must exit 2 with a one-line message and leave the program's bytes as they were, and
 * autoeq's fit is checked against its own report and against response's CSV overlays.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "SyntheticMeasurement.h"
#include "model/DeviceImage.h"
#include "model/ZT350Doc.h"
#include "support/DsptoolRun.h"
#include "support/TestEnvironment.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// import-filters, export-filters, autoeq and response with overlays, through the real dsptool.
class MeasureCommandsTest : public ::testing::Test {
protected:
    // The program is built in process rather than by dsptool: the model's globals are reset, the
    // image initialised, and its live state applied to a document saved as tune.dsps.
    void SetUp() override {
        folder = test_environment::DsptoolFolder("dsptool-measure-");
        program = folder / "tune.dsps";
        ResetModelGlobals();
        TheDeviceImage().InitImage();
        CZT350Doc doc;
        doc.GetData().ApplyImage(TheDeviceImage().Live(), 0);
        ASSERT_EQ(doc.SaveProgramFile(program), FileResult::Ok);
    }
    // Removes the folder with everything the test wrote into it.
    void TearDown() override { fs::remove_all(folder); }

    RunResult Run(const std::vector<std::string>& args) { return RunDsptool(args, folder); }

    // Writes the text as given, with no newline added, and returns the full path for use as a
    // command argument.
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
        return (folder / name).string();
    }

    // The bands of an output channel as `show --json` reports them.
    nlohmann::json Bands(int channel) {
        // Runs show --json on each call, so the bands reflect the file after the latest command.
        const RunResult shown = Run({"show", program.string(), "--json"});
        EXPECT_EQ(shown.status, 0) << shown.err;
        const nlohmann::json report = nlohmann::json::parse(shown.out, nullptr, false);
        for (const nlohmann::json& out : report["outputs"]) {
            // Matches on the channel field rather than on position in the outputs array.
            if (out["channel"] == channel) {
                return out["bands"];
            }
        }
        // A missing channel fails the test but returns an empty value so the caller can carry on.
        ADD_FAILURE() << "no channel " << channel;
        return {};
    }

    fs::path folder;
    fs::path program;
};

const char* const kRewFilters =
    "Filter Settings file\n\nRoom EQ V5.20\nDated: 2 Feb 2024 10:00:00\n\nNotes:door\n\nEqualiser: Generic\n"
    "Average phase: none\n\n"
    "Filter  1: ON  PK       Fc   4000 Hz  Gain  -4,5 dB  Q  2,00\n"
    "Filter  2: ON  None\n"
    "Filter  3: ON  PK\tFc\t125 Hz\tGain\t3.0 dB\tQ\t1.00\n"
    "Filter  4: ON  HSC      Fc   9000 Hz  Gain  -3.0 dB  Q  0.707\n";

TEST_F(MeasureCommandsTest, ImportedFiltersExportAndImportBackToTheSameBands) {
    const std::string filters = Write("door.txt", kRewFilters);
    const RunResult imported = Run({"import-filters", program.string(), "--channel", "2", filters});
    ASSERT_EQ(imported.status, 0) << imported.err;
    // The report pairs each source line with the band it landed in.
    EXPECT_NE(imported.out.find("line 13: PK 125.0 Hz 3.0 dB Q 1.000 -> band 1: PEQ 125 Hz +3.0 dB"),
              std::string::npos)
        << imported.out;
    // Three imported filters and 28 flat bands make channel 2's 31.
    EXPECT_NE(imported.err.find("channel 2: 3 filters imported, 28 bands flat"), std::string::npos)
        << imported.err;
    const nlohmann::json bands = Bands(2);
    // Bands come out ordered by frequency, not by file order: 125 Hz first, then 4000, then the
    // shelf.
    EXPECT_EQ(bands[0]["freq_hz"], 125);
    EXPECT_EQ(bands[1]["freq_hz"], 4000);
    EXPECT_EQ(bands[2]["kind"], "Hi_Shf");
    // Every band after the three imported is switched off.
    for (std::size_t i = 3; i < bands.size(); ++i) {
        EXPECT_FALSE(bands[i]["on"].get<bool>()) << i;
    }

    // Both export formats must read back to the same bands.
    for (const char* format : {"apo", "rew"}) {
        SCOPED_TRACE(format);
        const RunResult exported =
            Run({"export-filters", program.string(), "--channel", "2", "--format", format});
        ASSERT_EQ(exported.status, 0) << exported.err;
        const std::string again = Write(std::string("again-") + format + ".txt", exported.out);
        // Channel 3 gets the exported text, so matching channel 2 shows nothing was lost in the
        // format.
        const RunResult reimported =
            Run({"import-filters", program.string(), "--channel", "3", again, "--json"});
        ASSERT_EQ(reimported.status, 0) << reimported.err;
        const nlohmann::json report = nlohmann::json::parse(reimported.out, nullptr, false);
        ASSERT_EQ(report["filters"].size(), 3u);
        // The first reimported filter's reported deviation stays below 0.01 dB.
        EXPECT_LT(report["filters"][0]["deviation"]["maxDb"].get<double>(), 0.01);
        EXPECT_EQ(Bands(3), bands);
    }

    // A longer file keeps the bytes after its program, as set keeps them.
    std::ofstream(program, std::ios::binary | std::ios::app) << "tail";
    ASSERT_EQ(Run({"import-filters", program.string(), "--channel", "4", filters}).status, 0);
    std::ifstream file(program, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.size(), CZT350Doc::kProgramFileSize + 4);
    EXPECT_EQ(bytes.substr(bytes.size() - 4), "tail");
    // The same filter file gives channel 4 the same bands as channel 2.
    EXPECT_EQ(Bands(4), bands);
}

TEST_F(MeasureCommandsTest, BadFilterFilesAndRefusedImportsLeaveTheFileAlone) {
    // Sixteen peaking filters, one more than the 15 bands channel 7 has.
    std::string sixteen;
    for (int i = 1; i <= 16; ++i) {
        sixteen +=
            "Filter " + std::to_string(i) + ": ON PK Fc " + std::to_string(100 * i) + " Hz Gain -2 dB Q 2\n";
    }
    const std::string many = Write("many.txt", sixteen);
    const std::string lowPass = Write(
        "lp.txt", "Preamp: -2 dB\nFilter 1: ON PK Fc 100 Hz Gain -2 dB Q 2\nFilter 2: ON LP Fc 80 Hz\n");
    const std::string loud = Write("loud.txt", "Filter 1: ON PK Fc 100 Hz Gain 24 dB Q 2\n");
    // Measurement data rather than filter text, covering only 20 to 40 Hz.
    const std::string measurement = Write("m.txt", "20 80\n40 81\n");
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const std::vector<Case> cases = {
        {{"import-filters", program.string(), "--channel", "7", many},
         "16 filters, but the channel has 15 bands"},
        {{"import-filters", program.string(), "--channel", "1", lowPass},
         "lp.txt: line 3: filter type LP cannot"},
        {{"import-filters", program.string(), "--channel", "1", loud},
         "loud.txt: line 1: gain 24.0 dB is outside"},
        {{"import-filters", program.string(), "--channel", "1", measurement},
         "m.txt: line 1: \"20 80\" is not filter text"},
        {{"import-filters", program.string(), "--channel", "1", (folder / "missing.txt").string()},
         "cannot open"},
        {{"import-filters", (folder / "tune.dspa").string(), "--channel", "1", loud}, "gain 24.0 dB"},
        {{"autoeq", program.string(), "--channel", "1", "--measurement", lowPass}, "lp.txt: line 2:"},
        {{"autoeq", program.string(), "--channel", "1", "--measurement", measurement, "--range", "100:50"},
         "--range 100:50"},
        {{"autoeq", program.string(), "--channel", "1", "--measurement", measurement},
         "do not cover 40..10000 Hz"},
        {{"autoeq", program.string(), "--channel", "6", "--measurement", measurement, "--bands", "16"},
         "channel 6 has 15 bands"},
    };
    // Read once; all ten refusals are checked against it at the end.
    const Bytes before = ReadBytes(program);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const RunResult result = Run(c.args);
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_TRUE(result.out.empty());
    }
    EXPECT_EQ(ReadBytes(program), before);

    // A channel in graphic EQ mode keeps its fixed bands.
    ASSERT_EQ(Run({"set", program.string(), "out1.eq_mode=geq"}).status, 0);
    const Bytes graphic = ReadBytes(program);
    const RunResult refused =
        Run({"import-filters", program.string(), "--channel", "1", Write("ok.txt", kRewFilters)});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("graphic EQ mode"), std::string::npos) << refused.err;
    EXPECT_EQ(ReadBytes(program), graphic);
}

TEST_F(MeasureCommandsTest, AutoEqFitsAMeasurementAndResponseShowsTheOverlays) {
    // A synthetic measurement and its target, built for the car curve.
    const SyntheticCase synthetic = MakeSyntheticCase(8, measure::BuiltInTarget::Car);
    std::string text = "* Measurement data measured by REW V5.20\n* Freq(Hz) SPL(dB) Phase(degrees)\n";
    for (std::size_t i = 0; i < synthetic.measurement.Size(); ++i) {
        // 80 dB SPL, a decimal comma and a phase column.
        text += std::to_string(synthetic.measurement.hz[i]) + " " +
                std::to_string(80.0 + synthetic.measurement.db[i]) + " -45,0\n";
    }
    const std::string measurement = Write("car.txt", text);
    // --smoothing 0 fits the raw points, and --json reports the before and after errors and the
    // bands used.
    const RunResult fitted = Run({"autoeq", program.string(), "--channel", "0", "--measurement", measurement,
                                  "--target-curve", "car", "--smoothing", "0", "--json"});
    ASSERT_EQ(fitted.status, 0) << fitted.err;
    const nlohmann::json report = nlohmann::json::parse(fitted.out, nullptr, false);
    // The fit must bring the error from above 1 dB RMS to at most 0.5 dB, with no point over 1.5
    // dB.
    EXPECT_GT(report["before"]["rmsDb"].get<double>(), 1.0);
    EXPECT_LE(report["after"]["rmsDb"].get<double>(), 0.5);
    EXPECT_LE(report["after"]["maxDb"].get<double>(), 1.5);
    const std::size_t used = report["bands"].size();
    EXPECT_GE(used, 1u);
    const nlohmann::json bands = Bands(0);
    // The bands autoeq reports are the ones written into channel 0, in the same order.
    for (std::size_t j = 0; j < used; ++j) {
        EXPECT_EQ(bands[j]["freq_hz"], report["bands"][j]["frequency"]);
        EXPECT_DOUBLE_EQ(bands[j]["gain_db"].get<double>(), report["bands"][j]["gain"].get<double>());
    }

    // With a measurement and a target, the CSV has three more columns after frequency and dB.
    const RunResult overlays = Run({"response", program.string(), "--channel", "0", "--measurement",
                                    measurement, "--target-curve", "car", "--csv"});
    ASSERT_EQ(overlays.status, 0) << overlays.err;
    std::istringstream lines(overlays.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "frequency,dB,measurement,target,predicted");
    double worst = 0.0;
    int rows = 0;
    while (std::getline(lines, line)) {
        ++rows;
        std::vector<double> cells;
        std::istringstream fields(line);
        for (std::string cell; std::getline(fields, cell, ',');) {
            double value = 0.0;
            // A cell that fails to parse stays at 0.
            std::from_chars(cell.data(), cell.data() + cell.size(), value);
            cells.push_back(value);
        }
        ASSERT_EQ(cells.size(), 5u) << line;
        EXPECT_NEAR(cells[4], cells[2] + cells[1], 1e-5) << line;  // predicted = measurement + response
        // Only 40 to 10000 Hz, the range autoeq fits, counts toward the worst gap.
        if (cells[0] >= 40 && cells[0] <= 10000) {
            worst = std::max(worst, std::fabs(cells[4] - cells[3]));
        }
    }
    // 241 rows, the same grid as the plain response.
    EXPECT_EQ(rows, 241);
    EXPECT_LE(worst, 1.5);  // the fitted result, drawn at the target's level
}

}  // namespace
