#pragma once

#include "text/Utf8Stream.h"

#include <cstddef>
#include <string_view>

namespace verbilon::text {

// Decides whether a file the user hands us (to harvest or to load) is UTF-8 or Windows-1251,
// reading it in pieces of any size; the answer does not depend on where the pieces are cut.
//
// The file is UTF-8 when it starts with a UTF-8 byte-order mark, or when it is valid UTF-8 with
// at least one multi-byte sequence, unless it reads better as Windows-1251. Windows-1251 Russian
// is almost never valid UTF-8; when it is (short capital words with Ё or ё: "ЕЁ Её" is
// C5 A8 20 C5 B8), it stays Windows-1251 if both hold:
//   - read as Windows-1251, every byte from 0x80 up is a Russian letter (А-я, Ё, ё) or a mark
//     Russian text uses (no-break space « » „ “ ” ‘ ’ – — … №), and no Russian letter touches a
//     Latin letter;
//   - read as UTF-8, it holds a character that ordinary text seldom has: anything but ASCII,
//     Latin-1 (without the lone diaeresis and cedilla), Cyrillic U+0400-U+045F and Ґ ґ, general
//     punctuation, € № ™.
// A Russian text in UTF-8 never has such a character, so it is always taken as UTF-8.
// Pure ASCII is not UTF-8 here: read either way it gives the same bytes.
class InputEncodingDetector {
public:
    // The next piece of the file.
    void feed(std::string_view bytes);

    // After the whole file was fed: whether to convert it from UTF-8 (after bomLength() bytes).
    bool isUtf8() const;
    // 3 when the file starts with a UTF-8 byte-order mark, else 0.
    std::size_t bomLength() const;

private:
    friend struct InputEncodingScan;

    void noteWindows1251Byte(unsigned char byte);

    Utf8Stream m_stream;
    unsigned char m_start[3] = {};
    std::size_t m_startSize = 0;
    bool m_invalidUtf8 = false;
    bool m_multiByte = false;
    bool m_readsAsRussian = true;
    bool m_unusualInUtf8 = false;
    enum class Letter { None, Russian, Latin } m_previous = Letter::None;
};

} // namespace verbilon::text
