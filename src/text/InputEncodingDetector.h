#pragma once

#include "text/Utf8Stream.h"

#include <cstddef>
#include <string_view>

namespace verbilon::text {

enum class InputEncoding {
    Windows1251,
    Utf8,
    // Not wholly one encoding: each line (or each 64 KiB piece of a longer one) is UTF-8 when it
    // would be as a file of its own, else Windows-1251.
    Utf8ByLine,
    Utf16Le,
    Utf16Be,
};

// The state of reading a text as UTF-8, for the rule below.
struct Utf8Judgement {
    // A line is judged by whether it loses a character too (see below); a whole text is not.
    explicit Utf8Judgement(bool judgesLine = false) : line(judgesLine) {}

    Utf8Stream stream;
    bool line = false;
    bool invalid = false;
    bool multiByte = false;
    bool readsAsRussian = true;
    bool unusual = false;
    bool lossy = false; // a character without a Windows-1251 form (judged for a line only)
    enum class Letter { None, Russian, Latin } previous = Letter::None;

    void feed(std::string_view bytes);
    // After the whole text: whether it is UTF-8 by the rule below (without a byte-order mark).
    bool isUtf8() const;
    // After the whole line, in a text that is not UTF-8 as a whole: whether the line is.
    bool isUtf8Line() const;
    void noteWindows1251Byte(unsigned char byte);
};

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
//
// A file that starts with a UTF-16 byte-order mark is UTF-16 of that byte order. A file that is
// not UTF-8 as a whole is Windows-1251, and a line of it is read as UTF-8 only when nothing says
// otherwise: it is valid UTF-8 with a multi-byte sequence, every character it holds has a
// Windows-1251 form (reading it so loses nothing), and as Windows-1251 it does not read as
// Russian (as above). A file with such a line is read line by line: a list put together from
// files of both encodings. "Рё" in a Windows-1251 text stays "Рё", not "и".
class InputEncodingDetector {
public:
    // Lines longer than this are judged in pieces of this size.
    static constexpr std::size_t MaxLinePiece = std::size_t{64} << 10;

    // The next piece of the file.
    void feed(std::string_view bytes);

    // After the whole file was fed: whether to convert it from UTF-8 (after bomLength() bytes).
    bool isUtf8() const;
    // 3 when the file starts with a UTF-8 byte-order mark, else 0.
    std::size_t bomLength() const;

    // After the whole file was fed: how to read it, and the length of its byte-order mark.
    InputEncoding encoding() const;
    std::size_t markLength() const;

    // The encoding that a byte-order mark at the start of these bytes (a file's first three)
    // tells; Windows1251 when there is none.
    static InputEncoding markedEncoding(std::string_view start);

private:
    void feedLines(std::string_view bytes);
    void judgeLines(std::string_view bytes);

    Utf8Judgement m_whole;
    Utf8Judgement m_line{true};
    std::size_t m_lineSize = 0;
    bool m_utf8Line = false;
    unsigned char m_start[3] = {};
    std::size_t m_startSize = 0;
};

} // namespace verbilon::text
