#include "text/InputEncodingDetector.h"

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

struct InputEncodingScan {
    InputEncodingDetector& d;

    void ascii(std::string_view run) {
        if (!d.m_readsAsRussian) {
            return;
        }
        const auto first = static_cast<unsigned char>(run.front());
        if (isLatinLetter(first) && d.m_previous == InputEncodingDetector::Letter::Russian) {
            d.m_readsAsRussian = false;
        }
        const auto last = static_cast<unsigned char>(run.back());
        d.m_previous = isLatinLetter(last) ? InputEncodingDetector::Letter::Latin
                                           : InputEncodingDetector::Letter::None;
    }

    void complete(char32_t cp) {
        d.m_multiByte = true;
        if (!isUsualInText(cp)) {
            d.m_unusualInUtf8 = true;
        }
        if (!d.m_readsAsRussian) {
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

    void invalid() { d.m_invalidUtf8 = true; }
};

void InputEncodingDetector::noteWindows1251Byte(unsigned char byte) {
    if (isRussianLetter(byte)) {
        if (m_previous == Letter::Latin) {
            m_readsAsRussian = false;
        }
        m_previous = Letter::Russian;
    } else if (isRussianMark(byte)) {
        m_previous = Letter::None;
    } else {
        m_readsAsRussian = false;
    }
}

void InputEncodingDetector::feed(std::string_view bytes) {
    for (std::size_t k = 0; m_startSize < 3 && k < bytes.size(); ++k) {
        m_start[m_startSize++] = static_cast<unsigned char>(bytes[k]);
    }
    if (m_invalidUtf8) {
        return;
    }
    InputEncodingScan scan{*this};
    m_stream.feed(bytes, scan);
}

std::size_t InputEncodingDetector::bomLength() const {
    return m_startSize == 3 && m_start[0] == ByteOrderMark[0] && m_start[1] == ByteOrderMark[1] &&
                   m_start[2] == ByteOrderMark[2]
               ? 3
               : 0;
}

bool InputEncodingDetector::isUtf8() const {
    if (bomLength() != 0) {
        return true;
    }
    if (m_invalidUtf8 || m_stream.holdsBytes() || !m_multiByte) {
        return false;
    }
    return !(m_readsAsRussian && m_unusualInUtf8);
}

} // namespace verbilon::text
