#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <variant>

#include "cli/ApplyEdit.h"
#include "cli/CliCommand.h"
#include "cli/Commands.h"
#include "cli/EditKey.h"
#include "cli/TuningFile.h"
#include "model/ZT350Doc.h"

namespace {

// set FILE KEY=VALUE...: edits a program file offline through the record setters. Every edit is
// checked before the file is read; the file is rewritten only when all of them are valid.
class SetCommand : public CliCommand {
public:
    std::string_view Name() const override { return "set"; }
    std::string_view Summary() const override { return "Edit a program file (.dsps) offline: KEY=VALUE..."; }
    void Configure(CLI::App& sub) override {
        sub.add_option("FILE", file_, "Program file (.dsps) to edit in place")->required();
        sub.add_option("EDITS", edits_, "Edits such as out2.band5.gain=-3.5 or out0.hp.freq=80")->required();
        std::string keys = "Keys:\n";
        for (const auto& line : EditKeyHelp()) {
            keys += "  " + line + "\n";
        }
        sub.footer(keys);
    }
    int Run(const CliIo& io) override {
        std::vector<Edit> edits;
        for (const auto& text : edits_) {
            auto parsed = ParseEdit(text);
            if (const auto* error = std::get_if<EditError>(&parsed)) {
                return io.Fail(kExitUsage, error->message + "; file not changed");
            }
            edits.push_back(std::get<Edit>(std::move(parsed)));
        }
        const TuningFileKind kind = KindOfFile(file_);
        if (kind != TuningFileKind::Program) {
            return io.Fail(kExitUsage, fmt::format("{}: set edits program files (.dsps) only", file_));
        }
        CZT350Doc doc;
        if (const int status = LoadTuningFile(doc, file_, kind, io); status != kExitOk) {
            return status;
        }
        // An edit that leaves the bytes a save would write as they were changes nothing, and a
        // set whose edits change nothing writes nothing.
        const std::vector<std::uint8_t> unchanged = doc.SerializeProgram();
        std::vector<std::uint8_t> current = unchanged;
        std::size_t changing = 0;
        for (std::size_t i = 0; i < edits.size(); ++i) {
            ApplyEdit(doc.GetData(), edits[i]);
            std::vector<std::uint8_t> next = doc.SerializeProgram();
            if (next == current) {
                io.Note(fmt::format("{}: {}: no change", file_, edits_[i]));
            } else {
                ++changing;
            }
            current = std::move(next);
        }
        if (current == unchanged) {
            io.Note(fmt::format("{}: no change", file_));
            return kExitOk;
        }
        // Bytes after the program (a longer file) are not the program's, and stay as they were.
        const std::vector<std::uint8_t> tail = TrailingBytes(file_, CZT350Doc::kProgramFileSize);
        current.insert(current.end(), tail.begin(), tail.end());
        std::string problem;
        if (WriteWholeFile(file_, current, &problem) != FileResult::Ok) {
            return io.Fail(kExitWrite,
                           fmt::format("{}: cannot write the file ({}); file not changed", file_, problem));
        }
        io.Note(fmt::format("{}: {} edit{} written", file_, changing, changing == 1 ? "" : "s"));
        return kExitOk;
    }

private:
    std::string file_;
    std::vector<std::string> edits_;
};

}  // namespace

std::unique_ptr<CliCommand> MakeSetCommand() {
    return std::make_unique<SetCommand>();
}
