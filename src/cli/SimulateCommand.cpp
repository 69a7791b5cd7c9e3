/*
 * Implements simulate. It parses an optional USB version and builds a factory that creates a
 * simulated unit with the chosen identity, restart delay and faults. The factory goes to
 * ServeUntilStopped with the socket path, and the server can create units itself. The server calls
 * the first callback once it is serving and the second on a dump request, which writes memory
 * image 0 as a program file. A missing socket bus maps to a usage error and an unusable path to a
 * unit error.
 */
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <chrono>
#include <memory>
#include <ostream>
#include <vector>

#include "cli/CliCommand.h"
#include "cli/Commands.h"
#include "cli/UnitServing.h"
#include "dsp/NumberText.h"
#include "link/HidIdentity.h"
#include "link/SystemBuses.h"
#include "model/ZT350Doc.h"
#include "sim/SimulatedUnit.h"

namespace {

// simulate --listen PATH: serves the simulated unit on a socket until interrupted, so that the
// tuning program, dsptool and other processes can be run against it (--virtual-hid PATH). With
// --dump FILE, SIGUSR1 writes the unit's live settings to FILE as a program file, so what reached
// the unit can be looked at with `dsptool show` while the unit keeps serving.
class SimulateCommand : public CliCommand {
public:
    std::string_view Name() const override { return "simulate"; }
    std::string_view Summary() const override {
        return "Serve the simulated unit on a socket until interrupted (for --virtual-hid PATH)";
    }
    void Configure(CLI::App& sub) override {
        sub.add_option("--listen", path_, "Socket to serve the unit on")->required()->type_name("PATH");
        sub.add_option("--identity", identity_, "Identity text the unit reports")
            ->default_str(SimulatedUnit::kDefaultIdentity);
        sub.add_option("--version", version_, "USB version number the unit reports, e.g. 0x0200");
        sub.add_option("--dump", dumpPath_, "Program file the live settings are written to on SIGUSR1")
            ->type_name("FILE");
        // restartMs_ starts at -1 to mean not given; the check admits 0 and larger values, which
        // are passed to the unit.
        sub.add_option("--restart-ms", restartMs_, "How long the unit is away after the updater step")
            ->check(CLI::NonNegativeNumber);
        sub.add_flag("--new-path-on-restart", newPathOnReturn_,
                     "The unit comes back under a new socket (PATH.N, PATH a link to it) after it was away");
        sub.add_flag("--silent", faults_.silent, "Fault: never answer");
        sub.add_flag("--garbage", faults_.garbage, "Fault: answer with noise only");
        sub.add_option("--noise", faults_.noiseBeforeReply, "Fault: noise bytes ahead of every reply");
        sub.add_option("--bad-checksum-every", faults_.badChecksumEvery,
                       "Fault: every Nth reply has a bad check");
        sub.add_option("--send-again-every", faults_.sendAgainEvery,
                       "Fault: every Nth write is answered 'send again'");
        sub.add_flag("--zero-length-data", faults_.zeroLengthData, "Fault: reads are answered without data");
        sub.add_option("--split-reply-at", faults_.splitReplyAt, "Fault: replies are cut after N bytes");
        sub.add_option("--remove-after", faults_.removeAfterPackets,
                       "Fault: the unit leaves at its Nth command");
        sub.add_option("--refuse-step", faults_.refuseStep,
                       "Fault: this firmware step (e.g. 0xB3) is always refused");
        sub.add_option("--refuse-with", faults_.refuseKind,
                       "Fault: the reply kind a refused step gets (101 'send again' by default)");
    }

    int Run(const CliIo& io) override {
        // Only the version field of kUnitIdentity changes, and only when --version is given.
        HidIdentity identity = kUnitIdentity;
        if (!version_.empty()) {
            std::uint16_t version = 0;
            // The text must be a whole unsigned number that fits 16 bits, such as 0x0200;
            // otherwise the command fails before serving.
            if (!NumberText::WholeUnsigned(version_, version)) {
                return io.Fail(kExitUsage, fmt::format("--version {}: not a 16-bit number", version_));
            }
            identity.version = version;
        }

        auto makeUnit = [&] {
            auto unit = std::make_shared<SimulatedUnit>();
            unit->SetHidIdentity(identity);
            // default_str only sets what the help shows, so an empty identity_ leaves the unit's
            // own identity text in place.
            if (!identity_.empty()) {
                unit->SetIdentityText(identity_);
            }
            // -1 means --restart-ms was not given, and then the unit keeps its own restart delay.
            if (restartMs_ >= 0) {
                unit->SetRestartDelay(std::chrono::milliseconds(restartMs_));
            }
            unit->SetFaults(faults_);
            return unit;
        };
        const ServeResult served = ServeUntilStopped(
            makeUnit, path_, newPathOnReturn_,
            [&] { io.Note(fmt::format("serving the simulated unit at {}; stop with Ctrl-C", path_)); },
            [&](SimulatedUnit& unit) { Dump(unit, io); });
        if (served == ServeResult::kNoSocketBus) {
            return io.Fail(kExitUsage, "simulate --listen: " + std::string(kNoVirtualHidBus));
        }
        if (served == ServeResult::kCannotListen) {
            return io.Fail(kExitUnit, fmt::format("cannot serve at {}", path_));
        }
        return kExitOk;
    }

private:
    // Called on each dump request while serving; without --dump it does nothing, and a failed
    // write only prints a message so the unit goes on serving.
    void Dump(SimulatedUnit& unit, const CliIo& io) const {
        if (dumpPath_.empty()) {
            return;
        }
        std::vector<std::uint8_t> file;
        // The image is read inside WithMemory and turned into a whole program file there.
        unit.WithMemory([&file](UnitMemory& memory) { file = CZT350Doc::ProgramFileOf(*memory.Image(0)); });
        if (WriteWholeFile(dumpPath_, file) != FileResult::Ok) {
            // Flushed at once, since the process keeps serving and the message would otherwise
            // wait in the buffer.
            io.err << fmt::format("dsptool: cannot write {}\n", dumpPath_) << std::flush;
        }
    }

    std::string path_;
    std::string dumpPath_;
    std::string identity_;
    std::string version_;
    int restartMs_ = -1;
    bool newPathOnReturn_ = false;
    UnitFaults faults_;
};

}  // namespace

std::unique_ptr<CliCommand> MakeSimulateCommand() {
    return std::make_unique<SimulateCommand>();
}
