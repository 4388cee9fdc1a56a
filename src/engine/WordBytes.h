#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace verbilon {

// Which bytes of a text belong to words, sixty-four at a time. A set of a few ranges of bytes (the
// usual one has five: the Latin capitals and small letters, Ё, ё and А to я) is told sixteen bytes
// at a time by comparing with each range; any other set byte by byte through a table.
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
#ifdef __SSE2__
            if (m_ranges < MaxRanges) {
                m_from[m_ranges] = _mm_set1_epi8(static_cast<char>(from));
                m_span[m_ranges] = _mm_set1_epi8(static_cast<char>(b - 1 - from));
            }
#endif
            ++m_ranges;
        }
#ifdef __SSE2__
        m_vectors = vectors && m_ranges <= MaxRanges;
#else
        (void)vectors;
#endif
    }

    bool isWord(char c) const {
        return m_word[static_cast<unsigned char>(c)];
    }

    // Bit i tells whether byte i of the n bytes from p (at most 64) belongs to a word.
    std::uint64_t mask(const char* p, std::size_t n) const {
        std::uint64_t bits = 0;
        std::size_t i = 0;
#ifdef __SSE2__
        if (m_vectors) {
            for (; i + 16 <= n && i < 64; i += 16) {
                bits |= std::uint64_t{mask16(p + i)} << i;
            }
        }
#endif
        for (; i < n && i < 64; ++i) {
            bits |= std::uint64_t{m_word[static_cast<unsigned char>(p[i])]} << i;
        }
        return bits;
    }

    // For the n bytes from p (at most 64), which belong to a word, which are CRs and which NULs.
    void masks(const char* p, std::size_t n, std::uint64_t& word, std::uint64_t& cr,
               std::uint64_t& nul) const {
#ifdef __SSE2__
        if (n == 64) {
            word = m_vectors ? 0 : mask(p, 64);
            cr = 0;
            nul = 0;
            for (std::size_t i = 0; i < 64; i += 16) {
                const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
                if (m_vectors) {
                    word |= std::uint64_t{mask16(bytes)} << i;
                }
                cr |= std::uint64_t{static_cast<unsigned>(
                          _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r'))))}
                      << i;
                nul |= std::uint64_t{static_cast<unsigned>(
                           _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128())))}
                       << i;
            }
            return;
        }
#endif
        word = mask(p, n);
        cr = 0;
        nul = 0;
        for (std::size_t i = 0; i < n && i < 64; ++i) {
            cr |= std::uint64_t{p[i] == '\r'} << i;
            nul |= std::uint64_t{p[i] == '\0'} << i;
        }
    }

private:
#ifdef __SSE2__
    unsigned mask16(const char* p) const {
        return mask16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    }

    unsigned mask16(__m128i bytes) const {
        __m128i in = _mm_setzero_si128();
        for (std::size_t r = 0; r < m_ranges; ++r) {
            // Within a range when the byte less its start, wrapping, is at most its span.
            const __m128i above = _mm_sub_epi8(bytes, m_from[r]);
            in = _mm_or_si128(in, _mm_cmpeq_epi8(_mm_min_epu8(above, m_span[r]), above));
        }
        return static_cast<unsigned>(_mm_movemask_epi8(in));
    }
#endif

    std::array<bool, 256> m_word{};
#ifdef __SSE2__
    __m128i m_from[MaxRanges]{};
    __m128i m_span[MaxRanges]{};
#endif
    std::size_t m_ranges = 0;
    bool m_vectors = false;
};

} // namespace verbilon
