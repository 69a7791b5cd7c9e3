#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <optional>
#include <unordered_map>

#include "cli/CliCommand.h"
#include "cli/Commands.h"
#include "cli/TuningFile.h"
#include "cli/TuningParameters.h"
#include "model/ZT350Doc.h"

namespace {

using json = nlohmann::ordered_json;

// Exit statuses as diff(1) has them: the files are the same, they differ, or there was trouble.
constexpr int kExitSame = 0;
constexpr int kExitDiffer = 1;

constexpr int kUnitSlots = 6;

// diff A B [--json] [--slot N]: every parameter that differs between two tunings, in the names and
// units of show and set. A program file compares with the live program of an all-presets file, or
// with one of its slots; two all-presets files without --slot compare whole (live program, system
// area and slots 1..6).
class DiffCommand : public CliCommand {
public:
    std::string_view Name() const override { return "diff"; }
    std::string_view Summary() const override {
        return "List the parameters that differ between two tunings (exit 0 same, 1 differ, 2 trouble)";
    }
    void Configure(CLI::App& sub) override {
        sub.add_option("A", files_[0], "First tuning (.dsps or .dspa)")->required();
        sub.add_option("B", files_[1], "Second tuning (.dsps or .dspa)")->required();
        sub.add_flag("--json", json_, "Print one JSON document instead of text");
        sub.add_option("--slot", slot_, "Compare slot N (1..6) of each .dspa instead of its live program")
            ->check(CLI::Range(1, kUnitSlots));
    }
    int Run(const CliIo& io) override {
        const TuningFileKind kinds[2] = {KindOfFile(files_[0]), KindOfFile(files_[1])};
        const bool anyAll = kinds[0] == TuningFileKind::AllPresets || kinds[1] == TuningFileKind::AllPresets;
        if (slot_ && !anyAll) {
            return io.Fail(kExitUsage, "--slot chooses a slot of a .dspa file; neither file is one");
        }
        const bool whole =
            !slot_ && kinds[0] == TuningFileKind::AllPresets && kinds[1] == TuningFileKind::AllPresets;
        TuningParameters sides[2];
        for (int side = 0; side < 2; ++side) {
            if (const int status = Load(files_[side], kinds[side], whole, sides[side], io);
                status != kExitOk) {
                return status;
            }
        }
        const json differences = Differences(sides[0], sides[1]);
        if (json_) {
            json report = {{"a", files_[0]}, {"b", files_[1]}};
            if (slot_) {
                report["slot"] = *slot_;
            }
            report["same"] = differences.empty();
            report["differences"] = differences;
            io.out << report.dump(2, ' ', false, json::error_handler_t::replace) << '\n';
        } else {
            PrintText(sides[0], differences, io);
        }
        return differences.empty() ? kExitSame : kExitDiffer;
    }

private:
    // The parameters of one file: its program, a slot, or (whole) everything an all-presets file holds.
    int Load(const std::string& file, TuningFileKind kind, bool whole, TuningParameters& out,
             const CliIo& io) {
        CZT350Doc doc;
        if (const int status = LoadTuningFile(doc, file, kind, io); status != kExitOk) {
            return status;
        }
        if (kind == TuningFileKind::AllPresets && slot_) {
            out = StoredProgramParameters(doc, *slot_, "");
            return kExitOk;
        }
        out = ProgramParameters(doc);
        if (whole) {
            const TuningParameters system = SystemParameters(TheDeviceImage());
            out.insert(out.end(), system.begin(), system.end());
            for (int slot = 1; slot <= kUnitSlots; ++slot) {
                const TuningParameters stored =
                    StoredProgramParameters(doc, slot, fmt::format("slot{}.", slot));
                out.insert(out.end(), stored.begin(), stored.end());
            }
        }
        return kExitOk;
    }

    // Both sides hold the same keys in the same order (they were built alike); compared by key all
    // the same, so an order change can never pair the wrong values.
    static json Differences(const TuningParameters& a, const TuningParameters& b) {
        std::unordered_map<std::string, const TuningParameter*> byKey;
        for (const TuningParameter& parameter : b) {
            byKey.emplace(parameter.key, &parameter);
        }
        json differences = json::array();
        for (const TuningParameter& parameter : a) {
            const auto other = byKey.find(parameter.key);
            const json& theirs = other == byKey.end() ? json() : other->second->value;
            if (parameter.value != theirs) {
                differences.push_back({{"key", parameter.key},
                                       {"a", parameter.value},
                                       {"b", theirs},
                                       {"unit", parameter.unit}});
            }
        }
        return differences;
    }

    static void PrintText(const TuningParameters& a, const json& differences, const CliIo& io) {
        std::unordered_map<std::string, const TuningParameter*> byKey;
        for (const TuningParameter& parameter : a) {
            byKey.emplace(parameter.key, &parameter);
        }
        for (const json& difference : differences) {
            const TuningParameter& parameter = *byKey.at(difference["key"].get<std::string>());
            const json& before = difference["a"];
            const json& after = difference["b"];
            const std::string unit = parameter.unit.empty() ? "" : " " + std::string(parameter.unit);
            const auto withUnit = [&](const json& value) {
                return FormatParameterValue(parameter, value) + (value.is_number() ? unit : "");
            };
            // "-3.5 -> -1.0 dB" when both are numbers, "24 dB/Oct -> off" otherwise.
            const std::string line =
                before.is_number() && after.is_number()
                    ? fmt::format("{}: {} -> {}{}", parameter.key, FormatParameterValue(parameter, before),
                                  FormatParameterValue(parameter, after), unit)
                    : fmt::format("{}: {} -> {}", parameter.key, withUnit(before), withUnit(after));
            io.out << line << '\n';
        }
    }

    std::string files_[2];
    bool json_ = false;
    std::optional<int> slot_;
};

}  // namespace

std::unique_ptr<CliCommand> MakeDiffCommand() {
    return std::make_unique<DiffCommand>();
}
