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
        sub.add_option("FILE", m_file, "Program file (.dsps) to edit in place")->required();
        sub.add_option("EDITS", m_edits, "Edits such as out2.band5.gain=-3.5 or out0.hp.freq=80")->required();
        std::string keys = "Keys:\n";
        for (const auto& line : EditKeyHelp()) {
            keys += "  " + line + "\n";
        }
        sub.footer(keys);
    }
    int Run(const CliIo& io) override {
        std::vector<Edit> edits;
        for (const auto& text : m_edits) {
            auto parsed = ParseEdit(text);
            if (const auto* error = std::get_if<EditError>(&parsed)) {
                return io.Fail(kExitUsage, error->message + "; file not changed");
            }
            edits.push_back(std::get<Edit>(std::move(parsed)));
        }
        const TuningFileKind kind = KindOfFile(m_file);
        if (kind != TuningFileKind::Program) {
            return io.Fail(kExitUsage, fmt::format("{}: set edits program files (.dsps) only", m_file));
        }
        CZT350Doc doc;
        if (const int status = LoadTuningFile(doc, m_file, kind, io); status != kExitOk) {
            return status;
        }
        for (const Edit& edit : edits) {
            ApplyEdit(doc.GetData(), edit);
        }
        if (doc.SaveProgramFile(m_file) != FileResult::Ok) {
            return io.Fail(kExitWrite, fmt::format("{}: cannot write the file", m_file));
        }
        io.Note(fmt::format("{}: {} edit{} written", m_file, edits.size(), edits.size() == 1 ? "" : "s"));
        return kExitOk;
    }

private:
    std::string m_file;
    std::vector<std::string> m_edits;
};

}  // namespace

std::unique_ptr<CliCommand> MakeSetCommand() {
    return std::make_unique<SetCommand>();
}
