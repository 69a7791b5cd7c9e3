/*
 * Runs the built dsptool on copies of a program file and an all-presets file held by the
 * DsptoolTest fixture, then checks exit statuses, stderr wording and the file's bytes. Edits go in
 * through set and come back through show --json, or through raw bytes read at offsets built from
 * the model's layout constants, so a key is tied to the exact byte it moves. Status 0 is success
 * and 2 a refused command or bad file; a refusal must print one line starting with "dsptool: " and
 * leave the file as it was. Environment variables such as LC_ALL and DSP_VIRTUAL_HID are set
 * through test_environment and unset within the same test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/DsptoolFixture.h"
#include "model/BlockLayout.h"
#include "model/DataDefine.h"
#include "model/DeviceImage.h"
#include "model/ZT350Doc.h"
#include "support/CommaLocale.h"
#include "support/DsptoolRun.h"
#include "support/TestEnvironment.h"

namespace {

using namespace dsptool_test;

TEST_F(DsptoolTest, SetThenShowShowsTheNewValues) {
    // All ten edits go in one run, and each names a different kind of key, so the checks below
    // cover band, crossover, gain, delay, name, slope, family, mix, Q and limiter fields at once.
    const RunResult set =
        Run({"set", program.string(), "out2.band5.gain=-3.5", "out0.hp.freq=80", "out1.gain=-6",
             "out3.delay_ms=1.25", "out0.name=Door", "out4.hp.slope=48", "out4.hp.family=lr", "out5.mix.9=40",
             "out6.band3.q=1.414", "out7.limiter.attack=10"});
    ASSERT_EQ(set.status, 0) << set.err;
    // An edit rewrites the file at its own size; 2808 is also the count the longer-file test
    // reports as the program's leading bytes.
    EXPECT_EQ(fs::file_size(program), 2808u);

    const nlohmann::json report = Show(program);
    // A report that failed to parse would turn every lookup below into null, so the test stops
    // here first.
    ASSERT_FALSE(report.is_discarded());
    const auto& outputs = report["outputs"];
    EXPECT_EQ(outputs[2]["bands"][5]["gain_db"], -3.5);
    EXPECT_EQ(outputs[2]["bands"][5]["on"], true);
    EXPECT_EQ(outputs[0]["high_pass"]["freq_hz"], 80);
    EXPECT_EQ(outputs[1]["gain_db"], -6);
    EXPECT_EQ(outputs[3]["delay_ms"], 1.25);
    EXPECT_EQ(outputs[0]["name"], "Door");
    // Slope and family come back in the unit's own labels, not in the words set was given: 48
    // shows as 48dB/Oct and lr as Link_Ril.
    EXPECT_EQ(outputs[4]["high_pass"]["slope"], "48dB/Oct");
    EXPECT_EQ(outputs[4]["high_pass"]["family"], "Link_Ril");
    EXPECT_EQ(outputs[5]["mix_percent"][9], 40);
    EXPECT_EQ(outputs[6]["bands"][3]["q"], 1.414);
    // Attack 10 comes back as the label 10ms.
    EXPECT_EQ(outputs[7]["limiter"]["attack"], "10ms");
    // Untouched values stay.
    EXPECT_EQ(outputs[2]["gain_db"], 0);
    // Band 0 of output 6 keeps 31 Hz though band 3 of the same output was edited.
    EXPECT_EQ(outputs[6]["bands"][0]["freq_hz"], 31);
    // The effect block is not part of any edit, and survives it.
    EXPECT_EQ(report["effect"]["params"][0], 77);
    // The leading 16 bytes, then the effect block's offset in the image, then the first
    // parameter's offset: the raw byte is checked as well as the report.
    EXPECT_EQ(ReadBytes(program)[16 + kImageEffectOffset + EffectBlock::kParamOffsets[0]], 77);

    // The text form shows the same.
    const RunResult text = Run({"show", program.string()});
    ASSERT_EQ(text.status, 0);
    // In text form the name appears quoted after its channel label.
    EXPECT_NE(text.out.find("out0 \"Door\""), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("-3.5 dB"), std::string::npos);
    // Delay is printed with three decimals, so 1.25 ms appears as 1.250.
    EXPECT_NE(text.out.find("delay 1.250 ms"), std::string::npos);
}

TEST_F(DsptoolTest, SetChangesOnlyTheEditedBytes) {
    // Comparing every byte before and after shows the gain edit moves exactly one byte.
    const Bytes before = ReadBytes(program);
    ASSERT_EQ(Run({"set", program.string(), "out1.gain=-6"}).status, 0);
    const Bytes after = ReadBytes(program);
    ASSERT_EQ(after.size(), before.size());
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] != after[i]) {
            changed.push_back(i);
        }
    }
    // The one changed index is output 1's gain: the leading 16 bytes, then output 1's block
    // offset, then the gain's offset within the block.
    EXPECT_EQ(changed, (std::vector<std::size_t>{16 + OutputBlockOffset(1) + OutBlock::kGain}));
}

TEST_F(DsptoolTest, RefusedEditsLeaveTheFileAlone) {
    const Bytes before = ReadBytes(program);
    // Each case is refused as a whole: the first pairs a valid edit with an unknown key, and the
    // valid one must not be applied either. The others are out of range (-61), a name over seven
    // bytes, a key with no value, an edit on the all-presets file, and set with no edits.
    const std::vector<std::vector<std::string>> refused = {
        {"set", program.string(), "out1.gain=-6", "out2.volume=3"},
        {"set", program.string(), "out1.gain=-61"},
        {"set", program.string(), "out0.name=Passenger"},
        {"set", program.string(), "out0.band5.gain"},
        {"set", all.string(), "out1.gain=-6"},
        {"set", program.string()},
    };
    for (const auto& args : refused) {
        const RunResult result = Run(args);
        EXPECT_EQ(result.status, 2) << args.back();
        // rfind at position 0 tests that stderr starts with the prefix.
        EXPECT_EQ(result.err.rfind("dsptool: ", 0), 0u) << result.err;
        // Exactly one newline, so the refusal is a single line.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_TRUE(result.out.empty());
    }
    // Checked once after all the cases, so a write by any one of them shows here.
    EXPECT_EQ(ReadBytes(program), before);
    // The unknown key alone, to check the message quotes the key it could not place.
    const RunResult unknown = Run({"set", program.string(), "out2.volume=3"});
    EXPECT_NE(unknown.err.find("unknown key 'out2.volume'"), std::string::npos) << unknown.err;
}

TEST_F(DsptoolTest, DamagedOrForeignFilesAreBadFiles) {
    Bytes bytes = ReadBytes(program);
    // Writes raw bytes into the folder and returns the path, so each damaged variant is a real
    // file on disk.
    const auto write = [this](const std::string& name, const Bytes& content) {
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(content.data()),
                   static_cast<std::streamsize>(content.size()));
        return (folder / name).string();
    };
    // One byte short of a program file.
    const std::string truncated = write("short.dsps", Bytes(bytes.begin(), bytes.end() - 1));
    // Changing the marker's last byte gives a file of the right size whose marker no longer
    // matches.
    bytes[15] = '1';  // "DSP-712-EVO-1.1"
    const std::string marker = write("marker.dsps", bytes);
    // notes.txt carries the altered bytes too, under a name without the .dsps ending.
    const std::string other = write("notes.txt", bytes);
    // A missing file falls in the same class as a damaged one: status 2.
    for (const std::string& file : {truncated, marker, other, (folder / "missing.dsps").string()}) {
        const RunResult shown = Run({"show", file});
        EXPECT_EQ(shown.status, 2) << file;
        EXPECT_EQ(std::count(shown.err.begin(), shown.err.end(), '\n'), 1) << shown.err;
        const RunResult set = Run({"set", file, "out1.gain=-6"});
        EXPECT_EQ(set.status, 2) << file;
    }
    // A refused set must not have padded or rewritten the short file: it stays at 2807 bytes.
    EXPECT_EQ(ReadBytes(folder / "short.dsps").size(), 2807u);
}

TEST_F(DsptoolTest, ShowAllPresetsFileWithSlotsAndSystemArea) {
    const nlohmann::json report = Show(all);
    ASSERT_FALSE(report.is_discarded());
    EXPECT_EQ(report["kind"], "all presets");
    // The all-presets report carries six slots, where a single program's report has no slots key
    // at all.
    ASSERT_EQ(report["slots"].size(), 6u);
    EXPECT_EQ(report["slots"][1]["name"], "Night");
    // An unnamed slot reports an empty string rather than a missing key.
    EXPECT_EQ(report["slots"][0]["name"], "");
    EXPECT_EQ(report["system"]["master_volume"], 60);
    EXPECT_EQ(report["system"]["speaker_types"][0]["name"], "FL-Tweeter");
    EXPECT_EQ(report["system"]["aux_levels"][2], 200);
    EXPECT_EQ(report["outputs"].size(), 8u);
    EXPECT_FALSE(Show(program).contains("slots"));

    // Names in the other language.
    const RunResult chinese = Run({"--lang", "zh", "show", all.string()});
    ASSERT_EQ(chinese.status, 0);
    // With --lang zh, show prints the speaker-type names in Chinese; this one is the front-left
    // tweeter seen as FL-Tweeter in the JSON.
    EXPECT_NE(chinese.out.find("前左高频"), std::string::npos);
}

TEST_F(DsptoolTest, UsageAndHelp) {
    const RunResult help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("show"), std::string::npos);
    EXPECT_NE(help.out.find("--virtual-hid"), std::string::npos);
    // Each command has its own --help, which exits 0 and lists its keys.
    const RunResult setHelp = Run({"set", "--help"});
    EXPECT_EQ(setHelp.status, 0);
    EXPECT_NE(setHelp.out.find("outN.bandB.gain"), std::string::npos);
    // How much of a name the unit keeps, and how much it reports back.
    const RunResult storeHelp = Run({"store", "--help"});
    // A Chinese character takes two bytes, so 15 bytes hold 7 of them and the 13 reported back
    // hold 6.
    EXPECT_NE(storeHelp.out.find("15 Latin letters or 7 Chinese characters"), std::string::npos)
        << storeHelp.out;
    EXPECT_NE(storeHelp.out.find("first 13 bytes (13 Latin or 6 Chinese characters)"), std::string::npos);
    // Each of these is a usage error: no arguments, an unknown command, an unsupported --lang
    // value, show without a file, slot numbers in hex, with a sign or with spaces, and two unit
    // sources at once.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {},
             {"frobnicate"},
             {"--lang", "fr", "show", program.string()},
             {"show"},
             // Slot numbers are plain decimals, refused before any unit is looked for.
             {"recall", "0x3"},
             {"recall", " 3"},
             {"recall", "+3"},
             {"store", "0x2", "Name"},
             {"delete", "3 "},
             // Two ways to a unit at once is no choice.
             {"--simulate", "--virtual-hid", (folder / "unit").string(), "identify"},
             {"slots", "--virtual-hid", (folder / "unit").string(), "--simulate"}}) {
        const RunResult result = Run(args);
        // args.back() is read only when args is non-empty, since the first case has no arguments.
        EXPECT_EQ(result.status, 2) << (args.empty() ? "" : args.back()) << ": " << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
    // Common options are accepted before and after the command.
    EXPECT_EQ(Run({"--quiet", "show", program.string()}).status, 0);
    // --quiet after the edits still silences set's report line, leaving stderr empty on success.
    EXPECT_EQ(Run({"set", program.string(), "out1.on=off", "--quiet"}).err, "");
}

TEST(DsptoolCommandLine, VersionAndUnknownCommands) {
    // Not a fixture test, so it makes and removes its own folder and runs dsptool there.
    const fs::path folder = test_environment::FreshFolder("dsptool-version-");
    fs::create_directories(folder);
    const RunResult version = RunDsptool({"--version"}, folder);
    EXPECT_EQ(version.status, 0);
    // The version output must be exactly three dotted numbers and a newline.
    EXPECT_TRUE(std::regex_match(version.out, std::regex("dsptool [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << version.out;
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // Options before the command, including --lang with its value, are passed over when finding
    // the command name; in the third case --virtual-hid takes show as its value, so showw is the
    // command named.
    const std::vector<Case> cases = {
        {{"frobnicate"}, "dsptool: unknown command frobnicate (see --help)\n"},
        {{"--lang", "zh", "--quiet", "frobnicate", "x"},
         "dsptool: unknown command frobnicate (see --help)\n"},
        {{"--virtual-hid", "show", "showw"}, "dsptool: unknown command showw (see --help)\n"},
        {{}, "dsptool: no command given (see --help)\n"},
        {{"--quiet"}, "dsptool: no command given (see --help)\n"},
    };
    for (const Case& c : cases) {
        const RunResult result = RunDsptool(c.args, folder);
        EXPECT_EQ(result.status, 2) << c.says;
        // The whole of stderr is compared, so these messages are fixed text.
        EXPECT_EQ(result.err, c.says);
    }
    fs::remove_all(folder);
}

TEST_F(DsptoolTest, ResponseAsJsonHoldsTheFiguresOfTheText) {
    // Gives channel 2 a non-flat response so the text and JSON have figures worth comparing.
    ASSERT_EQ(Run({"set", program.string(), "out2.band5.gain=-3.5", "out2.hp.freq=80"}).status, 0);
    const RunResult text = Run({"response", program.string(), "--channel", "2"});
    ASSERT_EQ(text.status, 0) << text.err;
    const RunResult json = Run({"response", program.string(), "--channel", "2", "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const nlohmann::json doc = nlohmann::json::parse(json.out, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << json.out;
    EXPECT_EQ(doc["channel"], 2);
    // Without --filter the report's filter is null; with --filter 31 it holds that band number.
    EXPECT_TRUE(doc["filter"].is_null());
    const auto& points = doc["points"];
    // 241 points, the same grid the text prints one line per point.
    ASSERT_EQ(points.size(), 241u);
    std::istringstream lines(text.out);
    for (const auto& point : points) {
        double hz = 0;
        double db = 0;
        // Each text line is a frequency then a gain; the stream reads them in pairs alongside the
        // JSON points.
        ASSERT_TRUE(lines >> hz >> db);
        EXPECT_NEAR(point["freq_hz"].get<double>(), hz, 1e-9);
        EXPECT_NEAR(point["gain_db"].get<double>(), db, 1e-6) << hz;
    }
    const RunResult one = Run({"response", program.string(), "--channel", "2", "--filter", "31", "--json"});
    EXPECT_EQ(nlohmann::json::parse(one.out, nullptr, false)["filter"], 31);
    // --json and --csv together are a usage error.
    EXPECT_EQ(Run({"response", program.string(), "--channel", "2", "--json", "--csv"}).status, 2);
}

// A comma-decimal locale changes neither what dsptool prints nor what it reads.
TEST_F(DsptoolTest, ACommaDecimalLocaleChangesNothing) {
    // Empty when the system has no comma-decimal locale, in which case the test stops with
    // kNoCommaLocale's explanation.
    const std::string comma = CommaDecimalLocale();
    ASSERT_FALSE(comma.empty()) << kNoCommaLocale;
    const fs::path copy = folder / "copy.dsps";
    fs::copy_file(program, copy);
    const std::vector<std::string> edits = {"out2.band5.gain=-3.5", "out3.delay_ms=1.25",
                                            "out6.band3.q=1.414"};
    // The same edits go into program now and into the untouched copy under the comma locale, so
    // the two files can be compared byte for byte.
    std::vector<std::string> set = {"set", program.string()};
    set.insert(set.end(), edits.begin(), edits.end());
    ASSERT_EQ(Run(set).status, 0);
    const std::vector<std::vector<std::string>> reads = {
        {"show", program.string()},
        {"show", program.string(), "--json"},
        {"response", program.string(), "--channel", "2"},
        {"response", program.string(), "--channel", "2", "--json"},
    };
    std::vector<std::string> plain;
    for (const auto& args : reads) {
        // Outputs under the default locale, kept for comparison.
        plain.push_back(Run(args).out);
    }

    // Between Set and Unset only non-asserting calls run, so a failure cannot return early and
    // leave LC_ALL set for later tests.
    test_environment::Set("LC_ALL", comma);
    // Points the same set command at the copy made before any edit.
    set[1] = copy.string();
    const RunResult commaSet = Run(set);
    std::vector<std::string> underComma;
    for (const auto& args : reads) {
        underComma.push_back(Run(args).out);
    }
    test_environment::Unset("LC_ALL");
    EXPECT_EQ(commaSet.status, 0) << commaSet.err;
    // A locale-aware parse under a comma locale would stop at the point, so -3.5 would become -3;
    // equal files show the edits were read the same way.
    EXPECT_EQ(ReadBytes(copy), ReadBytes(program)) << "the same edits give the same bytes";
    for (std::size_t i = 0; i < reads.size(); ++i) {
        EXPECT_EQ(underComma[i], plain[i]) << reads[i].front();
    }
    // Guards against both runs agreeing on a wrong form: the plain run must print -3.5 with a
    // point.
    EXPECT_NE(plain[0].find("-3.5 dB"), std::string::npos);
}

TEST_F(DsptoolTest, TheUnitFromTheEnvironmentAndSimulateAreNoChoiceEither) {
    // DSP_VIRTUAL_HID names a unit as --virtual-hid does, so with --simulate it is a second source
    // and refused; Unset comes before the checks for the same reason as in the locale test.
    test_environment::Set("DSP_VIRTUAL_HID", (folder / "unit").string());
    const RunResult both = Run({"--simulate", "identify"});
    test_environment::Unset("DSP_VIRTUAL_HID");
    EXPECT_EQ(both.status, 2) << both.err;
    EXPECT_NE(both.err.find("--simulate"), std::string::npos) << both.err;
}

TEST_F(DsptoolTest, EditsThatChangeNoByteWriteNothing) {
    struct Case {
        std::vector<std::string> edits;
        std::string says;
    };
    // The unit's defaults: every band flat at 0 dB, output gain 0 dB, high-pass at 20 Hz.
    const std::vector<Case> noChange = {
        {{"out0.band3.on=on"}, "out0.band3.on=on: no change"},  // a band at 0 dB stays flat
        {{"out0.band3.on=off"}, "out0.band3.on=off: no change"},
        {{"out1.gain=0"}, "out1.gain=0: no change"},
        {{"out0.hp.freq=20", "out2.phase=normal"}, "out2.phase=normal: no change"},
        {{"out3.gain=-6", "out3.gain=0"}, "tune.dsps: no change"},  // back where it was
    };
    // An old time: a rewrite, even with the same bytes, would put the present one.
    const fs::file_time_type old = fs::last_write_time(program) - std::chrono::hours(24 * 365);
    // Backdated by a year so that any write, even of identical bytes, would move the modification
    // time checked at the end.
    fs::last_write_time(program, old);
    const Bytes before = ReadBytes(program);
    // Each case must name its own unchanged edit and also report the file as unchanged, and must
    // never say written.
    for (const Case& c : noChange) {
        std::vector<std::string> args = {"set", program.string()};
        args.insert(args.end(), c.edits.begin(), c.edits.end());
        const RunResult set = Run(args);
        EXPECT_EQ(set.status, 0) << set.err;
        EXPECT_NE(set.err.find(c.says), std::string::npos) << set.err;
        EXPECT_NE(set.err.find("tune.dsps: no change"), std::string::npos) << set.err;
        EXPECT_EQ(set.err.find("written"), std::string::npos) << set.err;
    }
    EXPECT_EQ(fs::last_write_time(program), old);  // not even rewritten with the same bytes
    EXPECT_EQ(ReadBytes(program), before);

    // Among edits that do change something, the ones that do not are named and not counted.
    const RunResult mixed = Run({"set", program.string(), "out1.gain=0", "out1.gain=-6"});
    ASSERT_EQ(mixed.status, 0) << mixed.err;
    EXPECT_NE(mixed.err.find("out1.gain=0: no change"), std::string::npos) << mixed.err;
    EXPECT_NE(mixed.err.find("1 edit written"), std::string::npos) << mixed.err;
}

TEST_F(DsptoolTest, LongerFilesLoadByTheirLeadingBytesWithANote) {
    Bytes bytes = ReadBytes(program);
    const Bytes tail = {'t', 'a', 'i', 'l'};
    // Four bytes after a complete program, making a 2812-byte file.
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    const fs::path longer = folder / "longer.dsps";
    std::ofstream(longer, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    const RunResult shown = Run({"show", longer.string(), "--json"});
    ASSERT_EQ(shown.status, 0) << shown.err;
    // The note on stderr gives both counts: 2808 read and 4 ignored.
    EXPECT_NE(shown.err.find("first 2808 bytes are read and the 4 after them ignored"), std::string::npos)
        << shown.err;
    EXPECT_EQ(nlohmann::json::parse(shown.out)["effect"]["params"][0], 77);
    // response also accepts the longer file.
    EXPECT_EQ(Run({"response", longer.string(), "--channel", "0"}).status, 0);

    // An edit keeps what follows the program.
    ASSERT_EQ(Run({"set", longer.string(), "out1.gain=-6"}).status, 0);
    const Bytes edited = ReadBytes(longer);
    // After set the file keeps its full length and ends with the same four bytes.
    ASSERT_EQ(edited.size(), bytes.size());
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), edited.end() - 4));
    EXPECT_EQ(Show(longer)["outputs"][1]["gain_db"], -6);
    // --quiet keeps stderr for failures only.
    EXPECT_EQ(Run({"--quiet", "show", longer.string()}).err, "");
}

// Whether every line of the response is two numbers.
bool AllNumbers(const std::string& text, char separator) {
    std::size_t lines = 0;
    std::size_t start = 0;
    // Walks the text line by line; a final newline leaves start at text.size(), so no empty last
    // line is checked.
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        // A last line without a newline has end equal to npos, so start jumps to the end and the
        // loop stops after it.
        start = end == std::string::npos ? text.size() : end + 1;
        const std::size_t split = line.find(separator);
        double a = 0;
        double b = 0;
        // mid points at the separator; the first number must end exactly there and the second
        // exactly at the line's end.
        const char* mid = line.data() + split;
        // from_chars always reads with a point for the decimal and takes no leading whitespace or
        // plus sign, so a comma decimal, padding or trailing text fails; it does accept nan and
        // inf, which isfinite then rejects.
        if (split == std::string::npos || std::from_chars(line.data(), mid, a).ptr != mid ||
            std::from_chars(mid + 1, line.data() + line.size(), b).ptr != line.data() + line.size() ||
            !std::isfinite(a) || !std::isfinite(b)) {
            return false;
        }
        ++lines;
    }
    // Every line must pass and the count must equal kGridPoints, so a short or long output fails
    // even when each line parses.
    return lines == kGridPoints;
}

TEST_F(DsptoolTest, ResponsePrintsAFiniteFloorForSilence) {
    // Band 4 of output 0 as a low-pass at 0 Hz: no level at all anywhere.
    Bytes bytes = ReadBytes(program);
    // Band 4 of output 0: the marker's bytes, then output 0's block, then four bands of
    // BandLayout::kSize each.
    const std::size_t band = CZT350Doc::kMarkerSize + OutputBlockOffset(0) + 4 * BandLayout::kSize;
    // The frequency is a two-byte field; both bytes zeroed give 0 Hz.
    bytes[band + BandLayout::kFreq] = 0;
    bytes[band + BandLayout::kFreq + 1] = 0;
    // Low byte 0x20 and high byte 0x03 make the word 0x0320, which is 800.
    bytes[band + BandLayout::kGainWord] = 0x20;  // +20 dB (word 800)
    bytes[band + BandLayout::kGainWord + 1] = 0x03;
    bytes[band + BandLayout::kKind] = kKindLowPass;
    // Writes the altered bytes back over the program so dsptool reads the silent band.
    std::ofstream(program, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    const RunResult text = Run({"response", program.string(), "--channel", "0"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_TRUE(AllNumbers(text.out, '\t')) << text.out;
    // The floor is printed as -999 with six decimals at 19.7 Hz, where the channel has no level.
    EXPECT_NE(text.out.find("19.700000\t-999.000000\n"), std::string::npos) << text.out;
    // --filter 4 plots band 4 alone, and CSV output starts with a header line.
    const RunResult csv = Run({"response", program.string(), "--channel", "0", "--csv", "--filter", "4"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    ASSERT_EQ(csv.out.rfind("frequency,dB\n", 0), 0u);
    // substr(13) drops the header "frequency,dB\n", 9 + 1 + 2 + 1 = 13 characters, before checking
    // the rows.
    EXPECT_TRUE(AllNumbers(csv.out.substr(13), ',')) << csv.out;
    const RunResult json = Run({"response", program.string(), "--channel", "0", "--json"});
    const nlohmann::json points = nlohmann::json::parse(json.out, nullptr, false)["points"];
    ASSERT_EQ(points.size(), kGridPoints) << json.out;
    // nlohmann writes non-finite doubles as null, so a number at every point shows the floor
    // stands in for them.
    EXPECT_EQ(points[0]["gain_db"], -999.0);
    EXPECT_TRUE(
        std::all_of(points.begin(), points.end(), [](const auto& p) { return p["gain_db"].is_number(); }));
}

TEST_F(DsptoolTest, ShowEscapesControlCharactersInNames) {
    Bytes bytes = ReadBytes(program);
    const std::string raw = "A\tB\x1b[2J";  // a tab and a terminal's clear-screen
    const std::size_t name = CZT350Doc::kMarkerSize + OutputBlockOffset(3) + OutBlock::kName;
    // A, tab, B, escape, [, 2 and J are seven bytes, copied into the name field and followed by a
    // 0 byte.
    std::copy(raw.begin(), raw.begin() + 7, bytes.begin() + static_cast<std::ptrdiff_t>(name));
    bytes[name + 7] = 0;
    std::ofstream(program, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    const RunResult text = Run({"show", program.string()});
    ASSERT_EQ(text.status, 0) << text.err;
    // Text output escapes the tab as \t and the escape byte as \x1B, so neither raw byte reaches
    // the terminal.
    EXPECT_NE(text.out.find("out3 \"A\\tB\\x1B[2J\":"), std::string::npos) << text.out;
    EXPECT_EQ(text.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(text.out.find('\t'), std::string::npos);
    // JSON has its own escapes and keeps the name as it is.
    EXPECT_EQ(Show(program)["outputs"][3]["name"], "A\tB\x1b[2J");
}

}  // namespace
