#pragma once

#include <cstddef>
#include <memory>
#include <memory_resource>
#include <new>

namespace verbilon {

// Memory that files are read into or written from. It starts on a cache line: the kernel copies
// to and from such a buffer about three times as fast as to one that starts 16 bytes into a line,
// which is where the allocator puts large blocks.
class AlignedBuffer {
public:
    AlignedBuffer() = default;
    // From `memory` when one is given (it must outlive the buffer), else the usual allocator.
    explicit AlignedBuffer(std::size_t size, std::pmr::memory_resource* memory = nullptr)
        : m_data(static_cast<char*>(memory != nullptr
                                        ? memory->allocate(size, Alignment)
                                        : ::operator new (size, std::align_val_t{Alignment})),
                 Free{memory, size}),
          m_size(size) {}

    char* data() const { return m_data.get(); }
    std::size_t size() const { return m_size; }

private:
    static constexpr std::size_t Alignment = 64;
    struct Free {
        std::pmr::memory_resource* memory; // none: the usual allocator
        std::size_t size;
        void operator()(char* p) const {
            if (memory != nullptr) {
                memory->deallocate(p, size, Alignment);
            } else {
                ::operator delete (p, std::align_val_t{Alignment});
            }
        }
    };

    std::unique_ptr<char, Free> m_data;
    std::size_t m_size = 0;
};

} // namespace verbilon
