#include "support/TestText.h"
#include "text/Cp1251.h"
#include "text/InputEncodingDetector.h"
#include "text/Utf8Decoder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace verbilon::text;
using namespace std::string_literals;

namespace {

using verbilon::test::cp;

struct Detected {
    bool utf8;
    std::size_t bom;
    bool operator==(const Detected&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Detected& d) {
        return out << (d.utf8 ? "UTF-8" : "Windows-1251") << " BOM " << d.bom;
    }
};

Detected detect(const std::vector<std::string_view>& pieces) {
    InputEncodingDetector detector;
    for (const auto piece : pieces) {
        detector.feed(piece);
    }
    return {detector.isUtf8(), detector.bomLength()};
}

std::string decodeInPieces(const std::vector<std::string_view>& pieces) {
    Utf8Decoder decoder;
    std::string out;
    for (const auto piece : pieces) {
        decoder.decode(piece, out);
    }
    decoder.finish(out);
    return out;
}

// Every way of cutting the text in two and in three, and one byte at a time.
std::vector<std::vector<std::string_view>> splits(std::string_view s) {
    std::vector<std::vector<std::string_view>> result{{s}, {}};
    for (std::size_t i = 0; i < s.size(); ++i) {
        result.back().push_back(s.substr(i, 1));
    }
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
    bool utf8;
    std::string reading; // what the program takes the file to say, in UTF-8 here
    friend void PrintTo(const EncodingCase& c, std::ostream* out) { *out << c.name; }
};

class InputEncodingTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(InputEncodingTest, IsJudgedTheSameWhereverTheFileIsCut) {
    const EncodingCase& c = GetParam();
    const std::size_t bom = std::string_view(c.bytes).starts_with("\xEF\xBB\xBF") ? 3 : 0;
    for (const auto& pieces : splits(c.bytes)) {
        ASSERT_EQ(detect(pieces), (Detected{c.utf8, bom})) << ::testing::PrintToString(pieces);
    }
    EXPECT_EQ(toUtf8(fromInputFile(c.bytes)), c.reading);
}

INSTANTIATE_TEST_SUITE_P(
    Files, InputEncodingTest,
    ::testing::Values(
        // Windows-1251 that happens to be valid UTF-8 stays Windows-1251.
        EncodingCase{"CapitalsWithYo", "\xC5\xA8\x20\xC5\xB8", false, "ЕЁ Её"},
        EncodingCase{"CapitalYoLines", cp("ЕЁ\r\nЛЁ\r\nСЁ\r\nЖЁ\r\n"), false,
                     "ЕЁ\r\nЛЁ\r\nСЁ\r\nЖЁ\r\n"},
        EncodingCase{"VeBeforeYo", cp("ВЁ Вё"), false, "ВЁ Вё"},
        EncodingCase{"SmallWordInQuoteMarks", cp("её» ЯЁ…"), false, "её» ЯЁ…"},
        EncodingCase{"OrdinaryWindows1251", cp("Привет, ёжик!\r\nЁЛКА\r\n"), false,
                     "Привет, ёжик!\r\nЁЛКА\r\n"},
        EncodingCase{"CutUtf8IsNoUtf8", "\xD0\xBA\xD0\xBE\xD1\x82\xD0", false, "РєРѕС‚Р"},
        // UTF-8 is converted.
        EncodingCase{"Russian", "кот\r\nпёс", true, "кот\r\nпёс"},
        EncodingCase{"OneRussianLetter", "Ш", true, "Ш"},
        EncodingCase{"OneSmallLetter", "и", true, "и"},
        EncodingCase{"RussianMarks", "«ёж» — №5, 10 €", true, "«ёж» — №5, 10 €"},
        EncodingCase{"ByteOrderMark",
                     "\xEF\xBB\xBF"
                     "cat\r\n",
                     true, "cat\r\n"},
        EncodingCase{"ByteOrderMarkWins", "\xEF\xBB\xBF" + cp("Ёж"), true, "??"},
        EncodingCase{"EnglishWithAccents", "Café au lait, naïve résumé", true,
                     "Caf? au lait, na?ve r?sum?"},
        EncodingCase{"AccentedWordAlone", "à la carte", true, "? la carte"},
        EncodingCase{"Capitals", "ÉCOLE", true, "?COLE"},
        EncodingCase{"Polish", "Łódź się", true, "??d? si?"},
        EncodingCase{"Emoji", "ok 😀", true, "ok ?"},
        // Pure ASCII reads the same either way.
        EncodingCase{"Ascii", "plain ascii\r\n", false, "plain ascii\r\n"},
        EncodingCase{"Empty", "", false, ""}),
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
        const std::string whole = fromUtf8(text);
        for (const auto& pieces : splits(text)) {
            ASSERT_EQ(decodeInPieces(pieces), whole) << ::testing::PrintToString(pieces);
        }
    }
}

TEST(Utf8Decoder, LineEndsAndNulStayInPlace) {
    const std::string text = "к\0\r\nо\rт\n"s;
    EXPECT_EQ(decodeInPieces({text.substr(0, 1), text.substr(1)}), "\xEA\0\r\n\xEE\r\xF2\n"s);
}

TEST(Utf8Decoder, StartsAfreshAfterFinish) {
    Utf8Decoder decoder;
    std::string out;
    decoder.decode("\xD0", out);
    decoder.finish(out);
    decoder.decode("\xBA", out);
    decoder.finish(out);
    decoder.decode("\xD0\xBA", out);
    decoder.finish(out);
    EXPECT_EQ(out, "??\xEA");
}

} // namespace
