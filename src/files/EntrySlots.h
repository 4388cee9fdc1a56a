#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace verbilon {

// The entries of a text's lines (by the rules of LineScanner), each in a sixteen-byte slot of its
// own, so that finding one by its line takes a single read of memory rather than one for where
// the line starts and another for its bytes. An entry too long for a slot is held apart, its
// slot telling where. The slots come from the memory given.
class EntrySlots {
public:
    EntrySlots() = default;
    explicit EntrySlots(std::string_view text,
                        std::pmr::memory_resource& memory = *std::pmr::new_delete_resource());
    EntrySlots(EntrySlots&& other) noexcept { *this = std::move(other); }
    EntrySlots& operator=(EntrySlots&& other) noexcept {
        m_slots = std::move(other.m_slots);
        m_count = std::exchange(other.m_count, 0);
        m_long = std::move(other.m_long);
        return *this;
    }

    // The slots of the text, unless they would take more than maxBytes.
    static std::optional<EntrySlots> within(std::string_view text, std::size_t maxBytes,
                                            std::pmr::memory_resource& memory);

    std::size_t size() const { return m_count; }
    std::string_view operator[](std::size_t line) const {
        const Slot& slot = m_slots[line];
        if (slot.size != LongEntry) {
            return {slot.bytes, slot.size};
        }
        return longEntry(slot);
    }
    // The memory held.
    std::size_t bytes() const {
        return (m_slots ? m_slots.get_deleter().capacity * sizeof(Slot) : 0) + m_long.capacity();
    }

private:
    static constexpr std::uint8_t LongEntry = 0xFF;
    struct Slot {
        std::uint8_t size;
        char bytes[15];
    };
    static_assert(sizeof(Slot) == 16);

    EntrySlots(std::string_view text, std::size_t capacity, std::pmr::memory_resource& memory);
    static std::size_t slotsFor(std::string_view text);
    // Fills the slot with an entry of a text that ends at textEnd.
    void fill(Slot& slot, std::string_view entry, const char* textEnd);
    void holdLong(Slot& slot, std::string_view entry);
    std::string_view longEntry(const Slot& slot) const;

    struct Release {
        std::pmr::memory_resource* memory;
        std::size_t capacity;
        void operator()(Slot* first) const {
            memory->deallocate(first, capacity * sizeof(Slot), alignof(Slot));
        }
    };
    std::unique_ptr<Slot[], Release> m_slots;
    std::size_t m_count = 0;
    std::string m_long;
};

} // namespace verbilon
