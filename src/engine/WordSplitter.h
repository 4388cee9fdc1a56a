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
        : m_bytes(wordChars, vectors),
          m_direct(!m_bytes.isWord('\r') && !m_bytes.isWord('\n') && !m_bytes.isWord('\0')) {}

    // False once the text has ended or onLine asked to stop.
    template <typename OnWord, typename OnLine>
    bool feed(std::string_view piece, OnWord&& onWord, OnLine&& onLine) {
        if (m_stopped) {
            return false;
        }
        if (m_direct) {
            feedDirect(piece, onWord, onLine);
        } else {
            Sink<OnWord, OnLine> sink{{}, *this, onWord, onLine};
            m_scanner.feed(piece, sink);
        }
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
    // Where no line end or NUL is a word character, a word never runs over a line end: the text
    // is told sixty-four bytes at a time (word bytes, CRs, NULs), and words and line ends come
    // from the bits in order. A block that holds a NUL goes through the line scanner, as every
    // block does otherwise.
    template <typename OnWord, typename OnLine>
    void feedDirect(std::string_view piece, OnWord& onWord, OnLine& onLine) {
        const char* const text = piece.data();
        const std::size_t n = piece.size();
        // A word carried over (from the last piece, or a block that went through the scanner)
        // is joined to its rest, which runs from start.
        bool joined = m_inWord;
        std::size_t start = 0;
        const auto wordEnds = [&](std::size_t end) {
            m_inWord = false;
            if (joined) {
                joined = false;
                carry(text + start, text + end);
                endWord(onWord);
            } else {
                onWord(std::string_view(text + start, end - start));
            }
        };
        for (std::size_t base = 0; base < n && !m_scanner.ended(); base += 64) {
            const std::size_t size = std::min<std::size_t>(64, n - base);
            const std::string_view block(text + base, size);
            std::uint64_t word = 0;
            std::uint64_t crs = 0;
            std::uint64_t nuls = 0;
            m_bytes.masks(block.data(), size, word, crs, nuls);
            if (nuls != 0) {
                if (m_inWord) {
                    carry(text + start, text + base);
                }
                Sink<OnWord, OnLine> sink{{}, *this, onWord, onLine};
                m_scanner.feed(block, sink);
                if (m_stopped) {
                    return;
                }
                m_inWord = joined = !m_carry.empty() || m_overlong;
                start = base + size;
                continue;
            }
            if (m_scanner.cut()) {
                // The rest of a line cut by a NUL, up to its end.
                word &= crs == 0 ? 0 : ~std::uint64_t{0} << std::countr_zero(crs);
            }
            if (!fileBlock(base, word, crs, size, wordEnds, start, onLine)) {
                return;
            }
            m_scanner.pass(block, crs);
        }
        if (m_inWord) {
            carry(text + start, text + n);
        }
    }

    // The words and line ends of a block without a NUL, in order; false when onLine stops.
    template <typename WordEnds, typename OnLine>
    bool fileBlock(std::size_t base, std::uint64_t word, std::uint64_t lineEnds, std::size_t size,
                   WordEnds& wordEnds, std::size_t& start, OnLine& onLine) {
        const std::uint64_t before = (word << 1) | (m_inWord ? 1 : 0);
        std::uint64_t starts = word & ~before;
        std::uint64_t ends = ~word & before & text::firstBits(size);
        while (true) {
            // The words up to the next line end, then the line end.
            const std::uint64_t upTo =
                lineEnds == 0 ? ~std::uint64_t{0} : (lineEnds ^ (lineEnds - 1));
            std::uint64_t s = starts & upTo;
            std::uint64_t e = ends & upTo;
            while ((m_inWord ? e : s) != 0) {
                if (m_inWord) {
                    wordEnds(base + static_cast<std::size_t>(std::countr_zero(e)));
                    e &= e - 1;
                } else {
                    start = base + static_cast<std::size_t>(std::countr_zero(s));
                    s &= s - 1;
                    m_inWord = true;
                }
            }
            if (lineEnds == 0) {
                return true;
            }
            starts &= ~upTo;
            ends &= ~upTo;
            lineEnds &= lineEnds - 1;
            if (!onLine()) {
                m_stopped = true;
                return false;
            }
        }
    }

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
    bool m_direct = false;
    bool m_inWord = false; // on the direct path, a word runs on
};

} // namespace verbilon
