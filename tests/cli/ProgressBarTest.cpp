/*
 * Runs a ProgressBar through scripted sequences of Start, Update, Note, Finish, Stop and Discard,
 * writing into a string stream, and compares what a terminal would end up showing with the
 * expected lines. Screen replays carriage returns, the erase-to-end-of-line escape and newlines
 * onto line buffers, so redrawn bar frames collapse to their last state. Each case also sets
 * whether the stream counts as a terminal and whether the bar is quiet. After every case the bar
 * must be inactive, and on a terminal the cursor must not be left partway along a line.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/ProgressBar.h"

namespace {

// The lines a terminal shows for the text written to it: a carriage return goes back to the start
// of the line, ESC [ K wipes the line from there, a newline starts the next one.
std::vector<std::string> Screen(const std::string& text) {
    // Starts with one empty line so text written before any newline has a line to land on.
    std::vector<std::string> lines(1);
    std::size_t column = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::string& line = lines.back();
        // The escape is three characters: i skips the two after ESC here and the loop's ++i skips
        // the third. Cutting the line at the column wipes what a longer earlier frame left to the
        // right.
        if (text.compare(i, 3, "\x1b[K") == 0) {
            line.resize(column);
            i += 2;
        } else if (text[i] == '\r') {
            column = 0;
        } else if (text[i] == '\n') {
            lines.emplace_back();
            column = 0;
        } else {
            // After a carriage return characters overwrite in place, so a shorter redraw keeps the
            // tail of a longer one unless the escape wiped it.
            if (column < line.size()) {
                line[column] = text[i];
            } else {
                line += text[i];
            }
            ++column;
        }
    }
    // Output ending in a newline leaves an empty last line, dropped so "abc\n" gives one line; an
    // empty output gives no lines at all.
    if (lines.back().empty()) {
        lines.pop_back();
    }
    return lines;
}

using Steps = std::function<void(ProgressBar&)>;

}  // namespace

// What remains on a terminal and what a pipe receives, for each way a transfer can go.
TEST(ProgressBar, TerminalsShowABarThatEndsCleanlyPipesGetAStartAndAnEndLine) {
    const std::string full = "reading [" + std::string(ProgressBar::kWidth, '#') + "] 100%";
    // At 4 of 10 the bar expects 12 filled marks, and the percentage is padded to the same four
    // characters as "100%".
    const std::string atForty =
        "reading [" + std::string(12, '#') + std::string(ProgressBar::kWidth - 12, '.') + "]  40%";
    struct Case {
        const char* name;
        bool terminal;
        bool quiet;
        Steps steps;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"finished",
         true,
         false,
         [](ProgressBar& b) {
             b.Start("reading", 10);
             b.Update(4);
             b.Finish();
         },
         {full}},
        {"stopped on the way",
         true,
         false,
         [](ProgressBar& b) {
             b.Start("reading", 10);
             b.Update(4);
             b.Stop();
         },
         {atForty}},
        {"stopped before it moved",
         true,
         false,
         [](ProgressBar& b) {
             // A bar stopped before any Update leaves nothing on the screen.
             b.Start("reading", 10);
             b.Stop();
         },
         {}},
        {"not waited for",
         true,
         false,
         [](ProgressBar& b) {
             // Discard wipes the bar without leaving a final frame.
             b.Start("reading", 10);
             b.Update(4);
             b.Discard();
         },
         {}},
        {"a note while running",
         true,
         false,
         [](ProgressBar& b) {
             b.Start("reading", 10);
             b.Update(4);
             // The note must stay on its own line above the bar, which is redrawn after it.
             b.Note("unit restarts");
             b.Finish();
         },
         {"unit restarts", full}},
        {"piped and finished",
         false,
         false,
         [](ProgressBar& b) {
             b.Start("reading", 10);
             // On a pipe no Update adds a line: only a start line and an end line are written.
             for (int i = 0; i <= 10; ++i) {
                 b.Update(i);
             }
             b.Finish();
         },
         {"reading ...", "reading 100%"}},
        {"piped and stopped",
         false,
         false,
         [](ProgressBar& b) {
             b.Start("reading", 10);
             b.Update(4);
             b.Stop();
         },
         {"reading ...", "reading stopped at 40%"}},
        {"piped, a second bar finishes the first",
         false,
         false,
         [](ProgressBar& b) {
             b.Start("reading", 10);
             // Starting a second bar while the first is active finishes the first, writing its end
             // line.
             b.Start("writing", 10);
             b.Finish();
         },
         {"reading ...", "reading 100%", "writing ...", "writing 100%"}},
        {"quiet",
         true,
         true,
         [](ProgressBar& b) {
             // Quiet suppresses notes as well as the bar.
             b.Start("reading", 10);
             b.Update(4);
             b.Note("unit restarts");
             b.Stop();
         },
         {}},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        ProgressBar bar(out, c.terminal, c.quiet);
        c.steps(bar);
        // Every sequence must leave the bar inactive, including the one that starts a second bar.
        EXPECT_FALSE(bar.Active()) << c.name;
        EXPECT_EQ(Screen(out.str()), c.shown) << c.name;
        if (c.terminal) {
            // Passes when the output ends in a newline or when the terminal shows nothing after
            // the wipes.
            EXPECT_TRUE(out.str().empty() || out.str().back() == '\n' || Screen(out.str()).empty())
                << c.name << ": the cursor is left at the start of a line";
        }
    }
}
