#pragma once

#include <ostream>
#include <string>
#include <string_view>

// Progress of a long transfer on stderr: a bar redrawn in place on a terminal, otherwise one plain
// "label NN%" line whenever the percentage changes. Quiet shows nothing.
class ProgressBar {
public:
    static constexpr int kWidth = 30;

    ProgressBar(std::ostream& out, bool terminal, bool quiet);

    // A new bar for positions 0..maximum; one that is running is finished first.
    void Start(std::string label, int maximum);
    void Update(int position);
    // The work is done: the bar shows 100% and ends its line.
    void Finish();
    // The work ended early: the bar ends its line where it stood.
    void Stop();
    // A line of text above the bar (the bar is drawn again below it on a terminal).
    void Note(std::string_view line);
    bool Active() const { return m_active; }

private:
    void Draw(int percent);

    std::ostream& m_out;
    bool m_terminal;
    bool m_quiet;
    bool m_active = false;
    std::string m_label;
    int m_maximum = 0;
    int m_shown = -1;  // the percentage last shown
};
