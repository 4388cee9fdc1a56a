/*
 * Checks the generator of test texts and dictionaries through the bytes it produces. Texts are cut
 * into lines at the expected line end and their words counted, then compared between memory and
 * file and between seeds. Dictionaries are read back letter by letter and held against the counts
 * that the writer returned. The text is in a one-byte Russian encoding, so a byte index is also a
 * letter index.
 */
#include "workload/Workload.h"

#include "support/FileBytes.h"
#include "support/TempFolder.h"
#include "text/Cp1251.h"

#include <gtest/gtest.h>
#include <numeric>

namespace verbilon::test {
namespace {

namespace fs = std::filesystem;
using workload::makeText;

bool isRussianLetter(unsigned char c) {
    // In Windows-1251 the letters from А to я fill 0xC0 to 0xFF, while Ё and ё lie apart at 0xA8
    // and 0xB8.
    return c >= 0xC0 || c == 0xA8 || c == 0xB8;
}

// Words are runs of letters or digits; the rest must be spaces and punctuation.
int wordsOfLine(std::string_view line) {
    static const std::string punctuation = std::string(" .,?!:;()") + "\x97\xAB\xBB";
    int words = 0;
    bool inWord = false;
    for (const char c : line) {
        // A plain char may be signed, and bytes from 0x80 up would then be negative and fail the
        // letter comparisons.
        const auto byte = static_cast<unsigned char>(c);
        const bool wordByte = isRussianLetter(byte) || (c >= '0' && c <= '9');
        if (!wordByte && punctuation.find(c) == std::string::npos) {
            // This records the failure and lets the count go on; a fatal ASSERT would not compile
            // in a function that returns a value.
            ADD_FAILURE() << "unexpected byte " << static_cast<int>(byte);
        }
        // A word is counted at its first byte only: "кот, 12" adds one at к and one at 1, giving
        // 2.
        words += wordByte && !inWord ? 1 : 0;
        inWord = wordByte;
    }
    return words;
}

class WorkloadTextTest : public ::testing::TestWithParam<bool> {};

TEST_P(WorkloadTextTest, WholeLinesOfSixToFourteenWordsUpToTheSize) {
    const bool lfOnly = GetParam();
    const std::string lineEnd = lfOnly ? "\n" : "\r\n";
    const std::uint64_t size = 300'000;
    const std::string text = makeText(size, 5, lfOnly);
    ASSERT_LE(text.size(), size);
    // With a size of 300,000 the text must have 299,801 to 300,000 bytes, which leaves no room for
    // one more line of 200 bytes.
    EXPECT_GT(text.size(), size - 200) << "the next line would have fitted";
    ASSERT_TRUE(text.ends_with(lineEnd));

    std::size_t lines = 0;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find(lineEnd, start);
        ASSERT_NE(end, std::string::npos);
        const std::string_view line(text.data() + start, end - start);
        // The search above finds only the full line end, so a stray \r in an LF text or a lone \n
        // in a CRLF text would stay inside the line and is caught here.
        ASSERT_EQ(line.find_first_of("\r\n"), std::string_view::npos) << "line " << lines;
        const int words = wordsOfLine(line);
        EXPECT_GE(words, 6) << "line " << lines;
        EXPECT_LE(words, 14) << "line " << lines;
        start = end + lineEnd.size();
        ++lines;
    }
    // More than 2000 lines in at most 300,000 bytes means that a line averages under 150 bytes,
    // its end included.
    EXPECT_GT(lines, 2000u);
    // Prose: sentences begin with a capital, and the common short words are common.
    EXPECT_NE(text.find(text::fromUtf8(". П")), std::string::npos);
    EXPECT_NE(text.find(text::fromUtf8(" и ")), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(LineEnds, WorkloadTextTest, ::testing::Values(false, true),
                         [](const auto& testInfo) { return testInfo.param ? "Lf" : "CrLf"; });

TEST(WorkloadTest, TheSameSeedGivesTheSameBytesInMemoryAndInAFile) {
    const TempFolder folder;
    const std::uint64_t size = 3u << 20; // more than one block of the file writer
    const std::string text = makeText(size, 9);
    EXPECT_EQ(text, makeText(size, 9));
    EXPECT_NE(text, makeText(size, 10));
    // The result is compared with the length of the text, not with the size asked for, because a
    // text of whole lines may stop short of that size.
    EXPECT_EQ(workload::writeText(folder.path() / "t.txt", size, 9), text.size());
    EXPECT_EQ(readBytes(folder.path() / "t.txt"), text);
}

TEST(WorkloadTest, DictionaryHasEveryRussianLetterAndExactlyTheWords) {
    const TempFolder folder;
    const std::uint64_t words = 20'000;
    const std::vector<std::uint64_t> counts = workload::writeDictionary(folder.path(), words, 4);
    ASSERT_EQ(counts.size(), 33u);
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), std::uint64_t{0}), words);

    const std::string capitals = text::fromUtf8("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ");
    // The counts carry no letters of their own, so the order of the capitals is fixed first; the
    // loop then uses one index for both.
    ASSERT_EQ(workload::russianCapitals(),
              std::vector<unsigned char>(capitals.begin(), capitals.end()));
    for (std::size_t i = 0; i < capitals.size(); ++i) {
        const char small = text::toLower(capitals[i]);
        const std::string name = text::toUtf8(capitals.substr(i, 1)) + ".txt";
        EXPECT_EQ(workload::letterFileName(static_cast<unsigned char>(capitals[i])), name);
        const std::string bytes = readBytes(folder.path() / name);
        // At 20,000 words the floor is 20 for each letter, so rare initials such as Ъ get a filled
        // file too.
        EXPECT_GE(counts[i], words / 1000) << name;
        std::uint64_t lines = 0;
        for (std::size_t start = 0; start < bytes.size(); ++lines) {
            const std::size_t end = bytes.find("\r\n", start);
            ASSERT_NE(end, std::string::npos) << name;
            // The length without the line end must be at least 2, which rules out blank lines and
            // also makes the read of the first byte below valid.
            ASSERT_GE(end - start, 2u) << name;
            EXPECT_EQ(bytes[start], small) << name;
            // The file is named by the capital, but its words must be wholly in small letters:
            // lowering them again changes nothing.
            EXPECT_EQ(text::toLower(bytes.substr(start, end - start)),
                      bytes.substr(start, end - start));
            start = end + 2;
        }
        EXPECT_EQ(lines, counts[i]) << name;
    }
    // The loop has looked only at the 33 expected names; this count shows that nothing else was
    // left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 33);
}

} // namespace
} // namespace verbilon::test
