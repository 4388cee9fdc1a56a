#pragma once

#include "files/AlignedBuffer.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace verbilon {

// Lines waiting in memory for their letter files, one lane of them for each letter file (a
// letter's capital and small forms share one). A lane's lines go to the writer as one piece of
// bytes, each line ending with CR LF, when they would pass a bound in size, and when writeAll is
// called; nothing is written otherwise.
class WriteBehindQueue {
public:
    using Clock = std::chrono::steady_clock;

    // Where the queue's lines go: the bytes of whole lines, for the letter file of the letter
    // that queued the first of them.
    class Writer {
    public:
        virtual void writeQueued(char letter, std::string_view bytes) = 0;

    protected:
        ~Writer() = default;
    };

    explicit WriteBehindQueue(Writer& writer);
    WriteBehindQueue(const WriteBehindQueue&) = delete;
    WriteBehindQueue& operator=(const WriteBehindQueue&) = delete;

    // Queues a line (a text without CR). Called for every word of a harvest: the usual case is
    // one look-up and a copy.
    [[gnu::always_inline]] void put(char letter, std::string_view text) {
        Lane* const lane = m_lanes[static_cast<unsigned char>(letter)];
        if (lane != nullptr && text.size() + 2 <= Bound - lane->used) {
            lane->put(text);
            return;
        }
        putInNewLane(letter, text);
    }
    // Whether the oldest line queued has waited long enough to be written.
    bool due(Clock::time_point now) const;
    // Gives every queued line to the writer.
    void writeAll();

private:
    static constexpr std::size_t Bound = std::size_t{128} << 10;

    struct Lane {
        char letter = 0;      // the first line's, which names a new file
        AlignedBuffer buffer; // Bound bytes: the lines, each ending with CR LF
        std::size_t used = 0;

        [[gnu::always_inline]] void put(std::string_view text) {
            char* const to = buffer.data() + used;
            copyShort(to, text);
            to[text.size()] = '\r';
            to[text.size() + 1] = '\n';
            used += text.size() + 2;
        }
    };

    // Most words are short: copied in two overlapping moves, without a call.
    [[gnu::always_inline]] static void copyShort(char* to, std::string_view text) {
        const char* const from = text.data();
        const std::size_t n = text.size();
        if (n > 16) {
            std::memcpy(to, from, n);
        } else if (n >= 8) {
            copyEnds<std::uint64_t>(to, from, n);
        } else if (n >= 4) {
            copyEnds<std::uint32_t>(to, from, n);
        } else if (n > 0) {
            to[0] = from[0];
            to[n / 2] = from[n / 2];
            to[n - 1] = from[n - 1];
        }
    }

    // The first and the last sizeof(Word) of n bytes, at least that many.
    template <typename Word> static void copyEnds(char* to, const char* from, std::size_t n) {
        Word head = 0;
        Word tail = 0;
        std::memcpy(&head, from, sizeof(Word));
        std::memcpy(&tail, from + n - sizeof(Word), sizeof(Word));
        std::memcpy(to, &head, sizeof(Word));
        std::memcpy(to + n - sizeof(Word), &tail, sizeof(Word));
    }

    void putInNewLane(char letter, std::string_view text);
    void write(Lane& lane);

    Writer& m_writer;
    std::array<Lane*, 256> m_lanes{};           // the lane of each byte's letter file, or none
    std::array<unsigned char, 256> m_capital{}; // each byte's capital form
    std::vector<Lane> m_pool;                   // never moved: the lanes point into it
    std::size_t m_used = 0;                     // lanes of the pool in use
    Clock::time_point m_oldest;
};

} // namespace verbilon
