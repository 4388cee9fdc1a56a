/*
 * Checks that neither the encoding judged for a text nor the text decoded from it depends on where
 * the input is cut into pieces. A case gives the bytes and the expected encoding, and a short case
 * also the expected reading. detect() feeds the pieces to a new detector; InputDecoder then reads
 * the short texts back under the expected encoding. Short texts go through all the cuts of
 * splits(), long ones through a set of piece lengths up to just past the detector's line piece.
 * The last tests hold Utf8Decoder on its own to the same rule.
 */
#include "support/TestText.h"
#include "text/Cp1251.h"
#include "text/InputDecoder.h"
#include "text/InputEncodingDetector.h"
#include "text/Utf8Decoder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace verbilon::text;
using namespace std::string_literals;

namespace {

using verbilon::test::cp;

// Names for failure messages. The switch has no default, so a compiler can warn when an enumerator
// is added and not handled.
const char* nameOf(InputEncoding encoding) {
    switch (encoding) {
    case InputEncoding::Windows1251:
        return "Windows-1251";
    case InputEncoding::Utf8:
        return "UTF-8";
    case InputEncoding::Utf8ByLine:
        return "UTF-8 by line";
    case InputEncoding::Utf16Le:
        return "UTF-16LE";
    case InputEncoding::Utf16Be:
        return "UTF-16BE";
    }
    return "?";
}

// The verdict and the length in bytes of the byte-order mark, compared together so that one
// assertion covers both.
struct Detected {
    InputEncoding encoding;
    std::size_t mark;
    bool operator==(const Detected&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Detected& d) {
        return out << nameOf(d.encoding) << " mark " << d.mark;
    }
};

// Asks for the verdict right after the last piece. The detector gets no call that ends the text,
// so its answer must already allow for a character left unfinished there.
Detected detect(const std::vector<std::string_view>& pieces) {
    InputEncodingDetector detector;
    for (const auto piece : pieces) {
        detector.feed(piece);
    }
    // A text with lines of both encodings is Utf8ByLine, and isUtf8() must say no to it.
    EXPECT_EQ(detector.isUtf8(), detector.encoding() == InputEncoding::Utf8);
    return {detector.encoding(), detector.markLength()};
}

// The text in UTF-16 (given in UTF-8 here) with its byte-order mark.
std::string utf16(std::string_view utf8, bool littleEndian) {
    std::string out = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    // Appends one unit in the chosen byte order: к, U+043A, becomes 3A 04 in little endian and 04
    // 3A in big endian.
    const auto put = [&](char16_t unit) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        out += littleEndian ? std::string{low, high} : std::string{high, low};
    };
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // The lead byte alone gives the length, so the text passed in must be valid UTF-8; the
        // bytes after the lead are not checked.
        const std::size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        // Strips the length bits from the lead byte. For к, D0 BA, the mask is 3F >> 1 = 1F, which
        // leaves 10; the loop then makes (10 << 6) | 3A = 43A.
        char32_t cp = length == 1 ? b : b & (0x3F >> (length - 1));
        for (std::size_t k = 1; k < length; ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        i += length;
        // Characters past U+FFFF need two units, a surrogate pair. For 😀, U+1F600, the rest is
        // F600: its upper ten bits, 3D, give D83D and its lower ten, 200, give DE00.
        if (cp >= 0x10000) {
            put(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            put(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            put(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string decodeInPieces(const std::vector<std::string_view>& pieces) {
    Utf8Decoder decoder;
    std::string out;
    for (const auto piece : pieces) {
        decoder.decode(piece, out);
    }
    // Needed after the last piece: a sequence still open there becomes its question mark only now.
    decoder.finish(out);
    return out;
}

// Every way of cutting the text in two and in three, and one byte at a time.
std::vector<std::vector<std::string_view>> splits(std::string_view s) {
    // The first entry is the whole text; the second starts empty and takes the single bytes, so it
    // must be filled before anything is pushed behind it. For an empty text it stays empty, which
    // also tries a reader that is fed nothing.
    std::vector<std::vector<std::string_view>> result{{s}, {}};
    for (std::size_t i = 0; i < s.size(); ++i) {
        result.back().push_back(s.substr(i, 1));
    }
    // The two cuts may coincide or lie at an end, so cuts in two appear here as cuts in three with
    // an empty piece. A text of three bytes gives 4 + 3 + 2 + 1 = 10 entries.
    for (std::size_t i = 0; i <= s.size(); ++i) {
        for (std::size_t j = i; j <= s.size(); ++j) {
            result.push_back({s.substr(0, i), s.substr(i, j - i), s.substr(j)});
        }
    }
    return result;
}

struct EncodingCase {
    const char* name;
    std::string bytes;
    InputEncoding encoding;
    std::string reading; // what the program takes the file to say, in UTF-8 here
    // Lets GoogleTest show the case by its name in messages instead of dumping its bytes.
    friend void PrintTo(const EncodingCase& c, std::ostream* out) { *out << c.name; }
};

class InputEncodingTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(InputEncodingTest, IsJudgedTheSameWhereverTheFileIsCut) {
    const EncodingCase& c = GetParam();
    // A UTF-16 case must begin with its two-byte mark, while a UTF-8 one may or may not have the
    // three-byte mark, so there the bytes themselves decide.
    const std::size_t mark =
        c.encoding == InputEncoding::Utf16Le || c.encoding == InputEncoding::Utf16Be ? 2
        : std::string_view(c.bytes).starts_with("\xEF\xBB\xBF")                      ? 3
                                                                                     : 0;
    for (const auto& pieces : splits(c.bytes)) {
        // ASSERT stops at the first cut that goes wrong; the number of cuts grows with the square
        // of the text's length, and so would the messages.
        ASSERT_EQ(detect(pieces), (Detected{c.encoding, mark})) << ::testing::PrintToString(pieces);
    }
    // The whole file in one call, mark included: fromInputFile has to find the encoding by itself.
    EXPECT_EQ(toUtf8(fromInputFile(c.bytes)), c.reading);
    // Read in pieces as a harvest reads it.
    const std::string_view text = std::string_view(c.bytes).substr(mark);
    for (const auto& pieces : splits(text)) {
        // The encoding comes from the case, not from the detector, and the mark is already cut
        // off. For Utf8ByLine the decoder has to tell the lines apart again, whatever pieces they
        // arrive in.
        InputDecoder decoder(c.encoding);
        std::string out;
        for (const auto piece : pieces) {
            decoder.decode(piece, out);
        }
        decoder.finish(out);
        ASSERT_EQ(toUtf8(out), c.reading) << ::testing::PrintToString(pieces);
    }
}

// Being valid UTF-8 is not enough to be judged UTF-8: ЕЁ in Windows-1251 is C5 A8, which is also
// the UTF-8 form of Ũ. A byte-order mark does settle it: after one, the Windows-1251 bytes A8 E6
// of Ёж are read as broken UTF-8 and give two question marks. Texts with a NUL inside need the s
// suffix, since a plain literal would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Files, InputEncodingTest,
    ::testing::Values(
        // Windows-1251 that happens to be valid UTF-8 stays Windows-1251.
        EncodingCase{"CapitalsWithYo", "\xC5\xA8\x20\xC5\xB8", InputEncoding::Windows1251, "ЕЁ Её"},
        EncodingCase{"CapitalYoLines", cp("ЕЁ\r\nЛЁ\r\nСЁ\r\nЖЁ\r\n"), InputEncoding::Windows1251,
                     "ЕЁ\r\nЛЁ\r\nСЁ\r\nЖЁ\r\n"},
        EncodingCase{"VeBeforeYo", cp("ВЁ Вё"), InputEncoding::Windows1251, "ВЁ Вё"},
        EncodingCase{"SmallWordInQuoteMarks", cp("её» ЯЁ…"), InputEncoding::Windows1251, "её» ЯЁ…"},
        EncodingCase{"OrdinaryWindows1251", cp("Привет, ёжик!\r\nЁЛКА\r\n"),
                     InputEncoding::Windows1251, "Привет, ёжик!\r\nЁЛКА\r\n"},
        EncodingCase{"CutUtf8IsNoUtf8", "\xD0\xBA\xD0\xBE\xD1\x82\xD0", InputEncoding::Windows1251,
                     "РєРѕС‚Р"},
        // UTF-8 is converted.
        EncodingCase{"Russian", "кот\r\nпёс", InputEncoding::Utf8, "кот\r\nпёс"},
        EncodingCase{"OneRussianLetter", "Ш", InputEncoding::Utf8, "Ш"},
        EncodingCase{"OneSmallLetter", "и", InputEncoding::Utf8, "и"},
        EncodingCase{"RussianMarks", "«ёж» — №5, 10 €", InputEncoding::Utf8, "«ёж» — №5, 10 €"},
        EncodingCase{"ByteOrderMark",
                     "\xEF\xBB\xBF"
                     "cat\r\n",
                     InputEncoding::Utf8, "cat\r\n"},
        EncodingCase{"ByteOrderMarkWins", "\xEF\xBB\xBF" + cp("Ёж"), InputEncoding::Utf8, "??"},
        EncodingCase{"EnglishWithAccents", "Café au lait, naïve résumé", InputEncoding::Utf8,
                     "Caf? au lait, na?ve r?sum?"},
        EncodingCase{"AccentedWordAlone", "à la carte", InputEncoding::Utf8, "? la carte"},
        EncodingCase{"Capitals", "ÉCOLE", InputEncoding::Utf8, "?COLE"},
        EncodingCase{"Polish", "Łódź się", InputEncoding::Utf8, "??d? si?"},
        EncodingCase{"Emoji", "ok 😀", InputEncoding::Utf8, "ok ?"},
        // Pure ASCII reads the same either way.
        EncodingCase{"Ascii", "plain ascii\r\n", InputEncoding::Windows1251, "plain ascii\r\n"},
        EncodingCase{"Empty", "", InputEncoding::Windows1251, ""},
        // UTF-16 with its byte-order mark, either way round.
        EncodingCase{"Utf16LittleEndian", utf16("Кот\r\nпёс 😀\0ёж"s, true), InputEncoding::Utf16Le,
                     "Кот\r\nпёс ?\0ёж"s},
        EncodingCase{"Utf16BigEndian", utf16("Кот\r\nпёс 😀", false), InputEncoding::Utf16Be,
                     "Кот\r\nпёс ?"},
        EncodingCase{"Utf16CutAtTheEnd", utf16("кот", true) + "\x3D", InputEncoding::Utf16Le,
                     "кот?"},
        EncodingCase{"Utf16LoneSurrogates", "\xFF\xFE\x00\xD8\x41\x00\x00\xDC"s,
                     InputEncoding::Utf16Le, "?A?"},
        // Lines of both encodings: each is read as it is.
        EncodingCase{"LinesOfBothEncodings", "пёс\r\n" + cp("кот\r\nЁж") + "\nёж",
                     InputEncoding::Utf8ByLine, "пёс\r\nкот\r\nЁж\nёж"},
        EncodingCase{"Windows1251LineThatReadsAsUtf8StaysSo", cp("ЕЁ Её\r\nкот\r\n") + "пёс",
                     InputEncoding::Utf8ByLine, "ЕЁ Её\r\nкот\r\nпёс"},
        // In a Windows-1251 text, a line is UTF-8 only when nothing says otherwise: one that
        // reads as Russian, or would lose a character, stays Windows-1251.
        EncodingCase{"ShortRussianLineThatIsValidUtf8", cp("Рё\r\nкот"), InputEncoding::Windows1251,
                     "Рё\r\nкот"},
        EncodingCase{"LineThatWouldLoseACharacter", cp("ИёZ\r\nZЭё\r\nкот"),
                     InputEncoding::Windows1251, "ИёZ\r\nZЭё\r\nкот"},
        EncodingCase{"Utf8LineWithACharacterWithoutAWindows1251Form", "café\r\n" + cp("кот"),
                     InputEncoding::Windows1251, "cafГ©\r\nкот"},
        EncodingCase{"Utf8LinesBesideThem", cp("Рё\r\n") + "пёс ±1\r\n" + cp("ИёZ\r\nкот"),
                     InputEncoding::Utf8ByLine, "Рё\r\nпёс ±1\r\nИёZ\r\nкот"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Texts past a line piece (64 KiB), fed in pieces of many lengths: the answer stays that of the
// whole text, each line (or piece of a longer one) judged on its own.
constexpr std::size_t Piece = InputEncodingDetector::MaxLinePiece;

// `size` bytes of `pattern` over and over.
std::string repeated(std::string_view pattern, std::size_t size) {
    std::string out;
    while (out.size() < size) {
        out += pattern;
    }
    // Cuts the last copy short when size is no multiple of the pattern, possibly inside a
    // character. The two bytes of ж divide 64 KiB evenly, so a piece filled with them holds whole
    // letters.
    out.resize(size);
    return out;
}

// Without an expected reading: for the long texts only the verdict is checked.
struct LongTextCase {
    const char* name;
    std::string bytes;
    InputEncoding encoding;
    friend void PrintTo(const LongTextCase& c, std::ostream* out) { *out << c.name; }
};

class LongTextEncodingTest : public ::testing::TestWithParam<LongTextCase> {};

TEST_P(LongTextEncodingTest, IsJudgedTheSameWhateverThePieces) {
    const LongTextCase& c = GetParam();
    // The last three lengths put the cuts of the input just before, on and just after the place
    // where the detector itself divides a long line; length 1 cuts inside every character of
    // several bytes.
    for (const std::size_t length :
         {c.bytes.size(), std::size_t{1}, std::size_t{3}, std::size_t{64}, std::size_t{1000},
          Piece - 1, Piece, Piece + 1}) {
        std::vector<std::string_view> pieces;
        for (std::size_t pos = 0; pos < c.bytes.size(); pos += length) {
            pieces.push_back(std::string_view(c.bytes).substr(pos, length));
        }
        // The mark is 0 because none of the long texts begins with a byte-order mark.
        ASSERT_EQ(detect(pieces), (Detected{c.encoding, 0})) << "pieces of " << length;
    }
}

const std::string russianLine = cp("Съешь же ещё этих мягких французских булок, да выпей чаю.\r\n");
// The line has 59 bytes, so 2000 of them make 118,000, well past the 65,536 of a piece. The line
// must be defined above the text: objects of one file are initialised from top to bottom.
const std::string russianText = repeated(russianLine, 2000 * russianLine.size());
const std::string lfLine = cp("Съешь же ещё этих мягких булок.\n");
// 32 bytes times 3000 is 96,000, again past a piece, with LF as the only line end.
const std::string lfText = repeated(lfLine, 3000 * lfLine.size());
const std::string utf8Line = "«Съешь» же ещё — №5, ± этих мягких булок.\r\n";
// The line mixes two-byte letters with the three-byte — and №, all of which have a Windows-1251
// form.
const std::string utf8Text = repeated(utf8Line, 2000 * utf8Line.size());

// The limit shows in two cases. A line of 65,536 bytes of ж is one piece of 32,768 whole letters
// and counts as UTF-8. With an a in front it has 65,537 bytes: the first piece ends in the lead
// byte D0 and the second starts with B6, so neither is valid UTF-8 and the text stays
// Windows-1251.
INSTANTIATE_TEST_SUITE_P(
    PastAPiece, LongTextEncodingTest,
    ::testing::Values(
        LongTextCase{"Windows1251", russianText, InputEncoding::Windows1251},
        LongTextCase{"Utf8LineAfterWindows1251", russianText + "пёс\r\n" + russianLine,
                     InputEncoding::Utf8ByLine},
        LongTextCase{"Windows1251LfOnly", lfText, InputEncoding::Windows1251},
        LongTextCase{"Utf8LineAfterWindows1251LfOnly", lfText + "пёс", InputEncoding::Utf8ByLine},
        LongTextCase{"Utf8AfterEmptyLines", russianText + "\r\n\n\r\rпёс",
                     InputEncoding::Utf8ByLine},
        // A line of UTF-8 exactly a piece long, and one a byte longer that cuts a letter.
        LongTextCase{"Utf8LineOfAWholePiece", russianLine + repeated("ж", Piece) + "\r\n",
                     InputEncoding::Utf8ByLine},
        LongTextCase{"Utf8LetterAcrossPieces", russianLine + "a" + repeated("ж", Piece) + "\r\n",
                     InputEncoding::Windows1251},
        // A long line of Windows-1251 or ASCII, then UTF-8 in a later piece of it.
        LongTextCase{"Utf8InALongLinesSecondPiece",
                     repeated(cp("мягких "), Piece) + "пёс\r\n" + russianLine,
                     InputEncoding::Utf8ByLine},
        LongTextCase{"Utf8InALongLinesThirdPiece",
                     repeated(cp("булок "), 2 * Piece) + "пёс, ёж\n" + russianText,
                     InputEncoding::Utf8ByLine},
        LongTextCase{"Utf8AfterAnAsciiPiece", repeated("tea ", Piece) + "пёс\r\n" + russianLine,
                     InputEncoding::Utf8ByLine},
        LongTextCase{"Windows1251PieceAfterAnAsciiPiece", repeated("tea ", Piece) + russianLine,
                     InputEncoding::Windows1251},
        // Long UTF-8: checked in stretches once it cannot read as Windows-1251.
        LongTextCase{"Utf8", utf8Text, InputEncoding::Utf8},
        LongTextCase{"Utf8WithAWindows1251LetterFarIn", utf8Text + cp("й") + utf8Line,
                     InputEncoding::Utf8ByLine},
        LongTextCase{"Utf8CutAtTheEnd", utf8Text + "ёж\xD1", InputEncoding::Utf8ByLine},
        LongTextCase{"AsciiThenCapitalsWithYo", repeated("tea\r\n", 5 * 30000) + cp("ЕЁ Её"),
                     InputEncoding::Windows1251}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(Utf8Decoder, AnySplitGivesWhatTheWholeTextGives) {
    const std::vector<std::string> texts = {
        "кот\r\nпёс\0ёж\nend"s,
        "😀€№«»ü 猫",
        // Broken: a cut lead, a lone continuation, an overlong form, a surrogate, beyond U+10FFFF.
        "a\xD0"
        "b\x80"
        "c\xE0\x80\x80"
        "d\xED\xA0\x80"
        "e\xF4\x90\x80\x80"
        "f\xC0\xAF",
        "\xF0\x9F\x98",         // cut at the end
        "\xE2\x82\xE2\x82\xAC", // a cut sequence, then a whole one
        "\xEF\xBB\xBF\xEF\xBB\xBF",
    };
    for (const std::string& text : texts) {
        // The reading of the whole text is the measure, so this test asks only that cutting
        // changes nothing; it does not say how many question marks a broken sequence should give.
        const std::string whole = fromUtf8(text);
        for (const auto& pieces : splits(text)) {
            ASSERT_EQ(decodeInPieces(pieces), whole) << ::testing::PrintToString(pieces);
        }
    }
}

TEST(Utf8Decoder, LineEndsAndNulStayInPlace) {
    const std::string text = "к\0\r\nо\rт\n"s;
    // The cut falls inside к, whose second byte arrives just ahead of the NUL. The pieces are
    // views of temporary strings that live until this statement ends, so they are made within the
    // call.
    EXPECT_EQ(decodeInPieces({text.substr(0, 1), text.substr(1)}), "\xEA\0\r\n\xEE\r\xF2\n"s);
}

TEST(Utf8Decoder, StartsAfreshAfterFinish) {
    Utf8Decoder decoder;
    std::string out;
    decoder.decode("\xD0", out);
    decoder.finish(out);
    // finish() has already given up the D0 as one question mark, so this BA stands alone and gives
    // another; had the lead been kept, the two would have joined into к.
    decoder.decode("\xBA", out);
    decoder.finish(out);
    decoder.decode("\xD0\xBA", out);
    decoder.finish(out);
    EXPECT_EQ(out, "??\xEA");
}

} // namespace
