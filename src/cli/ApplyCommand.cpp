#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <array>
#include <charconv>
#include <fstream>
#include <optional>
#include <unordered_map>
#include <variant>

#include "cli/ApplyEdit.h"
#include "cli/CliCommand.h"
#include "cli/Commands.h"
#include "cli/EditKey.h"
#include "cli/TuningFile.h"
#include "cli/TuningParameters.h"
#include "model/ZT350Doc.h"

namespace {

using json = nlohmann::ordered_json;

// A changes file is a small text; anything this big is not one.
constexpr std::size_t kMaxChangesBytes = 16u << 20;

// The VALUE text of KEY=VALUE for a JSON value, read by the same parser as `set`'s arguments.
std::optional<std::string> EditText(const json& value) {
    if (value.is_boolean()) {
        return value.get<bool>() ? "on" : "off";
    }
    if (value.is_string()) {
        return value.get<std::string>();
    }
    std::array<char, 64> text{};
    std::to_chars_result written{};
    if (value.is_number_integer()) {
        written = std::to_chars(text.data(), text.data() + text.size(), value.get<long long>());
    } else if (value.is_number_unsigned()) {
        written = std::to_chars(text.data(), text.data() + text.size(), value.get<unsigned long long>());
    } else if (value.is_number_float()) {
        written = std::to_chars(text.data(), text.data() + text.size(), value.get<double>());  // shortest
    } else {
        return std::nullopt;
    }
    return std::string(text.data(), written.ptr);
}

// A value as show --json prints it: texts that are not UTF-8 have their bad bytes replaced, so a
// name printed that way still counts as unchanged when it comes back.
json AsPrinted(const json& value) {
    if (!value.is_string()) {
        return value;
    }
    return json::parse(value.dump(-1, ' ', false, json::error_handler_t::replace), nullptr, false);
}

// apply FILE CHANGES.json: the JSON object of show --json's "parameters" (or a whole show --json
// document) applied to a program file, each value through the parser `set` uses. Only values that
// differ from the file are applied; any bad key or value, or a change to a parameter apply cannot
// set, leaves the file as it was.
class ApplyCommand : public CliCommand {
public:
    std::string_view Name() const override { return "apply"; }
    std::string_view Summary() const override {
        return "Apply a JSON object of KEY: VALUE (as show --json prints) to a program file (.dsps)";
    }
    void Configure(CLI::App& sub) override {
        sub.add_option("FILE", file_, "Program file (.dsps) to edit in place")->required();
        sub.add_option("CHANGES", changes_,
                       "JSON file: {\"out2.band5.gain\": -3.5, ...} or show --json output")
            ->required();
        std::string keys = "Keys (as set takes them; values as show --json prints them):\n";
        for (const auto& line : EditKeyHelp()) {
            keys += "  " + line + "\n";
        }
        sub.footer(keys);
    }
    int Run(const CliIo& io) override {
        json changes;
        if (const int status = ReadChanges(changes, io); status != kExitOk) {
            return status;
        }
        const TuningFileKind kind = KindOfFile(file_);
        if (kind != TuningFileKind::Program) {
            return io.Fail(kExitUsage, fmt::format("{}: apply edits program files (.dsps) only", file_));
        }
        CZT350Doc doc;
        if (const int status = LoadTuningFile(doc, file_, kind, io); status != kExitOk) {
            return status;
        }
        const TuningParameters current = ProgramParameters(doc);
        std::unordered_map<std::string, const TuningParameter*> byKey;
        for (const TuningParameter& parameter : current) {
            byKey.emplace(parameter.key, &parameter);
        }

        std::vector<Edit> edits;
        for (const auto& [key, value] : changes.items()) {
            const auto known = byKey.find(key);
            if (known != byKey.end() && AsPrinted(known->second->value) == value) {
                continue;  // as the file has it
            }
            if (known != byKey.end() && !known->second->settable) {
                return io.Fail(
                    kExitUsage,
                    fmt::format("{}: apply and set change outN.* parameters only; file not changed", key));
            }
            const auto text = EditText(value);
            if (!text) {
                return io.Fail(
                    kExitUsage,
                    fmt::format("{}: the value must be a number, true/false or a text; file not changed",
                                key));
            }
            auto parsed = ParseEdit(key + "=" + *text);
            if (const auto* error = std::get_if<EditError>(&parsed)) {
                return io.Fail(kExitUsage, error->message + "; file not changed");
            }
            edits.push_back(std::get<Edit>(std::move(parsed)));
        }

        int changed = 0;
        for (const Edit& edit : edits) {
            changed += ApplyEditDetectingChange(doc.GetData(), edit) ? 1 : 0;
        }
        NoteWhatTheFileCannotHold(ProgramParameters(doc), changes, io);
        if (changed == 0) {
            io.Note(fmt::format("{}: no change; file not written", file_));
            return kExitOk;
        }
        if (doc.SaveProgramFile(file_) != FileResult::Ok) {
            return io.Fail(kExitUsage, fmt::format("{}: cannot write the file", file_));
        }
        io.Note(fmt::format("{}: {} change{} written", file_, changed, changed == 1 ? "" : "s"));
        return kExitOk;
    }

private:
    // A value rounded to the unit's step, or a band left off while its gain changed (a band with a
    // gain sounds), ends up other than asked: say so rather than leave the user to find out.
    static void NoteWhatTheFileCannotHold(const TuningParameters& result, const json& changes,
                                          const CliIo& io) {
        for (const TuningParameter& parameter : result) {
            const auto asked = changes.find(parameter.key);
            if (asked != changes.end() && AsPrinted(parameter.value) != *asked) {
                io.Note(fmt::format(
                    "dsptool: note: {} is {}, not {}", parameter.key,
                    FormatParameterValue(parameter, parameter.value),
                    asked->is_number() ? asked->dump() : FormatParameterValue(parameter, *asked)));
            }
        }
    }

    int ReadChanges(json& changes, const CliIo& io) const {
        std::ifstream in(changes_, std::ios::binary);
        if (!in) {
            return io.Fail(kExitUsage, fmt::format("{}: cannot open the file", changes_));
        }
        std::string text;
        std::array<char, 4096> chunk{};
        while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
            text.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
            if (text.size() > kMaxChangesBytes) {
                return io.Fail(kExitUsage, fmt::format("{}: too large for a changes file", changes_));
            }
        }
        json document = json::parse(text, nullptr, false);
        if (document.is_discarded() || !document.is_object()) {
            return io.Fail(
                kExitUsage,
                fmt::format("{}: not a JSON object of KEY: VALUE (see dsptool show --json)", changes_));
        }
        // A whole show --json document carries its parameters in one member.
        if (document.contains("parameters") && document["parameters"].is_object()) {
            document = std::move(document["parameters"]);
        }
        changes = std::move(document);
        return kExitOk;
    }

    std::string file_;
    std::string changes_;
};

}  // namespace

std::unique_ptr<CliCommand> MakeApplyCommand() {
    return std::make_unique<ApplyCommand>();
}
