#pragma once

#include <cstddef>
#include <memory_resource>
#include <vector>

namespace verbilon {

// Memory for the indexes of letter files, in blocks of two mebibytes that the system is asked to
// back with huge pages: a pick reads one entry at random out of many megabytes, and with small
// pages nearly every such read also walks the page tables. Small requests share a block, handed
// out in order; a block goes back to the system once nothing in it is in use, and a request
// larger than half a block has blocks of its own. Where the system has no such pages, memory
// comes from the usual allocator.
class HugePageArena : public std::pmr::memory_resource {
public:
    HugePageArena() = default;
    ~HugePageArena() override;
    HugePageArena(const HugePageArena&) = delete;
    HugePageArena& operator=(const HugePageArena&) = delete;

    static constexpr std::size_t BlockSize = std::size_t{2} << 20;

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override;
    void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override;
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }

    struct Block {
        char* base = nullptr;
        std::size_t size = 0;
        std::size_t used = 0;
        std::size_t live = 0; // requests not yet given back
    };
    static char* map(std::size_t size);
    static void unmap(const Block& block);

    std::vector<Block> m_blocks;
    std::size_t m_current = 0; // the block that small requests are taken from, when there is one
    bool m_hasCurrent = false;
};

} // namespace verbilon
