#include "text/InputEncodingDetector.h"

#include <bit>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace verbilon::text {
namespace {

bool isLatinLetter(unsigned char b) {
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

bool isRussianLetter(unsigned char b) {
    return b >= 0xC0 || b == 0xA8 || b == 0xB8;
}

// No-break space, « », „ “ ” ‘ ’, – —, …, № in Windows-1251.
bool isRussianMark(unsigned char b) {
    switch (b) {
    case 0xA0:
    case 0xAB:
    case 0xBB:
    case 0x84:
    case 0x93:
    case 0x94:
    case 0x91:
    case 0x92:
    case 0x96:
    case 0x97:
    case 0x85:
    case 0xB9:
        return true;
    default:
        return false;
    }
}

bool isUsualInText(char32_t cp) {
    if (cp >= 0xA0 && cp <= 0xFF) {
        return cp != 0xA8 && cp != 0xB8; // "ВЁ" and "Вё" read as UTF-8
    }
    return (cp >= 0x0400 && cp <= 0x045F) || cp == 0x0490 || cp == 0x0491 ||
           (cp >= 0x2000 && cp <= 0x206F) || cp == 0x20AC || cp == 0x2116 || cp == 0x2122;
}

constexpr unsigned char ByteOrderMark[3] = {0xEF, 0xBB, 0xBF};

} // namespace

namespace {

struct InputEncodingScan {
    // An invalid byte settles the judgement.
    static constexpr bool EndsAtInvalid = true;
    Utf8Judgement& d;

    void ascii(std::string_view run) {
        if (!d.readsAsRussian) {
            return;
        }
        const auto first = static_cast<unsigned char>(run.front());
        if (isLatinLetter(first) && d.previous == Utf8Judgement::Letter::Russian) {
            d.readsAsRussian = false;
        }
        const auto last = static_cast<unsigned char>(run.back());
        d.previous =
            isLatinLetter(last) ? Utf8Judgement::Letter::Latin : Utf8Judgement::Letter::None;
    }

    void complete(char32_t cp) {
        d.multiByte = true;
        if (!isUsualInText(cp)) {
            d.unusual = true;
        }
        if (!d.readsAsRussian) {
            return;
        }
        // The sequence's own bytes, as Windows-1251 reads them.
        unsigned char bytes[4];
        std::size_t size = 0;
        if (cp < 0x800) {
            bytes[size++] = static_cast<unsigned char>(0xC0 | (cp >> 6));
        } else if (cp < 0x10000) {
            bytes[size++] = static_cast<unsigned char>(0xE0 | (cp >> 12));
            bytes[size++] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
        } else {
            bytes[size++] = static_cast<unsigned char>(0xF0 | (cp >> 18));
            bytes[size++] = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
            bytes[size++] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
        }
        bytes[size++] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
        for (std::size_t k = 0; k < size; ++k) {
            d.noteWindows1251Byte(bytes[k]);
        }
    }

    void invalid() { d.invalid = true; }
};

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// The first CR or LF of the bytes, or their end: sixteen bytes at a time, as most lines are short.
std::string_view::const_iterator findLineEnd(std::string_view bytes) {
    const char* const begin = bytes.data();
    std::size_t i = 0;
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; i + 16 <= bytes.size(); i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin + i));
        const auto ends = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, lf))));
        if (ends != 0) {
            return bytes.begin() + static_cast<std::ptrdiff_t>(i + std::countr_zero(ends));
        }
    }
#endif
    while (i < bytes.size() && !isLineEnd(bytes[i])) {
        ++i;
    }
    return bytes.begin() + static_cast<std::ptrdiff_t>(i);
}

} // namespace

void Utf8Judgement::noteWindows1251Byte(unsigned char byte) {
    if (isRussianLetter(byte)) {
        if (previous == Letter::Latin) {
            readsAsRussian = false;
        }
        previous = Letter::Russian;
    } else if (isRussianMark(byte)) {
        previous = Letter::None;
    } else {
        readsAsRussian = false;
    }
}

void Utf8Judgement::feed(std::string_view bytes) {
    if (!invalid) {
        InputEncodingScan scan{*this};
        stream.feed(bytes, scan);
    }
}

bool Utf8Judgement::isUtf8() const {
    if (invalid || stream.holdsBytes() || !multiByte) {
        return false;
    }
    return !(readsAsRussian && unusual);
}

void InputEncodingDetector::feed(std::string_view bytes) {
    for (std::size_t k = 0; m_startSize < 3 && k < bytes.size(); ++k) {
        m_start[m_startSize++] = static_cast<unsigned char>(bytes[k]);
    }
    m_whole.feed(bytes);
    if (!m_utf8Line) {
        feedLines(bytes);
    }
}

// Each line, or piece of a long one, is judged on its own, line ends left out. A piece that has
// gone wrong is passed over to its end.
void InputEncodingDetector::feedLines(std::string_view bytes) {
    while (!bytes.empty() && !m_utf8Line) {
        const std::string_view part = bytes.substr(0, MaxLinePiece - m_lineSize);
        const auto taken = static_cast<std::size_t>(findLineEnd(part) - part.begin());
        m_line.feed(part.substr(0, taken));
        m_lineSize += taken;
        bytes.remove_prefix(taken);
        if (bytes.empty() && m_lineSize < MaxLinePiece) {
            return;
        }
        // A line end, or a piece full.
        m_utf8Line = m_line.isUtf8();
        m_line = {};
        m_lineSize = 0;
        if (!bytes.empty() && isLineEnd(bytes.front())) {
            bytes.remove_prefix(1);
        }
    }
}

std::size_t InputEncodingDetector::bomLength() const {
    return m_startSize == 3 && m_start[0] == ByteOrderMark[0] && m_start[1] == ByteOrderMark[1] &&
                   m_start[2] == ByteOrderMark[2]
               ? 3
               : 0;
}

bool InputEncodingDetector::isUtf8() const {
    return bomLength() != 0 || m_whole.isUtf8();
}

InputEncoding InputEncodingDetector::markedEncoding(std::string_view start) {
    if (start.starts_with("\xEF\xBB\xBF")) {
        return InputEncoding::Utf8;
    }
    if (start.starts_with("\xFF\xFE")) {
        return InputEncoding::Utf16Le;
    }
    if (start.starts_with("\xFE\xFF")) {
        return InputEncoding::Utf16Be;
    }
    return InputEncoding::Windows1251;
}

InputEncoding InputEncodingDetector::encoding() const {
    const InputEncoding marked =
        markedEncoding(std::string_view(reinterpret_cast<const char*>(m_start), m_startSize));
    if (marked != InputEncoding::Windows1251) {
        return marked;
    }
    if (m_whole.isUtf8()) {
        return InputEncoding::Utf8;
    }
    return m_utf8Line || (m_lineSize > 0 && m_line.isUtf8()) ? InputEncoding::Utf8ByLine
                                                             : InputEncoding::Windows1251;
}

std::size_t InputEncodingDetector::markLength() const {
    switch (encoding()) {
    case InputEncoding::Utf8:
        return bomLength();
    case InputEncoding::Utf16Le:
    case InputEncoding::Utf16Be:
        return 2;
    default:
        return 0;
    }
}

} // namespace verbilon::text
