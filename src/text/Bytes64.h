#pragma once

// The one place that speaks the processor's vector instructions: sixty-four bytes of a text told
// apart a bit each (bit i for byte i). Bytes64 is the vector form where the processor has SSE2
// (every x86-64), else its plain twin ScalarBytes64; a fuzz target holds the two alike.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace verbilon::text {

// The bytes from `from` to `to`, both included (from <= to), prepared for either form.
class ByteRange {
public:
    ByteRange(unsigned char from, unsigned char to)
        : m_from(from), m_span(static_cast<unsigned char>(to - from)) {
#ifdef __SSE2__
        m_vectorFrom = _mm_set1_epi8(static_cast<char>(from));
        m_vectorSpan = _mm_set1_epi8(static_cast<char>(m_span));
#endif
    }

    // Within the range when the byte less its start, wrapping, is at most its span.
    bool holds(unsigned char byte) const {
        return static_cast<unsigned char>(byte - m_from) <= m_span;
    }

private:
    friend class VectorBytes64;
    unsigned char m_from;
    unsigned char m_span;
#ifdef __SSE2__
    __m128i m_vectorFrom;
    __m128i m_vectorSpan;
#endif
};

// Bits 0 to n-1 (n at most 64): the bytes of a block that belong to a text shorter than it.
inline std::uint64_t firstBits(std::size_t n) {
    return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
}

class ScalarBytes64 {
public:
    static constexpr std::size_t Size = 64;

    // The n bytes from p (at most 64); a shorter block is filled up with NULs.
    ScalarBytes64(const char* p, std::size_t n = Size) {
        std::memcpy(m_bytes, p, n < Size ? n : Size);
        if (n < Size) {
            std::memset(m_bytes + n, 0, Size - n);
        }
    }

    std::uint64_t equal(char c) const {
        return bits([c](unsigned char b) { return b == static_cast<unsigned char>(c); });
    }
    // The bytes below c, as unsigned numbers.
    std::uint64_t below(unsigned char c) const {
        return bits([c](unsigned char b) { return b < c; });
    }
    std::uint64_t in(const ByteRange& range) const {
        return bits([&range](unsigned char b) { return range.holds(b); });
    }
    // The bytes in any of the ranges.
    std::uint64_t inAny(std::span<const ByteRange> ranges) const {
        std::uint64_t any = 0;
        for (const ByteRange& range : ranges) {
            any |= in(range);
        }
        return any;
    }
    // The bytes from 0x80 up.
    std::uint64_t high() const {
        return bits([](unsigned char b) { return b >= 0x80; });
    }

private:
    template <typename Test> std::uint64_t bits(Test test) const {
        std::uint64_t out = 0;
        for (std::size_t i = 0; i < Size; ++i) {
            out |= std::uint64_t{test(m_bytes[i])} << i;
        }
        return out;
    }

    unsigned char m_bytes[Size];
};

// How many of the n bytes from p are c, eight at a time: a byte of x is zero exactly where the
// text has a c, and the high bit of each byte of ~t marks the zero bytes of x.
inline std::size_t scalarCountEqual(const char* p, std::size_t n, char c) {
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t lows = 0x7F7F7F7F7F7F7F7Fu;
    std::size_t count = 0;
    while (n >= 8) {
        std::uint64_t perByte = 0; // up to 255 per byte lane
        for (int round = 0; round < 255 && n >= 8; ++round, p += 8, n -= 8) {
            std::uint64_t x = 0;
            std::memcpy(&x, p, 8);
            x ^= ones * static_cast<unsigned char>(c);
            const std::uint64_t t = ((x & lows) + lows) | x;
            perByte += (~t >> 7) & ones;
        }
        constexpr std::uint64_t evenLanes = 0x00FF00FF00FF00FFu;
        const std::uint64_t pairs = (perByte & evenLanes) + ((perByte >> 8) & evenLanes);
        count += static_cast<std::size_t>((pairs * 0x0001000100010001u) >> 48);
    }
    for (; n > 0; --n, ++p) {
        count += *p == c ? 1 : 0;
    }
    return count;
}

#ifdef __SSE2__

class VectorBytes64 {
public:
    static constexpr std::size_t Size = 64;

    // The n bytes from p (at most 64); a shorter block is filled up with NULs.
    VectorBytes64(const char* p, std::size_t n = Size) {
        if (n >= Size) {
            load(p);
            return;
        }
        char padded[Size] = {};
        std::memcpy(padded, p, n);
        load(padded);
    }

    std::uint64_t equal(char c) const {
        const __m128i same = _mm_set1_epi8(c);
        return bits([&same](__m128i lane) { return _mm_cmpeq_epi8(lane, same); });
    }
    std::uint64_t below(unsigned char c) const {
        if (c == 0) {
            return 0;
        }
        // At most c - 1 where the unsigned maximum with it is c - 1.
        const __m128i last = _mm_set1_epi8(static_cast<char>(c - 1));
        return bits(
            [&last](__m128i lane) { return _mm_cmpeq_epi8(_mm_max_epu8(lane, last), last); });
    }
    std::uint64_t in(const ByteRange& range) const { return inAny(std::span(&range, 1)); }
    std::uint64_t inAny(std::span<const ByteRange> ranges) const {
        return bits([ranges](__m128i lane) {
            __m128i any = _mm_setzero_si128();
            for (const ByteRange& range : ranges) {
                const __m128i above = _mm_sub_epi8(lane, range.m_vectorFrom);
                any = _mm_or_si128(any,
                                   _mm_cmpeq_epi8(_mm_min_epu8(above, range.m_vectorSpan), above));
            }
            return any;
        });
    }
    std::uint64_t high() const {
        return bits([](__m128i lane) { return lane; });
    }

private:
    void load(const char* p) {
        for (std::size_t i = 0; i < 4; ++i) {
            m_lanes[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        }
    }

    // The top bit of each byte of each lane's answer.
    template <typename Lane> std::uint64_t bits(Lane lane) const {
        std::uint64_t out = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            out |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(lane(m_lanes[i])))}
                   << (16 * i);
        }
        return out;
    }

    __m128i m_lanes[4];
};

using Bytes64 = VectorBytes64;

// How many of the n bytes from p are c: sixteen at a time, four of those a round; the byte lanes
// of acc count, emptied before any can overflow.
inline std::size_t vectorCountEqual(const char* p, std::size_t n, char c) {
    std::size_t count = 0;
    const __m128i same = _mm_set1_epi8(c);
    const __m128i zero = _mm_setzero_si128();
    const auto hits = [&same](const char* at) {
        return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), same);
    };
    while (n >= 16) {
        __m128i acc = zero;
        for (int round = 0; round < 63 && n >= 64; ++round, p += 64, n -= 64) {
            acc = _mm_sub_epi8(_mm_sub_epi8(acc, _mm_add_epi8(hits(p), hits(p + 16))),
                               _mm_add_epi8(hits(p + 32), hits(p + 48)));
        }
        for (; n >= 16 && n < 64; p += 16, n -= 16) {
            acc = _mm_sub_epi8(acc, hits(p));
        }
        const __m128i sums = _mm_sad_epu8(acc, zero);
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                 static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
    }
    return count + scalarCountEqual(p, n, c);
}

inline std::size_t countEqual(const char* p, std::size_t n, char c) {
    return vectorCountEqual(p, n, c);
}

#else

using Bytes64 = ScalarBytes64;

inline std::size_t countEqual(const char* p, std::size_t n, char c) {
    return scalarCountEqual(p, n, c);
}

#endif

} // namespace verbilon::text
