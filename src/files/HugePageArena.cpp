/*
 * Hands out memory from large blocks, which outside Windows are aligned mappings, hinted for huge
 * pages where the system has them. Requests of up to half a block are cut one after another from
 * the current block; a larger one gets blocks of its own. Freed pieces are not reused singly: each
 * block counts its live pieces, and is emptied or released when the last one goes.
 */
#include "files/HugePageArena.h"

#include <algorithm>
#include <cstdint>
#include <new>

#ifndef _WIN32
#include <sys/mman.h>
#endif

namespace verbilon {

namespace {

constexpr std::size_t Alignment = 64;

// With a step of 64, 100 bytes become 128 and 128 stay 128.
std::size_t roundUp(std::size_t bytes, std::size_t to) {
    return (bytes + to - 1) / to * to;
}

} // namespace

HugePageArena::~HugePageArena() {
    for (const Block& block : m_blocks) {
        unmap(block);
    }
}

#ifndef _WIN32

// A mapping of whole, aligned blocks: more is mapped and the ends around the aligned part are
// given back.
char* HugePageArena::map(std::size_t size) {
    // The kernel aligns a mapping only to its pages; one block more leaves room for an aligned
    // start wherever the mapping falls.
    const std::size_t mapped = size + BlockSize;
    void* address =
        ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (address == MAP_FAILED) {
        throw std::bad_alloc();
    }
    char* const start = static_cast<char*>(address);
    char* const base =
        reinterpret_cast<char*>(roundUp(reinterpret_cast<std::uintptr_t>(start), BlockSize));
    if (base != start) {
        ::munmap(start, static_cast<std::size_t>(base - start));
    }
    if (char* const end = base + size; end != start + mapped) {
        ::munmap(end, static_cast<std::size_t>(start + mapped - end));
    }
#ifdef MADV_HUGEPAGE
    // Only a hint: without huge pages the memory is as good, only slower to read at random.
    ::madvise(base, size, MADV_HUGEPAGE);
#endif
    return base;
}

void HugePageArena::unmap(const Block& block) {
    ::munmap(block.base, block.size);
}

#else

char* HugePageArena::map(std::size_t size) {
    return static_cast<char*>(::operator new (size, std::align_val_t{Alignment}));
}

void HugePageArena::unmap(const Block& block) {
    ::operator delete (block.base, std::align_val_t{Alignment});
}

#endif

void* HugePageArena::do_allocate(std::size_t bytes, std::size_t alignment) {
    // Even a request for zero bytes takes 64, so that live pieces never share an address.
    bytes = roundUp(std::max<std::size_t>(bytes, 1), std::max(alignment, Alignment));
    if (bytes > BlockSize / 2) {
        const std::size_t size = roundUp(bytes, BlockSize);
        // Entered as full and not made current, so that freeing its one piece releases it.
        m_blocks.push_back({map(size), size, size, 1});
        return m_blocks.back().base;
    }
    // The rest of the old current block is given up; that block goes with its last live piece.
    if (!m_hasCurrent || m_blocks[m_current].used + bytes > BlockSize) {
        m_blocks.push_back({map(BlockSize), BlockSize, 0, 0});
        m_current = m_blocks.size() - 1;
        m_hasCurrent = true;
    }
    Block& block = m_blocks[m_current];
    char* const at = block.base + block.used;
    block.used += bytes;
    ++block.live;
    return at;
}

void HugePageArena::do_deallocate(void* p, std::size_t, std::size_t) {
    const auto it = std::find_if(m_blocks.begin(), m_blocks.end(), [p](const Block& block) {
        return p >= block.base && p < block.base + block.size;
    });
    if (it == m_blocks.end() || --it->live > 0) {
        return;
    }
    const auto index = static_cast<std::size_t>(it - m_blocks.begin());
    if (m_hasCurrent && index == m_current) {
        it->used = 0; // taken from again
        return;
    }
    unmap(*it);
    m_blocks.erase(it);
    // The erase moved later blocks down by one: current block 3 becomes 2 when block 1 goes.
    if (m_hasCurrent && index < m_current) {
        --m_current;
    }
}

} // namespace verbilon
