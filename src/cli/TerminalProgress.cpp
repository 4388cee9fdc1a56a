/*
 * Builds a text line from a maximum and a position and overwrites the previous one on the
 * terminal. Showing the bar resets both numbers, so the maximum must be set after
 * setVisible(true), and before positions, which are clamped to it.
 */
#include "cli/TerminalProgress.h"

#include <algorithm>

namespace verbilon {

namespace {

constexpr int BarWidth = 30;

} // namespace

void TerminalProgress::setVisible(bool visible) {
    if (visible == m_visible) {
        return;
    }
    m_visible = visible;
    if (visible) {
        m_maximum = 0;
        m_position = 0;
        draw();
    } else {
        m_out << "\r\033[K" << std::flush;
        // Without this, an identical first line at the next showing would count as already drawn.
        m_shown.clear();
    }
}

void TerminalProgress::setMaximum(std::int64_t maximum) {
    m_maximum = std::max<std::int64_t>(maximum, 0);
    draw();
}

void TerminalProgress::setPosition(std::int64_t position) {
    m_position = std::clamp<std::int64_t>(position, 0, m_maximum);
    draw();
}

void TerminalProgress::draw() {
    if (!m_visible) {
        return;
    }
    // A maximum of 0 shows an empty bar instead of dividing by zero; 1 of 3 gives 33% and 10
    // marks.
    const std::int64_t percent = m_maximum > 0 ? m_position * 100 / m_maximum : 0;
    const std::int64_t filled = m_maximum > 0 ? m_position * BarWidth / m_maximum : 0;
    std::string line = "[" + std::string(static_cast<std::size_t>(filled), '#') +
                       std::string(static_cast<std::size_t>(BarWidth - filled), ' ') + "] ";
    const std::string number = std::to_string(percent);
    line +=
        std::string(3 - std::min<std::size_t>(3, number.size()), ' ') + number + "%  " + m_label;
    if (line != m_shown) {
        m_shown = line;
        m_out << "\r\033[K" << line << std::flush;
    }
}

} // namespace verbilon
