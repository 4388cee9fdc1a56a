/*
 * Checks the conversions between Windows-1251, UTF-8 and Unicode, the question marks for what
 * cannot be converted, the reading of input files and the change of case. Rules for the whole code
 * page run over allBytes(); the rest use chosen characters.
 */
#include "text/Cp1251.h"

#include <gtest/gtest.h>
#include <string>

using namespace verbilon::text;

namespace {

// Byte b stands at index b, NUL included, which lets the case test look up a byte's partner by its
// number.
std::string allBytes() {
    std::string s;
    for (int b = 0; b < 256; ++b) {
        s += static_cast<char>(b);
    }
    return s;
}

} // namespace

TEST(Cp1251, EveryByteSurvivesTheRoundTripThroughUtf8) {
    const std::string bytes = allBytes();
    EXPECT_EQ(fromUtf8(toUtf8(bytes)), bytes);
}

TEST(Cp1251, DecodesByTheWhatwgIndex) {
    EXPECT_EQ(toUtf8("\xCD\xC8\xC8"), "НИИ");
    EXPECT_EQ(toUtf8("\xA8\xB8"), "Ёё");
    // Windows-1251 leaves 0x98 without a character; the control code of the same number lets it
    // survive the round trip.
    EXPECT_EQ(toUnicode(0x98), U'\u0098');
    EXPECT_EQ(toUnicode(0x88), U'€');
    EXPECT_EQ(toUnicode(0xB9), U'№');
    EXPECT_EQ(toUnicode(0xA5), U'Ґ');
}

TEST(Cp1251, UnmappableCharactersAndBrokenUtf8BecomeQuestionMarks) {
    EXPECT_EQ(fromUtf8("кот 猫 ü"), "\xEA\xEE\xF2 ? ?");
    // FF can start no sequence, and D0 starts one that the end cuts off. The literal is split
    // because b would count as a further hex digit.
    EXPECT_EQ(fromUtf8("a\xFF"
                       "b\xD0"),
              "a?b?");
    EXPECT_EQ(fromUtf8("😀"), "?");
}

TEST(Cp1251, InputFilesInUtf8AreConverted) {
    EXPECT_EQ(fromInputFile("\xEF\xBB\xBF"
                            "cat"),
              "cat");
    EXPECT_EQ(fromInputFile("кот\r\nпёс"), "\xEA\xEE\xF2\r\n\xEF\xB8\xF1");
    // Windows-1251 text is almost never valid UTF-8: it is taken as it is.
    const std::string cp1251 = "\xEA\xEE\xF2\r\n";
    EXPECT_EQ(fromInputFile(cp1251), cp1251);
    EXPECT_EQ(fromInputFile("plain ascii"), "plain ascii");
}

TEST(Cp1251, CaseConversionUsesExactlyTheSeventyThreePairs) {
    const std::string bytes = allBytes();
    const std::string upper = toUpper(bytes);
    const std::string lower = toLower(bytes);
    int pairs = 0;
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        if (upper[b] != c) {
            ++pairs;
            EXPECT_EQ(toLower(upper[b]), c) << b;
        }
        if (lower[b] != c) {
            EXPECT_EQ(toUpper(lower[b]), c) << b;
        }
    }
    // 26 Latin pairs, 32 Russian ones from А to Я, and Ё with the 14 other Cyrillic letters tested
    // below: 26 + 32 + 15 = 73.
    EXPECT_EQ(pairs, 73);
    EXPECT_EQ(toUtf8(toUpper(fromUtf8("ёжик a1-b ђѓєѕіїјљњћќўџґ"))), "ЁЖИК A1-B ЂЃЄЅІЇЈЉЊЋЌЎЏҐ");
    EXPECT_EQ(toUtf8(toLower(fromUtf8("КОТ Кит ЁЖ QZ"))), "кот кит ёж qz");
    EXPECT_EQ(toUpper("\xB5\xB9"), "\xB5\xB9"); // µ and № have no pair here
}
