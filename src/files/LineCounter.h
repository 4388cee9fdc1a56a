#pragma once

#include "files/LineScanner.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace verbilon {

// Counts the lines of a text fed in pieces of any size, by the rules of LineScanner.
class LineCounter {
public:
    // Returns how many of the piece's bytes belong to the text: all of them, unless the text
    // ends in it.
    std::size_t feed(std::string_view piece) {
        if (m_ended) {
            return 0;
        }
        const char* data = piece.data();
        std::size_t n = piece.size();
        // A NUL where a line starts ends the text.
        for (const char* nul = static_cast<const char*>(std::memchr(data, '\0', n)); nul != nullptr;
             nul = static_cast<const char*>(std::memchr(nul + 1, '\0', data + n - nul - 1))) {
            const auto at = static_cast<std::size_t>(nul - data);
            const char before = at >= 1 ? data[at - 1] : m_last;
            const char beforeThat = at >= 2 ? data[at - 2] : at == 1 ? m_last : m_beforeLast;
            if ((m_seen == 0 && at == 0) || before == '\r' ||
                (before == '\n' && beforeThat == '\r')) {
                n = at;
                m_ended = true;
                break;
            }
        }
        if (n == 0) {
            return 0;
        }
        m_lineEnds += LineScanner::countCr(data, n);
        m_beforeLast = n >= 2 ? data[n - 2] : m_last;
        m_last = data[n - 1];
        m_seen += n;
        return n;
    }

    bool ended() const { return m_ended; }
    // Line ends (CRs) so far.
    std::size_t lineEnds() const { return m_lineEnds; }

    // Lines so far; a line end at the very end starts no further line.
    std::int64_t count() const {
        const bool open = m_seen > 0 && m_last != '\r' && !(m_last == '\n' && m_beforeLast == '\r');
        return static_cast<std::int64_t>(m_lineEnds) + (open ? 1 : 0);
    }

private:
    std::size_t m_lineEnds = 0;
    std::size_t m_seen = 0;
    char m_last = 0;
    char m_beforeLast = 0;
    bool m_ended = false;
};

} // namespace verbilon
