#include "cli/ProgressBar.h"

#include <fmt/format.h>

#include <algorithm>

ProgressBar::ProgressBar(std::ostream& out, bool terminal, bool quiet)
    : m_out(out), m_terminal(terminal), m_quiet(quiet) {}

void ProgressBar::Start(std::string label, int maximum) {
    Finish();
    m_label = std::move(label);
    m_maximum = std::max(maximum, 1);
    m_active = true;
    m_shown = -1;
    Draw(0);
}

void ProgressBar::Update(int position) {
    if (!m_active) {
        return;
    }
    Draw(std::clamp(position * 100 / m_maximum, 0, 100));
}

void ProgressBar::Finish() {
    if (m_active) {
        Draw(100);
    }
    Stop();
}

void ProgressBar::Stop() {
    if (!m_active) {
        return;
    }
    if (m_terminal && !m_quiet) {
        m_out << '\n' << std::flush;
    }
    m_active = false;
}

void ProgressBar::Note(std::string_view line) {
    if (m_quiet) {
        return;
    }
    if (m_active && m_terminal) {
        m_out << "\r\x1b[K" << line << '\n';
        const int shown = m_shown;
        m_shown = -1;
        Draw(shown);
        return;
    }
    m_out << line << '\n' << std::flush;
}

void ProgressBar::Draw(int percent) {
    if (m_quiet || percent == m_shown) {
        return;
    }
    m_shown = percent;
    if (!m_terminal) {
        m_out << fmt::format("{} {}%\n", m_label, percent) << std::flush;
        return;
    }
    const int filled = percent * kWidth / 100;
    m_out << fmt::format("\r{} [{}{}] {:3}%", m_label, std::string(static_cast<std::size_t>(filled), '#'),
                         std::string(static_cast<std::size_t>(kWidth - filled), '.'), percent)
          << std::flush;
}
