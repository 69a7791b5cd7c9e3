#include "cli/ProgressBar.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

constexpr const char* kWipeLine = "\r\x1b[K";

}  // namespace

ProgressBar::ProgressBar(std::ostream& out, bool terminal, bool quiet)
    : m_out(out), m_terminal(terminal), m_quiet(quiet) {}

void ProgressBar::Start(std::string label, int maximum) {
    Finish();
    m_label = std::move(label);
    m_maximum = std::max(maximum, 1);
    m_active = true;
    m_percent = 0;
    m_drawn = -1;
    if (!Shown()) {
        return;
    }
    if (m_terminal) {
        Draw(0);
    } else {
        m_out << m_label << " ...\n" << std::flush;
    }
}

void ProgressBar::Update(int position) {
    if (!m_active) {
        return;
    }
    m_percent = std::clamp(position * 100 / m_maximum, 0, 100);
    Draw(m_percent);
}

void ProgressBar::Finish() {
    if (!m_active) {
        return;
    }
    m_percent = 100;
    if (Shown()) {
        if (m_terminal) {
            Draw(100);
            m_out << '\n' << std::flush;
        } else {
            m_out << m_label << " 100%\n" << std::flush;
        }
    }
    m_active = false;
}

void ProgressBar::Stop() {
    if (!m_active) {
        return;
    }
    if (Shown()) {
        if (!m_terminal) {
            m_out << fmt::format("{} stopped at {}%\n", m_label, m_percent) << std::flush;
        } else if (m_percent == 0) {
            m_out << kWipeLine << std::flush;
        } else {
            m_out << '\n' << std::flush;
        }
    }
    m_active = false;
}

void ProgressBar::Discard() {
    if (Shown() && m_terminal) {
        m_out << kWipeLine << std::flush;
    }
    m_active = false;
}

void ProgressBar::Note(std::string_view line) {
    if (m_quiet) {
        return;
    }
    if (m_active && m_terminal) {
        m_out << kWipeLine << line << '\n';
        m_drawn = -1;
        Draw(m_percent);
        return;
    }
    m_out << line << '\n' << std::flush;
}

void ProgressBar::Draw(int percent) {
    if (!Shown() || !m_terminal || percent == m_drawn) {
        return;
    }
    m_drawn = percent;
    const int filled = percent * kWidth / 100;
    m_out << fmt::format("\r{} [{}{}] {:3}%", m_label, std::string(static_cast<std::size_t>(filled), '#'),
                         std::string(static_cast<std::size_t>(kWidth - filled), '.'), percent)
          << std::flush;
}
