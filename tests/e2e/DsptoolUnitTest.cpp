// dsptool's unit commands, run as a user runs them, against the simulated unit inside dsptool
// (--simulate); the commands against a unit served on a socket are in DsptoolUnitPosixTest.cpp.
#include <fstream>
#include <string>
#include <vector>

#include "e2e/DsptoolUnitFixture.h"
#include "link/TraceReader.h"

using namespace dsptool_unit;

TEST_F(DsptoolUnitTest, TheBuiltInUnitServesEveryCommandInProcess) {
    const RunResult identify = Run({"--simulate", "identify"});
    ASSERT_EQ(identify.status, 0) << identify.err;
    EXPECT_EQ(identify.out, "DSP-K720T-EQ-V200\n");
    ASSERT_EQ(Run({"--simulate", "--quiet", "read", File("a.dsps")}).status, 0);
    ASSERT_EQ(Run({"set", File("a.dsps"), "out3.gain=-12"}).status, 0);
    const RunResult write = Run({"--simulate", "--quiet", "write", File("a.dsps")});
    EXPECT_EQ(write.status, 0) << write.err;
    EXPECT_TRUE(write.err.empty()) << write.err;
    const RunResult slots = Run({"--simulate", "slots", "--lang", "zh"});
    ASSERT_EQ(slots.status, 0) << slots.err;
    EXPECT_EQ(slots.out, "1\tPop\n2\tRock\n3\tJazz\n4\tVocal\n5\tBass\n6\tFlat\n");
}

// Off a terminal each transfer leaves one line when it starts and one when it ends, and the bar is
// over before the results.
TEST_F(DsptoolUnitTest, PipedProgressIsAStartAndAnEndLine) {
    const RunResult read = Run({"--simulate", "read", File("a.dsps")});
    ASSERT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(read.err,
              "reading the unit ...\nreading the unit 100%\nread the unit into " + File("a.dsps") + "\n");
    const RunResult recall = Run({"--simulate", "recall", "2"});
    ASSERT_EQ(recall.status, 0) << recall.err;
    EXPECT_EQ(recall.err,
              "reading the unit ...\nreading the unit 100%\nrecalling slot 2 ...\nrecalling slot 2 100%\n"
              "recalled slot 2\n");
    const RunResult identify = Run({"--simulate", "identify"});
    EXPECT_EQ(identify.err, "") << "identifying waits for no transfer";
}

TEST_F(DsptoolUnitTest, FailuresEndWithOneLineAndTheirStatus) {
    const std::vector<FailureCase> cases = {
        {{"--simulate", "recall", "9"}, 2, "9"},
        {{"--simulate", "factory-reset"}, 2, "--yes"},
        {{"--simulate", "store", "1", "   "}, 2, "The name can not be all spaces!"},
        {{"--simulate", "write", File("TUNE.DSPS")}, 2, ".dsps"},
        {{"--simulate", "load-all", File("missing.dspa")}, 2, "cannot open"},
        {{"--simulate", "firmware", File("unit.bin")}, 2, "not a firmware file"},
        {{"--simulate", "--quiet", "read", File("no/such/folder/a.dsps")}, 1, "cannot write the file"},
        {{"--simulate", "recall", "2", File("no-such-folder/r")}, 1, "cannot write the file there"},
        {{"--simulate", "--trace", File("no/such/folder/trace.txt"), "identify"},
         2,
         "cannot write the trace"},
    };
    ExpectFailures(cases);
}

// What a user sends with a bug report: the candidate units, the log on request (silent without),
// and a trace of every frame that a reader gets back in order.
TEST_F(DsptoolUnitTest, DevicesLogAndTraceSayWhatHappened) {
    const RunResult devices = Run({"--simulate", "devices"});
    ASSERT_EQ(devices.status, 0) << devices.err;
    EXPECT_EQ(devices.out, "sim:0\t0483:5750\trelease 0200\tusb -\topenable\tnot claimed\n");
    const RunResult quiet = Run({"--simulate", "identify"});
    ASSERT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err.find("dsp."), std::string::npos) << quiet.err;
    const RunResult verbose = Run({"--simulate", "--verbose", "identify"});
    ASSERT_EQ(verbose.status, 0);
    EXPECT_NE(verbose.err.find("dsp.link: connecting to the unit at sim:0"), std::string::npos)
        << verbose.err;
    // The window's rules, read the same way: later rules win.
    const struct {
        std::string rules;
        bool connecting;
    } rules[] = {{"dsp.link.info=true", true}, {"dsp.*=true\ndsp.link.info=false", false}};
    for (const auto& r : rules) {
        test_environment::Set("QT_LOGGING_RULES", r.rules);
        const RunResult ruled = Run({"--simulate", "identify"});
        test_environment::Unset("QT_LOGGING_RULES");
        EXPECT_EQ(ruled.err.find("dsp.link: connecting") != std::string::npos, r.connecting)
            << r.rules << ": " << ruled.err;
    }

    const RunResult traced =
        Run({"--simulate", "--trace", File("trace.txt"), "--quiet", "read", File("t.dsps")});
    ASSERT_EQ(traced.status, 0) << traced.err;
    std::ifstream file(File("trace.txt"));
    std::string error;
    const auto records = ReadTrace(file, &error);
    ASSERT_TRUE(records) << error;
    int out = 0;
    int in = 0;
    for (const TraceRecord& record : *records) {
        out += record.kind == TraceKind::kOut ? 1 : 0;
        in += record.kind == TraceKind::kIn ? 1 : 0;
        EXPECT_NE(record.kind, TraceKind::kBad);
    }
    ASSERT_FALSE(records->empty());
    EXPECT_EQ(records->front().text, "opened sim:0");
    EXPECT_GE(out, 19) << "the identity request and the 18 reads of the read-back";
    EXPECT_EQ(in, out) << "each frame answered";
}
