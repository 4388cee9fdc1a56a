// The encoding detector, fed in pieces cut anywhere, against its rule written plainly: texts of
// lines long and short, with runs that reach past a line piece (64 KiB).
#include "FuzzInput.h"
#include "text/Cp1251.h"
#include "text/InputEncodingDetector.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace verbilon::text;

constexpr std::size_t Piece = InputEncodingDetector::MaxLinePiece;

// Fed a byte at a time, the judgement reads every sequence as it comes.
bool isUtf8(std::string_view text) {
    Utf8Judgement judgement;
    for (std::size_t i = 0; i < text.size(); ++i) {
        judgement.feed(text.substr(i, 1));
    }
    return judgement.isUtf8();
}

// A line (or piece) of a text that is not UTF-8 as a whole is UTF-8 when it is valid UTF-8 with a
// multi-byte sequence, does not read as Windows-1251 Russian, and loses no character: every
// character it holds has a Windows-1251 form.
bool isUtf8Line(std::string_view text) {
    Utf8Judgement judgement;
    for (std::size_t i = 0; i < text.size(); ++i) {
        judgement.feed(text.substr(i, 1));
    }
    if (judgement.invalid || judgement.stream.holdsBytes() || !judgement.multiByte ||
        judgement.readsAsRussian) {
        return false;
    }
    const std::string converted = verbilon::text::fromUtf8(text);
    return std::count(converted.begin(), converted.end(), '?') ==
           std::count(text.begin(), text.end(), '?');
}

// A byte-order mark tells; else the whole text is UTF-8, or else each line (ended by CR or LF),
// or each 64 KiB piece of a longer one, is UTF-8 or not on its own.
InputEncoding ruleFor(std::string_view text) {
    const InputEncoding marked = InputEncodingDetector::markedEncoding(text.substr(0, 3));
    if (marked != InputEncoding::Windows1251) {
        return marked;
    }
    if (isUtf8(text)) {
        return InputEncoding::Utf8;
    }
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        for (std::size_t piece = start; piece < end; piece += Piece) {
            if (isUtf8Line(text.substr(piece, std::min(Piece, end - piece)))) {
                return InputEncoding::Utf8ByLine;
            }
        }
        start = end + 1;
    }
    return InputEncoding::Windows1251;
}

std::size_t markLengthOf(InputEncoding encoding, std::string_view text) {
    switch (encoding) {
    case InputEncoding::Utf8:
        return text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    case InputEncoding::Utf16Le:
    case InputEncoding::Utf16Be:
        return 2;
    default:
        return 0;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzmodel::Input input(data, size);
    // The lengths of the pieces in turn: short, or about a line piece.
    std::size_t lengths[4];
    for (std::size_t& length : lengths) {
        const std::uint8_t b = input.byte();
        length = (b & 0x80) != 0 ? Piece - 64 + (b & 0x7F) : b;
    }
    if (std::all_of(std::begin(lengths), std::end(lengths), [](std::size_t l) { return l == 0; })) {
        lengths[3] = 1;
    }
    // The text: bytes as they come; 0xFF and a run number give a run of up to about two pieces.
    static constexpr std::string_view runs[] = {
        "tea ",     "\xF7\xE0\xE9 ", "\xD1\x87\xD0\xB0\xD0\xB9 ",
        "\xC5\xA8", "\xA0",          "\xD1\x91\xE2\x80\x94",
        "\xD0\xB8", "\xC8\xB8Z",     "caf\xC3\xA9 "};
    std::string text;
    while (input.more() && text.size() < 4 * Piece) {
        const std::uint8_t b = input.byte();
        const std::uint8_t run = b == 0xFF ? input.byte() : 0xFF;
        if (run >= std::size(runs)) {
            text += static_cast<char>(b);
            continue;
        }
        const std::size_t length = input.byte() * std::size_t{512} + input.byte();
        const std::size_t end = text.size() + length;
        while (text.size() < end) {
            text += runs[run].substr(0, end - text.size());
        }
    }

    const InputEncoding expected = ruleFor(text);
    InputEncodingDetector detector;
    for (std::size_t pos = 0, k = 0; pos < text.size(); ++k) {
        detector.feed(std::string_view(text).substr(pos, lengths[k % 4])); // empty pieces too
        pos += lengths[k % 4];
    }
    check(detector.encoding() == expected);
    check(detector.markLength() == markLengthOf(expected, text));
    return 0;
}
