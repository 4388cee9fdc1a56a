#pragma once

#include "files/LineFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace verbilon {

// A file's lines found without memory for each of them: reading the file through once counts the
// line ends before every 4 KiB piece of it, so that a line is found by reading the one piece where
// it starts, and then the line.
class PieceLines {
public:
    static constexpr std::size_t PieceSize = std::size_t{4} << 10;

    PieceLines() = default;
    explicit PieceLines(LineFile file) : m_file(std::move(file)) {}

    // Reads the first size bytes of the file through the buffer, whose size is a multiple of a
    // piece's; false when the file cannot be read.
    bool readThrough(std::int64_t size, char* buffer, std::size_t bufferSize);

    std::int64_t count() const { return m_count; }
    const LineFile& file() const { return m_file; }

    // The entry of a line below the count, read through the buffer (of at least 4 KiB; its first
    // size bytes are used).
    std::string entry(std::int64_t line, char* buffer, std::size_t size) const;

private:
    LineFile m_file;
    std::vector<std::uint64_t> m_lineEndsBefore; // each piece
    std::int64_t m_count = 0;
};

} // namespace verbilon
