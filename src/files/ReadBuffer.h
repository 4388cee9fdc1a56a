#pragma once

#include "files/AlignedBuffer.h"

#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <optional>
#include <string_view>

namespace verbilon {

// The buffer that files are read through, kept for the next read. It grows by doubling, from
// 64 KiB to the size of the largest file read, at most 16 MiB, so that the files read one after
// the other (the letters of a phrase) do not each take one of their own. Above 64 KiB it comes
// from the memory given, which outlives it (huge pages: filling it the first time takes few page
// faults).
class ReadBuffer {
public:
    static constexpr std::size_t Least = std::size_t{64} << 10;
    static constexpr std::size_t Most = std::size_t{16} << 20;

    explicit ReadBuffer(std::pmr::memory_resource* large = nullptr) : m_large(large) {}

    // At least as large as a file of this size, up to Most.
    char* forFile(std::int64_t size);
    char* data() const { return m_buffer.data(); }
    std::size_t size() const { return m_buffer.size(); }
    // The first size bytes of a file (fewer at its end), read in one read: into this buffer,
    // or, when larger than Most, into one of their own of exactly that size. Nothing when the
    // file cannot be read.
    struct Whole {
        std::string_view text;
        AlignedBuffer own; // holds the text when it has a buffer of its own
    };
    std::optional<Whole> readWhole(int fd, std::size_t size);

private:
    std::pmr::memory_resource* memoryFor(std::size_t size) const {
        return size > Least ? m_large : nullptr;
    }

    std::pmr::memory_resource* m_large;
    AlignedBuffer m_buffer;
};

} // namespace verbilon
