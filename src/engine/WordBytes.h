#pragma once

#include "text/Bytes64.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace verbilon {

// Which bytes of a text belong to words, sixty-four at a time. A set of a few ranges of bytes (the
// usual one has five: the Latin capitals and small letters, Ё, ё and А to я) is told by comparing
// with each range; any other set byte by byte through a table.
class WordBytes {
public:
    static constexpr std::size_t MaxRanges = 8;

    explicit WordBytes(std::string_view wordChars, bool vectors = true) {
        for (const char c : wordChars) {
            m_word[static_cast<unsigned char>(c)] = true;
        }
        for (int b = 0; b < 256;) {
            if (!m_word[static_cast<std::size_t>(b)]) {
                ++b;
                continue;
            }
            const int from = b;
            while (b < 256 && m_word[static_cast<std::size_t>(b)]) {
                ++b;
            }
            m_ranges.emplace_back(static_cast<unsigned char>(from),
                                  static_cast<unsigned char>(b - 1));
        }
        m_vectors = vectors && m_ranges.size() <= MaxRanges;
    }

    bool isWord(char c) const { return m_word[static_cast<unsigned char>(c)]; }

    // Bit i tells whether byte i of the n bytes from p (at most 64) belongs to a word.
    std::uint64_t mask(const char* p, std::size_t n) const {
        if (m_vectors) {
            return text::Bytes64(p, n).inAny(m_ranges) & text::firstBits(n);
        }
        return tableMask(p, n);
    }

    // For the n bytes from p (at most 64), which belong to a word, which are CRs and which NULs.
    void masks(const char* p, std::size_t n, std::uint64_t& word, std::uint64_t& cr,
               std::uint64_t& nul) const {
        const text::Bytes64 bytes(p, n);
        const std::uint64_t within = text::firstBits(n);
        word = m_vectors ? bytes.inAny(m_ranges) & within : tableMask(p, n);
        cr = bytes.equal('\r');
        nul = bytes.equal('\0') & within;
    }

private:
    std::uint64_t tableMask(const char* p, std::size_t n) const {
        std::uint64_t bits = 0;
        for (std::size_t i = 0; i < n && i < 64; ++i) {
            bits |= std::uint64_t{m_word[static_cast<unsigned char>(p[i])]} << i;
        }
        return bits;
    }

    std::array<bool, 256> m_word{};
    std::vector<text::ByteRange> m_ranges;
    bool m_vectors = false;
};

} // namespace verbilon
