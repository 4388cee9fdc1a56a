#pragma once

#include "files/LineScanner.h"

#include <bit>
#include <cstddef>
#include <cstdint>

namespace verbilon {

// Where the lines of a text fed in pieces start, by the line rules of LineScanner.
class LineStarts {
public:
    // Calls onStart(offset) at the start of each line of the piece, which stands at `offset` in
    // the text, until it returns false. Returns where the text ends when it ends in the piece (a
    // NUL at the start of a line) or onStart stopped, else -1.
    template <typename OnStart>
    std::int64_t feed(const char* text, std::size_t size, std::int64_t offset, OnStart onStart) {
        const auto at = [offset](std::size_t i) { return offset + static_cast<std::int64_t>(i); };
        std::size_t i = 0;
        if (m_atLineStart) {
            if (m_afterCr && size > 0 && text[0] == '\n') {
                i = 1;
            }
            m_afterCr = m_afterCr && size == 0;
            if (i == size) {
                return -1;
            }
            if (text[i] == '\0') {
                return at(i);
            }
            if (!onStart(at(i))) {
                return at(size);
            }
            m_atLineStart = false;
        }
        // Within a line from here on: every CR ends one, and the next starts after it (and after
        // the LF of a CR LF).
        std::int64_t end = -1;
        const auto lineEnd = [&](std::size_t cr) {
            std::size_t start = cr + 1;
            if (start < size && text[start] == '\n') {
                ++start;
            } else if (start == size) {
                m_afterCr = true;
            }
            if (start == size) {
                m_atLineStart = true;
                return false;
            }
            if (text[start] == '\0') {
                end = at(start);
                return false;
            }
            if (!onStart(at(start))) {
                end = at(size);
                return false;
            }
            return true;
        };
        for (; i < size; i += 16) {
            for (unsigned crs = LineScanner::crMask(text + i, size - i); crs != 0; crs &= crs - 1) {
                if (!lineEnd(i + static_cast<std::size_t>(std::countr_zero(crs)))) {
                    return end;
                }
            }
        }
        return -1;
    }

private:
    bool m_atLineStart = true;
    bool m_afterCr = false;
};

} // namespace verbilon
