/*
 * Draws a progress bar in place on a terminal, or writes a start line and an end line elsewhere.
 * Start resets the state and draws 0%, Update turns a position into a percentage, and Finish, Stop
 * or Discard end the bar. Each of these clears active_, so later calls do nothing until the next
 * Start. Note writes a line above a running bar and redraws the bar, and Draw writes only when the
 * percentage changes.
 */
#include "cli/ProgressBar.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

// A carriage return, then the ANSI erase-to-end-of-line sequence, which clears the bar's line.
constexpr const char* kWipeLine = "\r\x1b[K";

}  // namespace

ProgressBar::ProgressBar(std::ostream& out, bool terminal, bool quiet)
    : out_(out), terminal_(terminal), quiet_(quiet) {}

void ProgressBar::Start(std::string label, int maximum) {
    // Ending any running bar first keeps two bars from sharing a line.
    Finish();
    label_ = std::move(label);
    // A maximum below 1 is raised to 1, so Update never divides by zero.
    maximum_ = std::max(maximum, 1);
    active_ = true;
    percent_ = 0;
    drawn_ = -1;
    if (!Shown()) {
        return;
    }
    if (terminal_) {
        Draw(0);
    } else {
        out_ << label_ << " ...\n" << std::flush;
    }
}

void ProgressBar::Update(int position) {
    if (!active_) {
        return;
    }
    // Integer division, then a clamp: position 7 of 20 gives 35%, and positions past the maximum
    // show 100%.
    percent_ = std::clamp(position * 100 / maximum_, 0, 100);
    Draw(percent_);
}

void ProgressBar::Finish() {
    if (!active_) {
        return;
    }
    percent_ = 100;
    if (Shown()) {
        if (terminal_) {
            Draw(100);
            out_ << '\n' << std::flush;
        } else {
            out_ << label_ << " 100%\n" << std::flush;
        }
    }
    active_ = false;
}

void ProgressBar::Stop() {
    if (!active_) {
        return;
    }
    if (Shown()) {
        if (!terminal_) {
            out_ << fmt::format("{} stopped at {}%\n", label_, percent_) << std::flush;
        } else if (percent_ == 0) {
            out_ << kWipeLine << std::flush;
        } else {
            out_ << '\n' << std::flush;
        }
    }
    active_ = false;
}

void ProgressBar::Discard() {
    if (Shown() && terminal_) {
        out_ << kWipeLine << std::flush;
    }
    active_ = false;
}

void ProgressBar::Note(std::string_view line) {
    if (quiet_) {
        return;
    }
    if (active_ && terminal_) {
        out_ << kWipeLine << line << '\n';
        // The wipe erased the bar, so forgetting the drawn percentage forces the redraw.
        drawn_ = -1;
        Draw(percent_);
        return;
    }
    out_ << line << '\n' << std::flush;
}

void ProgressBar::Draw(int percent) {
    // Off a terminal, Start, Finish and Stop print their own lines instead.
    if (!Shown() || !terminal_ || percent == drawn_) {
        return;
    }
    drawn_ = percent;
    // At 50%, 15 of the 30 cells are filled.
    const int filled = percent * kWidth / 100;
    out_ << fmt::format("\r{} [{}{}] {:3}%", label_, std::string(static_cast<std::size_t>(filled), '#'),
                        std::string(static_cast<std::size_t>(kWidth - filled), '.'), percent)
         << std::flush;
}
