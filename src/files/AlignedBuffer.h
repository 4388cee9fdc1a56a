#pragma once

#include <cstddef>
#include <memory>
#include <new>

namespace verbilon {

// Memory that files are read into or written from. It starts on a cache line: the kernel copies
// to and from such a buffer about three times as fast as to one that starts 16 bytes into a line,
// which is where the allocator puts large blocks.
class AlignedBuffer {
public:
    AlignedBuffer() = default;
    explicit AlignedBuffer(std::size_t size)
        : m_data(static_cast<char*>(::operator new(size, Alignment))), m_size(size) {}

    char* data() const { return m_data.get(); }
    std::size_t size() const { return m_size; }

private:
    static constexpr std::align_val_t Alignment{64};
    struct Free {
        void operator()(char* p) const { ::operator delete(p, Alignment); }
    };

    std::unique_ptr<char, Free> m_data;
    std::size_t m_size = 0;
};

} // namespace verbilon
