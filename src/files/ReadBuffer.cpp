/*
 * Lends out one growing buffer for reads, and gives a text larger than Most a buffer that travels
 * with the result.
 */
#include "files/ReadBuffer.h"

#include "files/InputFile.h"

#include <algorithm>
#include <bit>

namespace verbilon {

char* ReadBuffer::forFile(std::int64_t size) {
    // A size of 100,000 gives 131,072, and 0 gives Least.
    const auto wanted = std::bit_ceil(static_cast<std::size_t>(
        std::clamp<std::int64_t>(size, Least, static_cast<std::int64_t>(Most))));
    if (m_buffer.size() < wanted) {
        m_buffer = AlignedBuffer(wanted, memoryFor(wanted));
    }
    return m_buffer.data();
}

// A text of up to Most bytes points into the shared buffer, so a later forFile() or readWhole()
// can overwrite or free it.
std::optional<ReadBuffer::Whole> ReadBuffer::readWhole(int fd, std::size_t size) {
    // Exactly the file's size, not filled before it is read into.
    Whole whole;
    char* const text = size <= Most ? forFile(static_cast<std::int64_t>(size))
                                    : (whole.own = AlignedBuffer(size, memoryFor(size))).data();
    std::size_t got = 0;
    if (InputFile::readAt(fd, 0, text, size, got)) {
        return std::nullopt;
    }
    whole.text = std::string_view(text, got);
    return whole;
}

} // namespace verbilon
