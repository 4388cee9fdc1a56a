#pragma once

#include "engine/WordBytes.h"
#include "files/LineScanner.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace verbilon {

// Cuts a text, fed in pieces of any size, into lines by the rules of LineScanner and each line's
// entry into words: the longest runs of word characters. Calls onWord(std::string_view) for every
// word and then onLine() at the end of every line; onLine returns false to stop. A word longer
// than MaxWord is not passed on but counted.
class WordSplitter {
public:
    static constexpr std::size_t MaxWord = std::size_t{16} << 20;

    // vectors: whether word bytes may be told many at a time (see WordBytes).
    explicit WordSplitter(std::string_view wordChars, bool vectors = true)
        : m_bytes(wordChars, vectors) {}

    // False once the text has ended or onLine asked to stop.
    template <typename OnWord, typename OnLine>
    bool feed(std::string_view piece, OnWord&& onWord, OnLine&& onLine) {
        if (m_stopped) {
            return false;
        }
        Sink<OnWord, OnLine> sink{{}, *this, onWord, onLine};
        m_scanner.feed(piece, sink);
        return !m_stopped && !m_scanner.ended();
    }

    // The end of the text: a last line without a line end is a line.
    template <typename OnWord, typename OnLine> void finish(OnWord&& onWord, OnLine&& onLine) {
        if (m_stopped) {
            return;
        }
        Sink<OnWord, OnLine> sink{{}, *this, onWord, onLine};
        m_scanner.finish(sink);
    }

    std::int64_t overlongWords() const { return m_overlongWords; }

private:
    template <typename OnWord, typename OnLine> struct Sink : EntrySink {
        WordSplitter& splitter;
        OnWord& onWord;
        OnLine& onLine;
        void entry(std::string_view bytes, bool whole) { splitter.split(bytes, whole, onWord); }
        bool lineEnd() {
            splitter.endWord(onWord);
            splitter.m_stopped = !onLine();
            return !splitter.m_stopped;
        }
    };

    // Words of a part of a line's entry; when more of the entry may follow, a word that reaches
    // the part's end is carried over.
    template <typename OnWord> void split(std::string_view part, bool whole, OnWord& onWord) {
        Masks masks{m_bytes, part.data(), part.size()};
        const std::size_t n = part.size();
        for (std::size_t i = 0; i < n;) {
            const std::size_t start = masks.next(i, true);
            if (start > i && (!m_carry.empty() || m_overlong)) {
                endWord(onWord);
            }
            if (start == n) {
                return;
            }
            const std::size_t end = masks.next(start, false);
            const char* word = part.data() + start;
            if (end == n && !whole) {
                carry(word, part.data() + end);
            } else if (m_carry.empty() && !m_overlong) {
                onWord(std::string_view(word, end - start));
            } else {
                carry(word, part.data() + end);
                endWord(onWord);
            }
            i = end;
        }
    }

    // The word masks of a part, block by block.
    struct Masks {
        const WordBytes& bytes;
        const char* p;
        std::size_t n;
        std::size_t base = 1; // of the block masked, a multiple of 64 once one is
        std::uint64_t mask = 0;

        // The first byte from i on that is (or is not) a word's, or n.
        std::size_t next(std::size_t i, bool word) {
            while (i < n) {
                const std::size_t block = i & ~std::size_t{63};
                if (block != base) {
                    base = block;
                    mask = bytes.mask(p + block, std::min<std::size_t>(64, n - block));
                }
                const std::uint64_t left = (word ? mask : ~mask) >> (i - block);
                if (left != 0) {
                    return std::min(n, i + static_cast<std::size_t>(std::countr_zero(left)));
                }
                i = block + 64;
            }
            return n;
        }
    };

    void carry(const char* from, const char* to) {
        const auto size = static_cast<std::size_t>(to - from);
        if (m_overlong || m_carry.size() + size > MaxWord) {
            m_overlong = true;
            m_carry = std::string();
            return;
        }
        m_carry.append(from, size);
    }

    template <typename OnWord> void endWord(OnWord& onWord) {
        if (m_overlong) {
            ++m_overlongWords;
            m_overlong = false;
        } else if (!m_carry.empty()) {
            onWord(std::string_view(m_carry));
        }
        m_carry.clear();
    }

    WordBytes m_bytes;
    LineScanner m_scanner;
    std::string m_carry; // the start of a word that runs on into the next piece
    bool m_overlong = false;
    std::int64_t m_overlongWords = 0;
    bool m_stopped = false;
};

} // namespace verbilon
