// The man page and the bash completion name every command the tool has: a new command must not
// be missing from either.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "cli/CliCommand.h"
#include "support/FileBytes.h"

namespace {

const std::filesystem::path kLinux = std::filesystem::path(DSP_SOURCE_DIR) / "packaging" / "linux";

// A regular expression for the word, each '-' also matching a man page's "\-".
std::string WordPattern(std::string_view word) {
    std::string pattern;
    for (char c : word) {
        pattern += c == '-' ? std::string("\\\\?-") : std::string(1, c);
    }
    return "(^|[^a-z\\\\-])" + pattern + "($|[^a-z\\\\-])";  // "set" is not found in "reset"
}

bool HasWord(const std::string& text, std::string_view word) {
    return std::regex_search(text, std::regex(WordPattern(word)));
}

}  // namespace

TEST(PackagingFiles, ManPageAndCompletionNameEveryCommand) {
    const std::string man = ReadText(kLinux / "man" / "dsptool.1.in");
    const std::string completion = ReadText(kLinux / "dsptool.bash-completion");
    ASSERT_FALSE(man.empty());
    ASSERT_FALSE(completion.empty());
    // The completion offers the commands from one list; the man page has a paragraph per command.
    std::smatch list;
    ASSERT_TRUE(std::regex_search(completion, list, std::regex("commands=\"([^\"]*)\"")));
    const std::string offered = list[1];
    std::string entries;
    const std::regex entry("\n\\.TP\n\\.B[IR]? ([^ \n]+)");
    for (auto it = std::sregex_iterator(man.begin(), man.end(), entry); it != std::sregex_iterator(); ++it) {
        entries += (*it)[1].str() + "\n";
    }
    for (const auto& command : MakeCommands()) {
        const std::string_view name = command->Name();
        EXPECT_TRUE(HasWord(offered, name)) << name << " is not offered by the completion";
        EXPECT_TRUE(HasWord(entries, name)) << name << " has no paragraph in the man page";
    }
    for (const char* option : {"--simulate", "--virtual-hid", "--lang", "--quiet", "--version", "--json"}) {
        EXPECT_TRUE(HasWord(completion, option)) << option;
        EXPECT_TRUE(HasWord(man, option)) << option;
    }
}
