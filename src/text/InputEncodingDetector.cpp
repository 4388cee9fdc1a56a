#include "text/InputEncodingDetector.h"

#include "text/Bytes64.h"
#include "text/Cp1251.h"

#include <algorithm>
#include <bit>
#include <cstdint>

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
        if (d.line && fromUnicode(cp) == '?') {
            d.lossy = true;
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

// What the sixty-four bytes (or the fewer left) from bytes[at] are, a bit for each: line ends
// (CR, LF), bytes from 0x80 up, and broken spots: bytes from 0xC0 up that the next byte does not
// continue (it is outside 0x80-0xBF). No line that holds a broken spot and the byte after it is
// UTF-8. Past the end of the bytes nothing continues: a spot there lies in a line these bytes
// do not end.
struct ByteMarks {
    std::uint64_t ends = 0;
    std::uint64_t high = 0;
    std::uint64_t broken = 0;
};

const ByteRange Follow(0x80, 0xBF);
const ByteRange TwoByteLead(0xC2, 0xDF);

[[gnu::always_inline]] inline ByteMarks markBytes(std::string_view bytes, std::size_t at) {
    const std::size_t n = std::min<std::size_t>(64, bytes.size() - at);
    // Past the bytes come NULs: neither line ends, nor high, nor following.
    const Bytes64 block(bytes.data() + at, n);
    ByteMarks marks;
    marks.ends = block.equal('\r') | block.equal('\n');
    marks.high = block.high();
    const std::uint64_t follow = block.in(Follow);
    const bool nextFollows =
        at + 64 < bytes.size() && (static_cast<unsigned char>(bytes[at + 64]) & 0xC0) == 0x80;
    marks.broken = marks.high & ~follow & ~((follow >> 1) | (std::uint64_t{nextFollows} << 63));
    return marks;
}

// The first CR or LF of the bytes, or their end.
std::size_t lineEnd(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size(); at += 64) {
        if (const std::uint64_t ends = markBytes(bytes, at).ends) {
            return at + static_cast<std::size_t>(std::countr_zero(ends));
        }
    }
    return bytes.size();
}

// How many bytes from the start are whole sequences of ASCII and two-byte UTF-8, checked
// sixty-four at a time; twoByte tells whether there was a two-byte sequence among them.
std::size_t asciiAndTwoByte(std::string_view bytes, bool& twoByte) {
    std::size_t at = 0;
    bool lead = false; // the last byte checked starts a sequence
    for (; at + 64 <= bytes.size(); at += 64) {
        const Bytes64 block(bytes.data() + at);
        const std::uint64_t follow = block.in(Follow);
        const std::uint64_t leads = block.in(TwoByteLead);
        if ((block.high() & ~follow & ~leads) != 0 ||
            follow != ((leads << 1) | std::uint64_t{lead})) {
            break;
        }
        twoByte = twoByte || follow != 0;
        lead = (leads >> 63) != 0;
    }
    if (lead) {
        --at;
    }
    return at;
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
    InputEncodingScan scan{*this};
    while (!bytes.empty() && !invalid) {
        // Once the text cannot read as Windows-1251 Russian, only whether it is valid and has a
        // multi-byte sequence counts: stretches of ASCII and two-byte sequences are passed over
        // after a check, and what the check refuses is read a little at a time.
        // A line's two-byte sequences are each looked at for a Windows-1251 form, until one has
        // none.
        if (!readsAsRussian && !stream.holdsBytes() && (!line || lossy)) {
            bytes.remove_prefix(asciiAndTwoByte(bytes, multiByte));
        }
        const std::string_view plain = readsAsRussian ? bytes : bytes.substr(0, 64);
        stream.feed(plain, scan);
        bytes.remove_prefix(plain.size());
    }
}

bool Utf8Judgement::isUtf8() const {
    if (invalid || stream.holdsBytes() || !multiByte) {
        return false;
    }
    return !(readsAsRussian && unusual);
}

bool Utf8Judgement::isUtf8Line() const {
    return !invalid && !stream.holdsBytes() && multiByte && !lossy && !readsAsRussian;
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

// Each line, or 64 KiB piece of a longer one, is judged on its own, line ends left out. A line
// that these bytes hold whole and that has no byte from 0x80 up, or a spot no UTF-8 has, is
// judged at a glance: most lines of a text that is not UTF-8 are.
void InputEncodingDetector::feedLines(std::string_view bytes) {
    std::size_t start = 0; // of the line looked at
    bool high = false;
    bool broken = false;
    for (std::size_t at = 0; at < bytes.size(); at += 64) {
        const ByteMarks marks = markBytes(bytes, at);
        std::uint64_t line = ~std::uint64_t{0}; // the bits from the line's start on
        // An end right after another (the LF of CR LF) ends an empty line: the next line takes it.
        for (std::uint64_t ends = marks.ends & ~(marks.ends << 1); ends != 0; ends &= ends - 1) {
            const int k = std::countr_zero(ends);
            const std::uint64_t before = line & ((std::uint64_t{1} << k) - 1);
            high = high || (marks.high & before) != 0;
            broken = broken || (marks.broken & before) != 0;
            const std::size_t end = at + static_cast<std::size_t>(k);
            // A line begun in earlier bytes, a line longer than a piece, and a line with a byte
            // from 0x80 up and no broken spot are judged in full.
            if (m_lineSize != 0 || end - start > MaxLinePiece || (high && !broken)) {
                judgeLines(bytes.substr(start, end + 1 - start));
                if (m_utf8Line) {
                    return;
                }
            }
            start = end + 1;
            high = false;
            broken = false;
            line = ~((std::uint64_t{2} << k) - 1);
        }
        high = high || (marks.high & line) != 0;
        broken = broken || (marks.broken & line) != 0;
    }
    judgeLines(bytes.substr(start));
}

// The judgement in full, of lines that may be UTF-8 and of a line that goes on in the next bytes.
void InputEncodingDetector::judgeLines(std::string_view bytes) {
    while (!bytes.empty() && !m_utf8Line) {
        const std::string_view part = bytes.substr(0, MaxLinePiece - m_lineSize);
        const std::size_t taken = lineEnd(part);
        // Passed over once the piece has gone wrong.
        m_line.feed(part.substr(0, taken));
        m_lineSize += taken;
        bytes.remove_prefix(taken);
        if (bytes.empty() && m_lineSize < MaxLinePiece) {
            return;
        }
        // A line end, or a piece full.
        m_utf8Line = m_line.isUtf8Line();
        m_line = Utf8Judgement(true);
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
    return m_utf8Line || (m_lineSize > 0 && m_line.isUtf8Line()) ? InputEncoding::Utf8ByLine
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
