/*
 * Checks the judgement that a file's first block is evidently not text, on bytes in memory and on
 * a real file. The cases set NULs and control bytes against ordinary text, UTF-16 that opens with
 * its byte order mark, and input that ends or changes near the block's edge.
 */
#include "engine/NotText.h"

#include "support/EngineTestSupport.h"

#include <gtest/gtest.h>

using namespace verbilon;
using namespace verbilon::test;

namespace {

struct Block {
    const char* name;
    std::string bytes;
    bool notText;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name on a failure instead
// of the object's raw bytes.
void PrintTo(const Block& block, std::ostream* os) {
    *os << block.name;
}

class NotTextTest : public ::testing::TestWithParam<Block> {};

TEST_P(NotTextTest, JudgesTheFirstBlockOfAFile) {
    const TempFolder dir;
    const fs::path file = dir.path() / "input";
    // The added block of NULs would turn a text verdict around if the file reader looked past its
    // first block. Input shorter than a block would have these NULs inside it, so the file check
    // below is left out for such cases.
    writeBytes(file, GetParam().bytes + std::string(NotTextBlock, '\0'));
    // Only the first block counts: what follows it is NULs.
    const std::string first = GetParam().bytes.substr(0, NotTextBlock);
    EXPECT_EQ(isEvidentlyNotText(first), GetParam().notText);
    if (GetParam().bytes.size() >= NotTextBlock) {
        EXPECT_EQ(isEvidentlyNotTextFile(file), GetParam().notText);
    }
}

// The second argument is a length in bytes, not a number of copies; whole pieces are added, so the
// result may run over by part of one.
std::string repeated(std::string_view piece, std::size_t bytes) {
    std::string out;
    while (out.size() < bytes) {
        out += piece;
    }
    return out;
}

// The NUL at offset 4000 must count and the one at 5000 must not, so these cases hold only while
// the block is longer than 4000 bytes and no longer than 5000. Control bytes are 3 in 5 in the
// rejected mix, but 2 in 18 in the accepted escapes.
INSTANTIATE_TEST_SUITE_P(
    Blocks, NotTextTest,
    ::testing::Values(
        Block{"Empty", "", false},
        Block{"Windows1251", repeated(cp("Съешь же ещё этих мягких булок.\r\n"), 5000), false},
        Block{"Utf8", repeated("Съешь же ещё этих мягких булок.\n", 5000), false},
        Block{"Utf16WithItsMark", std::string("\xFF\xFE\x3A\x04\x3E\x04\x42\x04\r\0\n\0", 12),
              false},
        Block{"Utf16BigEndianWithItsMark", std::string("\xFE\xFF\x04\x3A\0\r\0\n", 8), false},
        Block{"TabsFormFeedsAndAnEndMark", repeated("a\tb\f\v\r\n", 5000) + "\x1A", false},
        Block{"ANulAfterText", repeated("text ", 4000) + std::string(1, '\0'), true},
        Block{"ANulPastTheFirstBlock", repeated("text ", 5000) + std::string(1, '\0'), false},
        Block{"Png", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16) + repeated("x", 5000), true},
        Block{"MostlyControlBytes",
              repeated("\x01\x02\x1B"
                       "ab",
                       5000),
              true},
        Block{"SomeEscapes", repeated("\x1B[1mbold text\x1B[0m ", 5000), false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A missing path and a folder both give false, so false does not prove that a file was read.
TEST(NotTextFileTest, AFileThatCannotBeReadIsNotJudged) {
    const TempFolder dir;
    EXPECT_FALSE(isEvidentlyNotTextFile(dir.path() / "missing"));
    EXPECT_FALSE(isEvidentlyNotTextFile(dir.path()));
}

} // namespace
