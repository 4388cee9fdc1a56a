#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace verbilon {

// Lines on their way to one letter file, in order: each text followed by CR LF.
class LetterLines {
public:
    LetterLines() = default;
    explicit LetterLines(std::string_view text) { add(text); }

    void add(std::string_view text) {
        m_starts.push_back(m_bytes.size());
        m_bytes.append(text);
        m_bytes.append("\r\n", 2);
    }
    void clear() {
        m_bytes.clear();
        m_starts.clear();
    }

    std::size_t count() const { return m_starts.size(); }
    bool empty() const { return m_starts.empty(); }
    // All lines with their line ends, as they go into the file.
    std::string_view bytes() const { return m_bytes; }
    // One line with its line end.
    std::string_view line(std::size_t index) const {
        const std::size_t end = index + 1 < m_starts.size() ? m_starts[index + 1] : m_bytes.size();
        return std::string_view(m_bytes).substr(m_starts[index], end - m_starts[index]);
    }

private:
    std::string m_bytes;
    std::vector<std::size_t> m_starts;
};

} // namespace verbilon
