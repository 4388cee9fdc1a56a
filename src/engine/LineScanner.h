#pragma once

#include <cstring>
#include <string_view>

namespace verbilon {

// Walks a text line by line without copying it. A line ends at CR, or CR LF; an LF alone stays in
// its line; a NUL at the start of a line ends the text; a line end at the very end of the text
// starts no further line.
class LineScanner {
public:
    explicit LineScanner(std::string_view text)
        : m_pos(text.data()), m_end(text.data() + text.size()) {}

    // The next line's bytes up to its line end, a NUL inside not yet cut (see entry()).
    bool next(std::string_view& line) {
        if (m_pos == m_end || *m_pos == '\0') {
            return false;
        }
        const auto* cr = static_cast<const char*>(std::memchr(m_pos, '\r', m_end - m_pos));
        if (cr == nullptr) {
            line = std::string_view(m_pos, m_end - m_pos);
            m_pos = m_end;
            return true;
        }
        line = std::string_view(m_pos, cr - m_pos);
        m_pos = cr + 1;
        if (m_pos != m_end && *m_pos == '\n') {
            ++m_pos;
        }
        return true;
    }

    // A line's entry: its bytes up to the first NUL.
    static std::string_view entry(std::string_view line) {
        const auto* nul = static_cast<const char*>(std::memchr(line.data(), '\0', line.size()));
        return nul == nullptr ? line : line.substr(0, nul - line.data());
    }

private:
    const char* m_pos;
    const char* m_end;
};

} // namespace verbilon
