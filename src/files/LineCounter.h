#pragma once

#include "files/LineScanner.h"

#include <cstdint>
#include <string_view>

namespace verbilon {

// Counts the lines of a text fed in pieces of any size.
class LineCounter {
public:
    LineCounter() = default;
    explicit LineCounter(const LineScanner& scanner) : m_scanner(scanner) {}

    // Returns how many of the piece's bytes belong to the text: all of them, unless the text
    // ends in it.
    std::size_t feed(std::string_view piece) { return m_scanner.count(piece, m_starts, m_ends); }

    bool ended() const { return m_scanner.ended(); }
    // Line ends (CRs) so far.
    std::size_t lineEnds() const { return static_cast<std::size_t>(m_ends); }
    // Lines so far.
    std::int64_t count() const { return m_starts; }

private:
    LineScanner m_scanner;
    std::int64_t m_starts = 0;
    std::int64_t m_ends = 0;
};

} // namespace verbilon
