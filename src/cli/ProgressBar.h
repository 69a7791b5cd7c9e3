#pragma once

#include <ostream>
#include <string>
#include <string_view>

// Progress of a long transfer on stderr. On a terminal, a bar redrawn in place and ended before
// anything else is printed; otherwise (a pipe or a file) one line when the work starts and one
// when it ends, so logs stay short. Quiet shows nothing.
class ProgressBar {
public:
    static constexpr int kWidth = 30;

    ProgressBar(std::ostream& out, bool terminal, bool quiet);

    // A new bar for positions 0..maximum; one that is running is finished first.
    void Start(std::string label, int maximum);
    void Update(int position);
    // The work is done: the bar shows 100% and ends its line ("label 100%" off a terminal).
    void Finish();
    // The work ended early: the bar ends its line where it stood ("label stopped at N%" off a
    // terminal); a bar that never moved is wiped, so no "0%" is left behind.
    void Stop();
    // The work is not waited for: the bar goes without a trace on a terminal, and off a terminal
    // its start line gets no end line.
    void Discard();
    // A line of text above the bar (the bar is drawn again below it on a terminal).
    void Note(std::string_view line);
    bool Active() const { return active_; }

private:
    void Draw(int percent);
    bool Shown() const { return active_ && !quiet_; }

    std::ostream& out_;
    bool terminal_;
    bool quiet_;
    bool active_ = false;
    std::string label_;
    int maximum_ = 0;
    int percent_ = 0;  // where the work stands
    int drawn_ = -1;   // the percentage last drawn on a terminal
};
