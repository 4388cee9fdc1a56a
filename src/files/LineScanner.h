#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace verbilon {

// Walks a text line by line without copying it. A line ends at CR, or CR LF; an LF alone stays in
// its line; a NUL at the start of a line ends the text; a line end at the very end of the text
// starts no further line.
class LineScanner {
public:
    explicit LineScanner(std::string_view text)
        : m_pos(text.data()), m_end(text.data() + text.size()) {}

    // The next line's bytes up to its line end, a NUL inside not yet cut (see entry()).
    bool next(std::string_view& line) {
        if (m_pos == m_end || *m_pos == '\0') {
            return false;
        }
        const auto* cr = static_cast<const char*>(std::memchr(m_pos, '\r', m_end - m_pos));
        if (cr == nullptr) {
            line = std::string_view(m_pos, m_end - m_pos);
            m_pos = m_end;
            return true;
        }
        line = std::string_view(m_pos, cr - m_pos);
        m_pos = cr + 1;
        if (m_pos != m_end && *m_pos == '\n') {
            ++m_pos;
        }
        return true;
    }

    // A line's entry: its bytes up to the first NUL.
    static std::string_view entry(std::string_view line) {
        const auto* nul = static_cast<const char*>(std::memchr(line.data(), '\0', line.size()));
        return nul == nullptr ? line : line.substr(0, nul - line.data());
    }

    // The number of lines of a text, counted without walking it line by line.
    static std::size_t countLines(std::string_view text) {
        text = text.substr(0, textEnd(text));
        if (text.empty()) {
            return 0;
        }
        const bool endsWithLineEnd = text.ends_with('\r') || text.ends_with("\r\n");
        return countCr(text.data(), text.size()) + (endsWithLineEnd ? 0 : 1);
    }

    // The entry of line index, which must be below countLines(text).
    static std::string_view entryAt(std::string_view text, std::size_t index) {
        std::size_t start = 0;
        if (index > 0) {
            constexpr std::size_t block = 4096;
            std::size_t left = index; // line ends still to pass
            std::size_t pos = 0;
            while (true) {
                const std::size_t size = std::min(block, text.size() - pos);
                if (size == 0) {
                    return {};
                }
                const std::size_t inBlock = countCr(text.data() + pos, size);
                if (inBlock < left) {
                    left -= inBlock;
                    pos += size;
                    continue;
                }
                start = pos;
                for (; left > 0; --left) {
                    start = text.find('\r', start) + 1;
                }
                break;
            }
            if (start < text.size() && text[start] == '\n') {
                ++start;
            }
        }
        std::string_view line;
        LineScanner(text.substr(start)).next(line);
        return entry(line);
    }

    // Which of the sixteen bytes from p (or the n left, when fewer) are CRs, one bit each.
    static unsigned crMask(const char* p, std::size_t n) {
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

    // The CR bytes in a block.
    static std::size_t countCr(const char* p, std::size_t n) {
        std::size_t count = 0;
#ifdef __SSE2__
        // Sixteen at a time, four of those a round: the byte lanes of acc count CRs, emptied
        // before any can overflow.
        const __m128i cr = _mm_set1_epi8('\r');
        const __m128i zero = _mm_setzero_si128();
        const auto crs = [&](const char* at) {
            return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), cr);
        };
        while (n >= 16) {
            __m128i acc = zero;
            for (int round = 0; round < 63 && n >= 64; ++round, p += 64, n -= 64) {
                acc = _mm_sub_epi8(_mm_sub_epi8(acc, _mm_add_epi8(crs(p), crs(p + 16))),
                                   _mm_add_epi8(crs(p + 32), crs(p + 48)));
            }
            for (; n >= 16 && n < 64; p += 16, n -= 16) {
                acc = _mm_sub_epi8(acc, crs(p));
            }
            const __m128i sums = _mm_sad_epu8(acc, zero);
            count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                     static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
        }
#endif
        return count + countCrWords(p, n);
    }

private:
    // Eight at a time: a byte of x is zero exactly where the text has a CR, and the high bit of
    // each byte of ~t marks the zero bytes of x.
    static std::size_t countCrWords(const char* p, std::size_t n) {
        constexpr std::uint64_t ones = 0x0101010101010101u;
        constexpr std::uint64_t lows = 0x7F7F7F7F7F7F7F7Fu;
        std::size_t count = 0;
        while (n >= 8) {
            std::uint64_t perByte = 0; // up to 255 per byte lane
            for (int round = 0; round < 255 && n >= 8; ++round, p += 8, n -= 8) {
                std::uint64_t x = 0;
                std::memcpy(&x, p, 8);
                x ^= ones * '\r';
                const std::uint64_t t = ((x & lows) + lows) | x;
                perByte += (~t >> 7) & ones;
            }
            constexpr std::uint64_t evenLanes = 0x00FF00FF00FF00FFu;
            const std::uint64_t pairs = (perByte & evenLanes) + ((perByte >> 8) & evenLanes);
            count += static_cast<std::size_t>((pairs * 0x0001000100010001u) >> 48);
        }
        for (; n > 0; --n, ++p) {
            count += *p == '\r' ? 1 : 0;
        }
        return count;
    }

    // Where the text ends: at its end, or at the first NUL that stands at the start of a line.
    static std::size_t textEnd(std::string_view text) {
        std::size_t from = 0;
        while (true) {
            const auto* nul =
                static_cast<const char*>(std::memchr(text.data() + from, '\0', text.size() - from));
            if (nul == nullptr) {
                return text.size();
            }
            const std::size_t pos = static_cast<std::size_t>(nul - text.data());
            if (pos == 0 || text[pos - 1] == '\r' ||
                (pos >= 2 && text[pos - 1] == '\n' && text[pos - 2] == '\r')) {
                return pos;
            }
            from = pos + 1;
        }
    }

    const char* m_pos;
    const char* m_end;
};

} // namespace verbilon
