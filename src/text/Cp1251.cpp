/*
 * Converts text between Windows-1251 and Unicode, and changes letter case within Windows-1251.
 * Single characters go by arithmetic for ASCII and the main Russian alphabet, and by one table for
 * the rest; the string conversions to and from UTF-8 are built on these. Case changes look bytes
 * up in two tables filled on first use. Whole input files take another path: their encoding is
 * detected first, and a decoder is used only when it is not Windows-1251 already.
 */
#include "text/Cp1251.h"

#include "text/InputDecoder.h"
#include "text/InputEncodingDetector.h"
#include "text/Utf8Decoder.h"
#include "text/Utf8Stream.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace verbilon::text {
namespace {

// Code points of bytes 0x80 to 0xBF, in byte order, since fromUnicode turns a position back into a
// byte. Byte 0x98 stands for no character in Windows-1251 and maps to U+0098, so it survives a
// round trip.
constexpr std::array<char16_t, 64> HighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

// Capital and small bytes of the Cyrillic letters outside А..я and Ё/ё.
constexpr std::array<std::pair<unsigned char, unsigned char>, 15> OtherPairs = {{
    {0xA8, 0xB8}, // Ё ё
    {0x80, 0x90}, // Ђ ђ
    {0x81, 0x83}, // Ѓ ѓ
    {0xAA, 0xBA}, // Є є
    {0xBD, 0xBE}, // Ѕ ѕ
    {0xB2, 0xB3}, // І і
    {0xAF, 0xBF}, // Ї ї
    {0xA3, 0xBC}, // Ј ј
    {0x8A, 0x9A}, // Љ љ
    {0x8C, 0x9C}, // Њ њ
    {0x8E, 0x9E}, // Ћ ћ
    {0x8D, 0x9D}, // Ќ ќ
    {0xA1, 0xA2}, // Ў ў
    {0x8F, 0x9F}, // Џ џ
    {0xA5, 0xB4}, // Ґ ґ
}};

struct CaseTables {
    std::array<char, 256> upper{};
    std::array<char, 256> lower{};
    CaseTables() {
        for (int b = 0; b < 256; ++b) {
            // Start with each byte mapping to itself, so that digits, signs and other bytes
            // without a partner pass through unchanged.
            upper[b] = lower[b] = static_cast<char>(b);
        }
        auto pair = [this](int capital, int small) {
            upper[small] = static_cast<char>(capital);
            lower[capital] = static_cast<char>(small);
        };
        for (int i = 0; i < 26; ++i) {
            pair('A' + i, 'a' + i);
        }
        for (int i = 0; i < 32; ++i) {
            pair(0xC0 + i, 0xE0 + i);
        }
        for (auto [capital, small] : OtherPairs) {
            pair(capital, small);
        }
    }
};

const CaseTables& caseTables() {
    // Built at the first call, which the language makes safe across threads, and also ready for
    // code that runs during static initialisation.
    static const CaseTables tables;
    return tables;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // The lead byte takes the top bits and each following byte six more: U+0416 gives 0xD0
        // 0x96.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Length of the valid UTF-8 sequence at s[i], with its code point; 0 when it is not valid.
std::size_t decodeUtf8(std::string_view s, std::size_t i, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    const Utf8Step step = readUtf8Step(s, i);
    // Broken and cut-off sequences are treated alike: both count as not valid.
    if (step.kind != Utf8Step::Kind::Complete) {
        return 0;
    }
    cp = step.codePoint;
    return step.length;
}

} // namespace

char32_t toUnicode(unsigned char byte) {
    if (byte < 0x80) {
        return byte;
    }
    if (byte >= 0xC0) {
        // The 64 letters from А to я lie in the same order in both sets: 0xE9 is 0x0410 + 0x29,
        // U+0439 (й).
        return 0x0410 + (byte - 0xC0);
    }
    return HighHalf[byte - 0x80];
}

char fromUnicode(char32_t cp) {
    if (cp < 0x80) {
        return static_cast<char>(cp);
    }
    if (cp >= 0x0410 && cp <= 0x044F) {
        return static_cast<char>(0xC0 + (cp - 0x0410));
    }
    // The position in the table gives the byte: U+0401 stands at index 40, so it becomes 0xA8. A
    // character that Windows-1251 lacks becomes "?", which cannot be told from a real one
    // afterwards.
    const auto it = std::find(HighHalf.begin(), HighHalf.end(), cp);
    return it == HighHalf.end() ? '?' : static_cast<char>(0x80 + (it - HighHalf.begin()));
}

std::string toUtf8(std::string_view cp1251) {
    // Each byte's UTF-8 form (at most three bytes for Windows-1251), copied without appending
    // byte by byte.
    struct Utf8Forms {
        std::array<std::array<char, 4>, 256> bytes{};
        Utf8Forms() {
            for (int byte = 0; byte < 256; ++byte) {
                std::string form;
                appendUtf8(form, toUnicode(static_cast<unsigned char>(byte)));
                std::copy(form.begin(), form.end(), bytes[static_cast<std::size_t>(byte)].begin());
                // The fourth place holds the length of the form, 1 to 3, not a character.
                bytes[static_cast<std::size_t>(byte)][3] = static_cast<char>(form.size());
            }
        }
    };
    static const Utf8Forms forms;
    std::string out(cp1251.size() * 3, '\0');
    char* to = out.data();
    for (const char c : cp1251) {
        const std::array<char, 4>& form = forms.bytes[static_cast<unsigned char>(c)];
        // Copies three bytes whatever the length, then moves on by the real length, so the next
        // form overwrites the surplus. Room for three bytes per input byte keeps even the last
        // copy inside the buffer, and the resize cuts off what is left.
        std::memcpy(to, form.data(), 3);
        to += form[3];
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
    return out;
}

std::string fromUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        const std::size_t length = decodeUtf8(utf8, i, cp);
        out += length == 0 ? '?' : fromUnicode(cp);
        // After a bad byte the reading resumes at the very next one, so 0xFF followed by "a" gives
        // "?a". Each step takes at least one byte and adds exactly one, so the reserved size is
        // enough.
        i += length == 0 ? 1 : length;
    }
    return out;
}

std::string fromInputFile(std::string bytes) {
    InputEncodingDetector detector;
    // The detector has to see the bytes before it is asked for the encoding or the length of the
    // mark.
    detector.feed(bytes);
    if (detector.encoding() == InputEncoding::Windows1251) {
        return bytes;
    }
    std::string out;
    out.reserve(bytes.size());
    InputDecoder decoder(detector.encoding());
    // The mark at the start is skipped so that it does not end up in the text; finish comes after
    // the last of the input and may still add to the output.
    decoder.decode(std::string_view(bytes).substr(detector.markLength()), out);
    decoder.finish(out);
    return out;
}

char toUpper(char c) {
    return caseTables().upper[static_cast<unsigned char>(c)];
}

char toLower(char c) {
    return caseTables().lower[static_cast<unsigned char>(c)];
}

std::string toUpper(std::string_view cp1251) {
    std::string out(cp1251);
    const auto& upper = caseTables().upper;
    for (char& c : out) {
        c = upper[static_cast<unsigned char>(c)];
    }
    return out;
}

std::string toLower(std::string_view cp1251) {
    std::string out(cp1251);
    toLowerInPlace(out);
    return out;
}

// Replaces byte for byte, so the length and positions in the text stay the same.
void toLowerInPlace(std::string& cp1251) {
    const auto& lower = caseTables().lower;
    for (char& c : cp1251) {
        c = lower[static_cast<unsigned char>(c)];
    }
}

} // namespace verbilon::text
