#pragma once

#include "files/LineFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace verbilon {

// Where the lines of a file start, so that a line's entry takes one read: four bytes a line in a
// file under 4 GiB (Offset std::uint32_t), eight in a larger one. The starts are kept while they
// number no more than a bound; past it the lines are only counted.
template <typename Offset> class LineStarts {
public:
    LineStarts() = default;
    explicit LineStarts(LineFile file) : m_file(std::move(file)) {}

    // Reads the first size bytes of the file through, counting its lines and keeping where each
    // starts while they are at most maxStarts; false when the file cannot be read.
    bool read(std::int64_t size, std::size_t maxStarts) {
        m_starts.reserve(std::min<std::size_t>(static_cast<std::size_t>(size) / 12, maxStarts));
        m_kept = true;
        m_count = 0;
        if (!m_file.scanStarts(size, [&](std::int64_t start) {
                ++m_count;
                if (m_kept && m_starts.size() < maxStarts) {
                    m_starts.push_back(static_cast<Offset>(start));
                } else if (m_kept) {
                    m_kept = false;
                    m_starts = {};
                }
                return true;
            })) {
            return false;
        }
        m_starts.shrink_to_fit();
        return true;
    }

    // Whether the starts were kept: the lines numbered no more than the bound.
    bool kept() const { return m_kept; }
    std::int64_t count() const { return m_count; }
    // The memory the starts take.
    std::size_t bytes() const { return m_starts.capacity() * sizeof(Offset); }
    const LineFile& file() const { return m_file; }
    LineFile takeFile() && { return std::move(m_file); }

    // The entry of a line below the count, the starts kept.
    std::string entry(std::int64_t line) const {
        const auto at = static_cast<std::size_t>(line);
        return m_file.entryBetween(m_starts[at],
                                   at + 1 < m_starts.size() ? m_starts[at + 1] : m_file.textEnd());
    }

private:
    LineFile m_file;
    std::vector<Offset> m_starts;
    std::int64_t m_count = 0;
    bool m_kept = false;
};

} // namespace verbilon
