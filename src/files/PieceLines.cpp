/*
 * Builds an index in readThrough(), then answers entry() with a binary search in it. readThrough()
 * has to come first, since it sets the counts, the number of lines and the text end that entry()
 * relies on.
 */
#include "files/PieceLines.h"

#include "files/LineCounter.h"

#include <algorithm>

namespace verbilon {

bool PieceLines::readThrough(std::int64_t size, char* buffer, std::size_t bufferSize) {
    LineCounter counter;
    std::int64_t offset = 0;
    while (offset < size && !counter.ended()) {
        std::size_t got = 0;
        const auto want = static_cast<std::size_t>(
            std::min<std::int64_t>(size - offset, static_cast<std::int64_t>(bufferSize)));
        if (InputFile::readAt(m_file.fd(), offset, buffer, want, got)) {
            return false;
        }
        if (got == 0) {
            break;
        }
        for (std::size_t from = 0; from < got && !counter.ended(); from += PieceSize) {
            // Pushed before the piece is fed, so element i is the number of line ends in front of
            // byte i * PieceSize.
            m_lineEndsBefore.push_back(counter.lineEnds());
            offset += static_cast<std::int64_t>(
                counter.feed(std::string_view(buffer + from, std::min(PieceSize, got - from))));
        }
    }
    m_count = counter.count();
    m_file.setTextEnd(static_cast<std::uint64_t>(offset));
    return true;
}

// The piece that holds the line end before the line, then the line from there.
std::string PieceLines::entry(std::int64_t line, char* buffer, std::size_t size) const {
    std::uint64_t from = 0;
    if (line > 0) {
        const std::vector<std::uint64_t>& before = m_lineEndsBefore;
        const auto at = static_cast<std::size_t>(
            std::lower_bound(before.begin(), before.end(), static_cast<std::uint64_t>(line)) -
            before.begin() - 1);
        const std::uint64_t pieceFrom = std::uint64_t{at} * PieceSize;
        std::size_t got = 0;
        if (InputFile::readAt(m_file.fd(), static_cast<std::int64_t>(pieceFrom), buffer,
                              static_cast<std::size_t>(
                                  std::min<std::uint64_t>(PieceSize, m_file.textEnd() - pieceFrom)),
                              got)) {
            return {};
        }
        // The line ends still to pass inside this piece: 3 - 0 = 3 in that example.
        const std::size_t after = LineScanner::afterLineEnds(
            std::string_view(buffer, got), static_cast<std::uint64_t>(line) - before[at]);
        if (after == std::string_view::npos) {
            return {};
        }
        from = pieceFrom + after;
    }
    return m_file.entryFrom(from, line > 0, buffer, size);
}

} // namespace verbilon
