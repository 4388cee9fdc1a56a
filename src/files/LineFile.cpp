/*
 * Fetches the entry of a single line in three ways: from its known bounds, from its start alone,
 * or by its number. The number is turned into bounds by a scan from the start, and then read like
 * any other. A failed read in the first two gives an empty entry, the same as an empty line.
 */
#include "files/LineFile.h"

namespace verbilon {

namespace {

// The first read of a line: most entries are far shorter.
constexpr std::size_t FirstPiece = std::size_t{4} << 10;

} // namespace

LineFile LineFile::owning() && {
    if (!m_owned.valid()) {
        m_owned = FileDescriptor::duplicate(m_fd);
        m_fd = m_owned.get();
    }
    return std::move(*this);
}

std::string LineFile::entryBetween(std::uint64_t from, std::uint64_t to) const {
    if (to <= from) {
        return {};
    }
    // One byte past MaxEntry is enough for held() to see that the entry is too long.
    const std::uint64_t most = std::min<std::uint64_t>(to - from, MaxEntry + 1);
    std::string bytes;
    // A line of 10000 bytes without a NUL fills the first 4096 with no end found, so it is read
    // again from its start, whole. The second round has want == most and so is the last.
    for (std::uint64_t want = std::min<std::uint64_t>(most, FirstPiece);; want = most) {
        bytes.resize(static_cast<std::size_t>(want));
        std::size_t got = 0;
        if (InputFile::readAt(m_fd, static_cast<std::int64_t>(from), bytes.data(), bytes.size(),
                              got)) {
            return {};
        }
        const std::string_view entry = LineScanner::firstEntry(std::string_view(bytes.data(), got));
        if (entry.size() < got || got < want || want == most) {
            return std::string(held(entry));
        }
    }
}

std::string LineFile::entryFrom(std::uint64_t from, bool afterLineEnd, char* buffer,
                                std::size_t size) const {
    std::string entry;
    const auto onEntry = [&entry](std::int64_t, std::string& found) {
        entry = std::move(found);
        return false;
    };
    // The sink stops the scan after one entry. The buffer must have room for the 256 bytes of the
    // first read; later ones take up to size.
    EntriesOf<const decltype(onEntry)> sink(onEntry);
    LineScanner scanner = afterLineEnd ? LineScanner::afterLineEnd() : LineScanner();
    // Most lines are short: the first read takes a little.
    scan(Scan<decltype(sink)>{static_cast<std::int64_t>(from), static_cast<std::int64_t>(m_textEnd),
                              scanner, sink, buffer, size, 256});
    return entry;
}

std::string LineFile::entryOfLine(std::int64_t line) const {
    std::int64_t seen = -1;
    std::uint64_t from = 0;
    std::uint64_t to = m_textEnd;
    const auto onStart = [&](std::int64_t start) {
        if (++seen == line) {
            from = static_cast<std::uint64_t>(start);
            return true;
        }
        if (seen > line) {
            to = static_cast<std::uint64_t>(start);
            return false;
        }
        return true;
    };
    startsOf(static_cast<std::int64_t>(m_textEnd), onStart);
    return entryBetween(from, to);
}

} // namespace verbilon
