#include "files/EntrySlots.h"

#include "files/LineScanner.h"

#include <cstring>

namespace verbilon {

void EntrySlots::holdLong(Slot& slot, std::string_view entry) {
    slot.size = LongEntry;
    const std::uint64_t at = m_long.size();
    const auto size = static_cast<std::uint32_t>(entry.size());
    std::memcpy(slot.bytes, &at, sizeof at);
    std::memcpy(slot.bytes + sizeof at, &size, sizeof size);
    m_long.append(entry);
}

// Inlined: a call would cost as much as the copy.
[[gnu::always_inline]] inline void EntrySlots::fill(Slot& slot, std::string_view entry,
                                                    const char* textEnd) {
    if (entry.size() > sizeof slot.bytes) {
        holdLong(slot, entry);
        return;
    }
    slot.size = static_cast<std::uint8_t>(entry.size());
    // A whole slot's worth where the text has it: a copy of fixed size is cheaper, and the bytes
    // past the entry are never read.
    if (entry.data() + sizeof slot.bytes <= textEnd) {
        std::memcpy(slot.bytes, entry.data(), sizeof slot.bytes);
    } else {
        std::memcpy(slot.bytes, entry.data(), entry.size());
    }
}

EntrySlots::EntrySlots(std::string_view text, std::pmr::memory_resource& memory)
    : EntrySlots(text, slotsFor(text), memory) {}

std::optional<EntrySlots> EntrySlots::within(std::string_view text, std::size_t maxBytes,
                                             std::pmr::memory_resource& memory) {
    const std::size_t slots = slotsFor(text);
    if (slots * sizeof(Slot) > maxBytes) {
        return std::nullopt;
    }
    return EntrySlots(text, slots, memory);
}

// A line starts at the text's start and after each line end: at most one slot more than the
// text has CRs.
std::size_t EntrySlots::slotsFor(std::string_view text) {
    return LineScanner::countCr(text.data(), text.size()) + 1;
}

EntrySlots::EntrySlots(std::string_view text, std::size_t capacity,
                       std::pmr::memory_resource& memory)
    : m_slots(static_cast<Slot*>(memory.allocate(capacity * sizeof(Slot), alignof(Slot))),
              Release{&memory, capacity}) {
    // The slots are filled in order, none read before it is.
    struct Filler : EntrySink {
        EntrySlots& slots;
        Slot* slot;
        const char* textEnd;
        std::string_view line;
        void entry(std::string_view bytes, bool) { line = bytes; }
        bool lineEnd() {
            slots.fill(*slot++, line, textEnd);
            return true;
        }
    } filler{{}, *this, m_slots.get(), text.data() + text.size(), {}};
    LineScanner scanner;
    scanner.feed(text, filler);
    scanner.finish(filler);
    m_count = static_cast<std::size_t>(filler.slot - m_slots.get());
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
