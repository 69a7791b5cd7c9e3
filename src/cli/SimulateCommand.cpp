#include <fmt/format.h>
#include <pthread.h>
#include <signal.h>
#include <CLI/CLI.hpp>

#include <chrono>
#include <memory>
#include <ostream>
#include <vector>

#include "cli/CliCommand.h"
#include "cli/Commands.h"
#include "link/HidIdentity.h"
#include "model/NumberText.h"
#include "model/ZT350Doc.h"
#include "sim/SimulatedUnit.h"
#include "sim/VirtualHidServer.h"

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
        sub.add_option("--listen", m_path, "Socket to serve the unit on")->required()->type_name("PATH");
        sub.add_option("--identity", m_identity, "Identity text the unit reports")
            ->default_str(SimulatedUnit::kDefaultIdentity);
        sub.add_option("--version", m_version, "USB version number the unit reports, e.g. 0x0200");
        sub.add_option("--dump", m_dumpPath, "Program file the live settings are written to on SIGUSR1")
            ->type_name("FILE");
        sub.add_option("--restart-ms", m_restartMs, "How long the unit is away after the updater step")
            ->check(CLI::NonNegativeNumber);
        sub.add_flag("--silent", m_faults.silent, "Fault: never answer");
        sub.add_flag("--garbage", m_faults.garbage, "Fault: answer with noise only");
        sub.add_option("--noise", m_faults.noiseBeforeReply, "Fault: noise bytes ahead of every reply");
        sub.add_option("--bad-checksum-every", m_faults.badChecksumEvery,
                       "Fault: every Nth reply has a bad check");
        sub.add_option("--send-again-every", m_faults.sendAgainEvery,
                       "Fault: every Nth write is answered 'send again'");
        sub.add_flag("--zero-length-data", m_faults.zeroLengthData, "Fault: reads are answered without data");
        sub.add_option("--split-reply-at", m_faults.splitReplyAt, "Fault: replies are cut after N bytes");
        sub.add_option("--remove-after", m_faults.removeAfterPackets,
                       "Fault: the unit leaves at its Nth command");
        sub.add_option("--refuse-step", m_faults.refuseStep,
                       "Fault: this firmware step (e.g. 0xB3) is always refused");
        sub.add_option("--refuse-with", m_faults.refuseKind,
                       "Fault: the reply kind a refused step gets (101 'send again' by default)");
    }

    int Run(const CliIo& io) override {
        HidIdentity identity = kUnitIdentity;
        if (!m_version.empty()) {
            std::uint16_t version = 0;
            if (!NumberText::WholeUnsigned(m_version, version)) {
                return io.Fail(kExitUsage, fmt::format("--version {}: not a 16-bit number", m_version));
            }
            identity.version = version;
        }

        // SIGINT, SIGTERM and SIGUSR1 are taken by sigwait below, in this thread only: block them
        // before any thread starts, so every thread inherits the block.
        sigset_t waited;
        sigemptyset(&waited);
        sigaddset(&waited, SIGINT);
        sigaddset(&waited, SIGTERM);
        sigaddset(&waited, SIGUSR1);
        pthread_sigmask(SIG_BLOCK, &waited, nullptr);

        auto unit = std::make_shared<SimulatedUnit>();
        unit->SetHidIdentity(identity);
        if (!m_identity.empty()) {
            unit->SetIdentityText(m_identity);
        }
        if (m_restartMs >= 0) {
            unit->SetRestartDelay(std::chrono::milliseconds(m_restartMs));
        }
        unit->SetFaults(m_faults);
        VirtualHidServer server(unit);
        if (!server.Listen(m_path)) {
            return io.Fail(kExitUnit, fmt::format("cannot serve at {}", m_path));
        }
        io.Note(fmt::format("serving the simulated unit at {}; stop with Ctrl-C", m_path));
        int received = 0;
        while (sigwait(&waited, &received) == 0 && received == SIGUSR1) {
            Dump(*unit, io);
        }
        server.Stop();
        return kExitOk;
    }

private:
    void Dump(SimulatedUnit& unit, const CliIo& io) const {
        if (m_dumpPath.empty()) {
            return;
        }
        std::vector<std::uint8_t> file;
        unit.WithMemory([&file](UnitMemory& memory) { file = CZT350Doc::ProgramFileOf(*memory.Image(0)); });
        if (WriteWholeFile(m_dumpPath, file) != FileResult::Ok) {
            io.err << fmt::format("dsptool: cannot write {}\n", m_dumpPath) << std::flush;
        }
    }

    std::string m_path;
    std::string m_dumpPath;
    std::string m_identity;
    std::string m_version;
    int m_restartMs = -1;
    UnitFaults m_faults;
};

}  // namespace

std::unique_ptr<CliCommand> MakeSimulateCommand() {
    return std::make_unique<SimulateCommand>();
}
