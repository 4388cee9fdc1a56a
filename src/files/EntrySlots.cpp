#include "files/EntrySlots.h"

#include "files/LineCounter.h"
#include "files/LineScanner.h"

#include <bit>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace verbilon {

namespace {

// Which of the sixteen bytes from p (or the n left, when fewer) are CRs, one bit each.
unsigned crMask(const char* p, std::size_t n) {
#ifdef __SSE2__
    if (n >= 16) {
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), _mm_set1_epi8('\r'))));
    }
#endif
    unsigned mask = 0;
    for (std::size_t i = 0; i < n && i < 16; ++i) {
        mask |= p[i] == '\r' ? 1u << i : 0u;
    }
    return mask;
}

} // namespace

void EntrySlots::holdLong(Slot& slot, std::string_view entry) {
    slot.size = LongEntry;
    const std::uint64_t at = m_long.size();
    const auto size = static_cast<std::uint32_t>(entry.size());
    std::memcpy(slot.bytes, &at, sizeof at);
    std::memcpy(slot.bytes + sizeof at, &size, sizeof size);
    m_long.append(entry);
}

// Inlined: a call would cost as much as the copy.
[[gnu::always_inline]] inline void EntrySlots::fill(Slot& slot, std::string_view text,
                                                    std::size_t from, std::size_t to, bool nuls) {
    std::string_view entry(text.data() + from, to - from);
    if (nuls) {
        entry = LineScanner::entry(entry);
    }
    if (entry.size() > sizeof slot.bytes) {
        holdLong(slot, entry);
        return;
    }
    slot.size = static_cast<std::uint8_t>(entry.size());
    // A whole slot's worth where the text has it: a copy of fixed size is cheaper, and the bytes
    // past the entry are never read.
    if (from + sizeof slot.bytes <= text.size()) {
        std::memcpy(slot.bytes, entry.data(), sizeof slot.bytes);
    } else {
        std::memcpy(slot.bytes, entry.data(), entry.size());
    }
}

EntrySlots::EntrySlots(std::string_view text, std::pmr::memory_resource& memory) {
    // Most texts hold no NUL; only one that does must be cut where a NUL starts a line, and each
    // of its lines where a NUL stands in it.
    const bool nuls = text.find('\0') != std::string_view::npos;
    if (nuls) {
        text = text.substr(0, LineCounter().feed(text));
    }
    // A line starts at the text's start and after each line end; the slots are filled in order,
    // none read before it is.
    const std::size_t capacity = LineScanner::countCr(text.data(), text.size()) + 1;
    m_slots = std::unique_ptr<Slot[], Release>(
        static_cast<Slot*>(memory.allocate(capacity * sizeof(Slot), alignof(Slot))),
        Release{&memory, capacity});
    // Every CR ends a line; the next starts after it, and after the LF of a CR LF.
    Slot* slot = m_slots.get();
    std::size_t lineFrom = 0;
    for (std::size_t i = 0; i < text.size(); i += 16) {
        for (unsigned crs = crMask(text.data() + i, text.size() - i); crs != 0; crs &= crs - 1) {
            const std::size_t cr = i + static_cast<std::size_t>(std::countr_zero(crs));
            fill(*slot++, text, lineFrom, cr, nuls);
            lineFrom = cr + 1;
            if (lineFrom < text.size() && text[lineFrom] == '\n') {
                ++lineFrom;
            }
        }
    }
    // A line end at the very end starts no further line.
    if (lineFrom < text.size()) {
        fill(*slot++, text, lineFrom, text.size(), nuls);
    }
    m_count = static_cast<std::size_t>(slot - m_slots.get());
}

std::size_t EntrySlots::bytesFor(std::string_view text) {
    return (LineScanner::countCr(text.data(), text.size()) + 1) * sizeof(Slot);
}

std::string_view EntrySlots::longEntry(const Slot& slot) const {
    std::uint64_t at = 0;
    std::uint32_t size = 0;
    std::memcpy(&at, slot.bytes, sizeof at);
    std::memcpy(&size, slot.bytes + sizeof at, sizeof size);
    return std::string_view(m_long).substr(static_cast<std::size_t>(at),
                                           static_cast<std::size_t>(size));
}

} // namespace verbilon
