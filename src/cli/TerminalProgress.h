#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace verbilon {

// A one-line progress bar for a terminal, redrawn in place only when what it shows changes.
class TerminalProgress {
public:
    explicit TerminalProgress(std::ostream& out) : m_out(out) {}

    // Shown after the bar: what is in progress.
    void setLabel(std::string label) { m_label = std::move(label); }

    void setVisible(bool visible);
    void setMaximum(std::int64_t maximum);
    void setPosition(std::int64_t position);

private:
    void draw();

    std::ostream& m_out;
    std::string m_label;
    bool m_visible = false;
    std::int64_t m_maximum = 0;
    std::int64_t m_position = 0;
    std::string m_shown;
};

} // namespace verbilon
