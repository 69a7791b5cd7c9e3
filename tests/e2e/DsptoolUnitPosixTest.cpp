// dsptool's unit commands against the simulated unit served on a socket by `dsptool simulate
// --listen` (--virtual-hid): the socket bus is not built for Windows.
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e/DsptoolUnitFixture.h"
#include "model/DeviceImage.h"

using namespace dsptool_unit;

// The test reads the unit into a file, edits three values offline with set, writes the file back
// and reads into a second file. Matching output blocks and the show --json values prove that the
// edits went out and came back.
TEST_F(DsptoolUnitTest, ReadEditWriteAndReadAgainRoundTripsThroughTheUnit) {
    StartServer();
    // The path is given without an extension, yet the size check is on a.dsps, so read adds the
    // .dsps extension itself.
    const RunResult read = Unit({"read", File("a")});
    ASSERT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(fs::file_size(File("a.dsps")), CZT350Doc::kProgramFileSize);
    // Progress goes to stderr with the result text. The 100% line shows the read-back ran to its
    // end before status 0.
    EXPECT_NE(read.err.find("reading the unit 100%"), std::string::npos) << read.err;

    // set works on the file alone, with no unit. Output and band indexes start at 0, so out2.band5
    // is outputs[2].bands[5] in the JSON below.
    ASSERT_EQ(Run({"set", File("a.dsps"), "out2.band5.gain=-3.5", "out1.gain=-6", "out0.hp.freq=80"}).status,
              0);
    const RunResult write = Unit({"write", File("a.dsps")});
    ASSERT_EQ(write.status, 0) << write.err;
    // This time the name already ends in .dsps, and the file is still checked as b.dsps.
    ASSERT_EQ(Unit({"read", File("b.dsps")}).status, 0);

    // Only the output blocks are compared, and all three edits lie in outputs 0 to 2.
    EXPECT_EQ(OutputBlocks(File("b.dsps")), OutputBlocks(File("a.dsps")));
    const RunResult shown = Run({"show", File("b.dsps"), "--json"});
    // The parse is called with no callback and no exceptions, so bad JSON gives a discarded value
    // rather than a throw. The next assert then prints stderr.
    const auto report = nlohmann::json::parse(shown.out, nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << shown.err;
    EXPECT_EQ(report["outputs"][2]["bands"][5]["gain_db"], -3.5);
    EXPECT_EQ(report["outputs"][1]["gain_db"], -6);
    EXPECT_EQ(report["outputs"][0]["high_pass"]["freq_hz"], 80);
}

// Scripts read the JSON forms: the same keys and figures whatever the language of the terminal.
TEST_F(DsptoolUnitTest, IdentifyAndSlotsAsJsonAreTheSameInEveryLanguage) {
    StartServer();
    // One slot is given a name and another is deleted first, so the JSON holds both a named slot
    // and a blank one for the two languages to agree on.
    ASSERT_EQ(Unit({"--quiet", "store", "2", "Night Drive"}).status, 0);
    ASSERT_EQ(Unit({"--quiet", "delete", "4"}).status, 0);
    std::vector<std::string> outputs;
    // Results are pushed language by language: 0 is identify under C, 1 is slots under C, 2 is
    // identify under zh_CN and 3 is slots under zh_CN. That order is why 0 is compared with 2 and
    // 1 with 3.
    for (const char* lang : {"C", "zh_CN.UTF-8"}) {
        test_environment::Set("LANG", lang);
        for (const char* command : {"identify", "slots"}) {
            const RunResult result = Unit({command, "--json"});
            EXPECT_EQ(result.status, 0) << command << " " << result.err;
            outputs.push_back(result.out);
        }
    }
    // C is set back so that the runs after the loop do not depend on the Chinese locale.
    test_environment::Set("LANG", "C");
    EXPECT_EQ(outputs[0], outputs[2]);
    EXPECT_EQ(outputs[1], outputs[3]);

    const nlohmann::json identity = nlohmann::json::parse(outputs[0], nullptr, false);
    ASSERT_FALSE(identity.is_discarded()) << outputs[0];
    EXPECT_EQ(identity["identity"], "DSP-K720T-EQ-V200");
    // The ids and version come out as JSON numbers, not hex strings.
    EXPECT_EQ(identity["vendor_id"], 0x0483);
    EXPECT_EQ(identity["product_id"], 0x5750);
    EXPECT_EQ(identity["version"], 0x0200);

    const nlohmann::json slots = nlohmann::json::parse(outputs[1], nullptr, false);
    ASSERT_FALSE(slots.is_discarded()) << outputs[1];
    // Slot 4 was deleted above and reports an empty name with blank true. Slot 1 keeps its factory
    // name.
    ASSERT_EQ(slots["slots"].size(), 6u);
    EXPECT_EQ(slots["slots"][0], (nlohmann::json{{"slot", 1}, {"name", "Pop"}, {"blank", false}}));
    EXPECT_EQ(slots["slots"][1]["name"], "Night Drive");
    EXPECT_EQ(slots["slots"][3], (nlohmann::json{{"slot", 4}, {"name", ""}, {"blank", true}}));
}

// The tuned copy differs from the base file in output 4 band 10 and output 5 delay. It is stored
// in slot 2, then the base file is written live, so recalling slot 2 must visibly change the live
// settings.
TEST_F(DsptoolUnitTest, StoreSlotsRecallAndDeleteWorkOnTheUnitsSlots) {
    StartServer();
    // A tuning of its own in the live settings, stored in slot 2.
    ASSERT_EQ(Unit({"--quiet", "read", File("base.dsps")}).status, 0);
    fs::copy_file(File("base.dsps"), File("tuned.dsps"));
    ASSERT_EQ(Run({"set", File("tuned.dsps"), "out4.band10.gain=4.5", "out5.delay_ms=2"}).status, 0);
    ASSERT_EQ(Unit({"--quiet", "write", File("tuned.dsps")}).status, 0);
    const RunResult store = Unit({"store", "2", "Night Drive"});
    ASSERT_EQ(store.status, 0) << store.err;

    // Something else live, then the slot back.
    ASSERT_EQ(Unit({"--quiet", "write", File("base.dsps")}).status, 0);
    const RunResult slots = Unit({"slots"});
    ASSERT_EQ(slots.status, 0) << slots.err;
    // Plain output is one line per slot: number, tab, name. Only slot 2 changed.
    EXPECT_EQ(slots.out, "1\tPop\n2\tNight Drive\n3\tJazz\n4\tVocal\n5\tBass\n6\tFlat\n");
    // With a file argument, recall both makes the slot live and saves it to recalled.dsps, as the
    // next two comparisons check.
    const RunResult recall = Unit({"recall", "2", File("recalled")});
    ASSERT_EQ(recall.status, 0) << recall.err;
    EXPECT_EQ(OutputBlocks(File("recalled.dsps")), OutputBlocks(File("tuned.dsps")));
    ASSERT_EQ(Unit({"--quiet", "read", File("live.dsps")}).status, 0);
    EXPECT_EQ(OutputBlocks(File("live.dsps")), OutputBlocks(File("tuned.dsps")));

    ASSERT_EQ(Unit({"delete", "2"}).status, 0);
    // Once deleted, the blank slot 2 is listed under --lang zh by a generated name, while the
    // named slots keep theirs.
    EXPECT_EQ(Unit({"slots", "--lang", "zh"}).out, "1\tPop\n2\t音效2\n3\tJazz\n4\tVocal\n5\tBass\n6\tFlat\n");
}

// A Chinese name is followed from store through the unit's bytes in a save-all file to show's text
// and JSON.
TEST_F(DsptoolUnitTest, AChineseNameGoesThroughStoreSlotsSaveAllAndShow) {
    StartServer();
    const RunResult store = Unit({"store", "2", "夜间驾驶模式"});
    ASSERT_EQ(store.status, 0) << store.err;
    // Only a name that is too long gets a cut message, so none is expected here.
    EXPECT_EQ(store.err.find("cut"), std::string::npos) << store.err;  // six characters fit whole

    // --quiet keeps progress off stderr. The file itself is still written as all.dspa.
    ASSERT_EQ(Unit({"--quiet", "save-all", File("all")}).status, 0);
    const Bytes file = ReadBytes(File("all.dspa"));
    // These are the name's bytes in the unit's own encoding. Each of the six characters takes two
    // of the twelve bytes.
    const std::string gbk = "\xD2\xB9\xBC\xE4\xBC\xDD\xCA\xBB\xC4\xA3\xCA\xBD";  // as the unit holds it
    // Slots follow one another at kImageSize each from the store offset, with slot 1 at index 0.
    // Slot 2 therefore starts one image size in.
    const auto slot2 =
        file.begin() + static_cast<std::ptrdiff_t>(CZT350Doc::kAllPresetsStoreOffset + kImageSize);
    EXPECT_EQ(Bytes(slot2, slot2 + static_cast<std::ptrdiff_t>(gbk.size())), Bytes(gbk.begin(), gbk.end()));
    const RunResult shown = Run({"show", File("all.dspa")});
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_NE(shown.out.find("slot 2: \"夜间驾驶模式\""), std::string::npos) << shown.out;
    const auto report = nlohmann::json::parse(Run({"show", File("all.dspa"), "--json"}).out, nullptr, false);
    ASSERT_FALSE(report.is_discarded());
    EXPECT_EQ(report["slots"][1]["name"], "夜间驾驶模式");

    // Eight characters are cut between characters, counted as characters; the unit reports only
    // the first thirteen bytes of a name back.
    const RunResult eight = Unit({"store", "3", "一二三四五六七八"});
    // At two bytes a character, six characters fill 12 of the 13 reported bytes and a seventh
    // would need 14. So the seven characters stored come back as six.
    ASSERT_EQ(eight.status, 0) << eight.err;
    EXPECT_NE(eight.err.find("cut to its first 7 of 8 characters"), std::string::npos) << eight.err;
    EXPECT_NE(eight.err.find("reports this name back as \"一二三四五六\""), std::string::npos) << eight.err;
    EXPECT_EQ(Unit({"slots"}).out, "1\tPop\n2\t夜间驾驶模式\n3\t一二三四五六\n4\tVocal\n5\tBass\n6\tFlat\n");

    // What the unit cannot show is refused before the unit is touched.
    for (const std::string refused : {"A\tB", "Bass \xF0\x9F\x94\x8A"}) {
        const RunResult result = Unit({"store", "4", refused});
        EXPECT_EQ(result.status, 2) << result.err;
        // Counting newlines checks that the error fits on exactly one line.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_EQ(result.err.find("reading the unit"), std::string::npos) << result.err;
    }
}

// A save-all is taken, slot 3 is changed, and load-all must put the saved name back. A second
// save-all must then hold the same output blocks in every slot.
TEST_F(DsptoolUnitTest, AllSlotsFileSavedFromTheUnitPutsItsSlotsBack) {
    StartServer();
    const RunResult save = Unit({"save-all", File("all")});
    ASSERT_EQ(save.status, 0) << save.err;
    EXPECT_EQ(fs::file_size(File("all.dspa")), CZT350Doc::kAllPresetsFileSize);
    ASSERT_EQ(Unit({"--quiet", "store", "3", "Changed"}).status, 0);
    // This assert confirms the store took effect, so restoring "Jazz" afterwards really is
    // load-all's doing.
    ASSERT_EQ(Unit({"slots"}).out, "1\tPop\n2\tRock\n3\tChanged\n4\tVocal\n5\tBass\n6\tFlat\n");

    const RunResult load = Unit({"load-all", File("all.dspa")});
    ASSERT_EQ(load.status, 0) << load.err;
    EXPECT_EQ(Unit({"slots"}).out, "1\tPop\n2\tRock\n3\tJazz\n4\tVocal\n5\tBass\n6\tFlat\n");
    ASSERT_EQ(Unit({"save-all", File("again.dspa")}).status, 0);
    const Bytes first = ReadBytes(File("all.dspa"));
    const Bytes again = ReadBytes(File("again.dspa"));
    // For slot s and output c, the bytes compared begin at the store offset plus s times
    // kImageSize plus OutputBlockOffset(c). Only the part of each block that is sent,
    // kOutputBlockSentSize long, is checked.
    const std::size_t stores = CZT350Doc::kAllPresetsStoreOffset;
    for (int slot = 0; slot < 6; ++slot) {
        for (int c = 0; c < kImageOutputs; ++c) {
            const std::size_t at =
                stores + static_cast<std::size_t>(slot) * kImageSize + OutputBlockOffset(c);
            EXPECT_TRUE(std::equal(first.begin() + static_cast<std::ptrdiff_t>(at),
                                   first.begin() + static_cast<std::ptrdiff_t>(at + kOutputBlockSentSize),
                                   again.begin() + static_cast<std::ptrdiff_t>(at)))
                << "slot " << slot + 1 << " output " << c;
        }
    }
}

// Also with a unit that comes back under a new path, as on Linux: the claim follows it.
TEST_F(DsptoolUnitTest, FirmwareUpdateRunsThroughTheUnitsRestart) {
    // The served unit comes back 300 ms after its restart at the end of an update.
    StartServer({"--restart-ms", "300"});
    // The pattern is i times 7, cut to a byte, so it wraps. For example, byte 37 holds 259 minus
    // 256, which is 3.
    Bytes firmware(600);
    for (std::size_t i = 0; i < firmware.size(); ++i) {
        firmware[i] = static_cast<std::uint8_t>(i * 7);
    }
    std::ofstream(File("unit.mva"), std::ios::binary)
        .write(reinterpret_cast<const char*>(firmware.data()), static_cast<std::streamsize>(firmware.size()));
    // The empty file is refused with status 2, and stderr carries the text "Hex File error!".
    std::ofstream(File("empty.mva"), std::ios::binary).flush();

    const RunResult empty = Unit({"firmware", File("empty.mva")});
    EXPECT_EQ(empty.status, 2);
    EXPECT_NE(empty.err.find("Hex File error!"), std::string::npos) << empty.err;

    // The first pass uses the server as started. The second restarts it so the unit reappears
    // under a different path after its restart.
    for (const bool newPath : {false, true}) {
        SCOPED_TRACE(newPath ? "back under a new path" : "back under its own path");
        if (newPath) {
            StopServer();
            StartServer({"--restart-ms", "300", "--new-path-on-restart"});
        }
        const RunResult update = Unit({"firmware", File("unit.mva")});
        ASSERT_EQ(update.status, 0) << update.err;
        EXPECT_NE(update.err.find("Equipment upgrade ready"), std::string::npos) << update.err;
        EXPECT_NE(update.err.find("firmware 100%"), std::string::npos) << update.err;
        EXPECT_NE(update.err.find("Update successfully!"), std::string::npos) << update.err;
        // The unit is back and answers as before.
        EXPECT_EQ(Unit({"identify"}).status, 0);
        // Every claim went with the copy that made it.
        EXPECT_EQ(
            ReadText(fs::path(std::getenv("XDG_CONFIG_HOME")) / "dsptune" / "dsptune.conf").find("Owners"),
            std::string::npos);
    }
}

// A unit that refuses a step of the update: dsptool says so and fails, and never claims success.
TEST_F(DsptoolUnitTest, FirmwareUpdateRefusedByTheUnitFailsWithStatus1) {
    // The content does not matter here, because the unit refuses one of the update's steps.
    std::ofstream(File("unit.mva"), std::ios::binary) << std::string(600, 'x');
    // Each refused step gets a fresh server, and the server is stopped at the end of the pass so
    // the next StartServer starts clean.
    for (const char* step : {"0xB0", "0xB3"}) {
        SCOPED_TRACE(step);
        StartServer({"--restart-ms", "300", "--refuse-step", step});
        const RunResult update = Unit({"firmware", File("unit.mva")});
        EXPECT_EQ(update.status, 1) << update.err;
        EXPECT_NE(update.err.find(std::string("refused the firmware update at step ") + step),
                  std::string::npos)
            << update.err;
        EXPECT_NE(update.err.find("Update failed!"), std::string::npos) << update.err;
        EXPECT_EQ(update.err.find("Update successfully!"), std::string::npos) << update.err;
        StopServer();
    }
}

TEST_F(DsptoolUnitTest, DamagedFileIsRefusedWithStatus2AndTheUnitIsUntouched) {
    StartServer();
    ASSERT_EQ(Unit({"--quiet", "read", File("before.dsps")}).status, 0);
    std::string bytes = ReadText(File("before.dsps"));
    // The edit makes the file differ from the unit. The same edit is applied to the later
    // read-back, so the two files match only if the damaged write changed nothing.
    ASSERT_EQ(Run({"set", File("before.dsps"), "out1.gain=-20"}).status, 0);
    bytes = ReadText(File("before.dsps"));
    // 200 bytes are cut out at offset 1400, leaving the file short.
    bytes.erase(1400, 200);  // a piece from the middle is missing
    std::ofstream(File("damaged.dsps"), std::ios::binary) << bytes;

    const RunResult write = Unit({"write", File("damaged.dsps")});
    EXPECT_EQ(write.status, 2);
    // The damaged file is reported in one line with status 2.
    EXPECT_EQ(std::count(write.err.begin(), write.err.end(), '\n'), 1) << write.err;
    EXPECT_NE(write.err.find("damaged"), std::string::npos) << write.err;

    ASSERT_EQ(Unit({"--quiet", "read", File("after.dsps")}).status, 0);
    ASSERT_EQ(Run({"set", File("after.dsps"), "out1.gain=-20"}).status, 0);
    // Byte equality shows the unit still holds exactly what it held before the refused write.
    EXPECT_EQ(ReadBytes(File("after.dsps")), ReadBytes(File("before.dsps")));
}

TEST_F(DsptoolUnitTest, ValuesOutsideTheUnitsRangesAreListedAndSentOnlyWithForce) {
    StartServer();
    ASSERT_EQ(Unit({"--quiet", "read", File("before.dsps")}).status, 0);
    Bytes bytes = ReadBytes(File("before.dsps"));
    // Offsets in the file are the marker size plus the block offset, because the file starts with
    // a marker before the image. The raw gain word 70 is reported below as 10 dB.
    PutWord(bytes, CZT350Doc::kMarkerSize + OutputBlockOffset(2) + OutBlock::kGain, 70);
    PutWord(bytes, CZT350Doc::kMarkerSize + OutputBlockOffset(0) + OutBlock::kCrossover, -15521);
    std::ofstream(File("odd.dsps"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    const RunResult refused = Unit({"write", File("odd.dsps")});
    EXPECT_EQ(refused.status, 2);
    // Both bad values are counted and each is listed with the range the unit holds. The write is
    // then refused with status 2 and the unit stays as it was.
    EXPECT_NE(refused.err.find("2 values lie outside the unit's ranges"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("out0.hp.freq is -15521 Hz (the unit holds 20..20000 Hz)"), std::string::npos);
    EXPECT_NE(refused.err.find("out2.gain is 10 dB (the unit holds -60..0 dB)"), std::string::npos);
    ASSERT_EQ(Unit({"--quiet", "read", File("after.dsps")}).status, 0);
    EXPECT_EQ(ReadBytes(File("after.dsps")), ReadBytes(File("before.dsps")));

    // --force sends the same file anyway, and the read-back shows the raw gain word 70 in output
    // 2.
    const RunResult forced = Unit({"write", "--force", File("odd.dsps")});
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_NE(forced.err.find("as --force asks"), std::string::npos) << forced.err;
    ASSERT_EQ(Unit({"--quiet", "read", File("forced.dsps")}).status, 0);
    EXPECT_EQ(GetWord(ReadBytes(File("forced.dsps")),
                      CZT350Doc::kMarkerSize + OutputBlockOffset(2) + OutBlock::kGain),
              70);
}

TEST_F(DsptoolUnitTest, FactoryResetPutsTheFactorySlotsBack) {
    StartServer();
    // Slot 1 is renamed first, so the reset has something of its own to undo.
    ASSERT_EQ(Unit({"--quiet", "store", "1", "Mine"}).status, 0);
    const RunResult reset = Unit({"factory-reset", "--yes"});
    ASSERT_EQ(reset.status, 0) << reset.err;
    EXPECT_EQ(Unit({"slots"}).out, "1\tPop\n2\tRock\n3\tJazz\n4\tVocal\n5\tBass\n6\tFlat\n");
}

// A served unit that is not there, not ours or silent, and places no file can be written (found
// before the unit is asked for anything): one line each, with its status.
TEST_F(DsptoolUnitTest, FailuresOfAServedUnitEndWithOneLineAndTheirStatus) {
    // Each case gives the arguments, the expected status and a text that the single stderr line
    // must contain. None of them needs a running server.
    const std::vector<FailureCase> cases = {
        {{"--virtual-hid", File("nobody"), "identify"}, 1, "no unit answers at"},
        {{"--simulate", "read", "/proc/live"}, 1, "/proc/live.dsps: cannot write the file there"},
        {{"--simulate", "save-all", "/proc/all.dspa"}, 1, "cannot write the file there"},
    };
    ExpectFailures(cases);

    // The server answers with a different identity, which gives status 1 and "did not identify".
    StartServer({"--identity", "DSP-K720T-EX-V200"});
    const RunResult stranger = Unit({"identify"});
    EXPECT_EQ(stranger.status, 1);
    EXPECT_NE(stranger.err.find("did not identify"), std::string::npos) << stranger.err;
    StopServer();

    // The link's own reason for a failure follows what failed.
    StartServer({"--silent"});
    // A silent server ends with status 1 after a timeout. The message joins the general failure
    // with the link's own reason on one line.
    const RunResult silent = Unit({"identify"});
    EXPECT_EQ(silent.status, 1);
    EXPECT_NE(silent.err.find(
                  "the unit stopped answering: the unit on the socket did not answer a request in time"),
              std::string::npos)
        << silent.err;
    EXPECT_EQ(std::count(silent.err.begin(), silent.err.end(), '\n'), 1) << silent.err;
}

// A unit served on a socket is listed by its socket's path.
TEST_F(DsptoolUnitTest, DevicesListsAServedUnitByItsSocket) {
    // devices --json lists the served unit as the only entry, under the socket's path. The entry
    // shows vendor and release in hex and marks it openable, unclaimed and usable.
    StartServer();
    const RunResult listed = Unit({"devices", "--json"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    const nlohmann::json json = nlohmann::json::parse(listed.out, nullptr, false);
    ASSERT_TRUE(json.is_array() && json.size() == 1u) << listed.out;
    EXPECT_EQ(json[0]["path"], socket);
    EXPECT_EQ(json[0]["vendor"], "0483");
    EXPECT_EQ(json[0]["release"], "0200");
    EXPECT_EQ(json[0]["openable"], true);
    EXPECT_EQ(json[0]["claimed"], false);
    EXPECT_EQ(json[0]["usable"], true);
}
