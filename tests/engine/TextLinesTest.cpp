/*
 * Checks how text is split into lines, and that counting lines or picking one by index gives the
 * same answer as the full split. One table of texts and expected lines drives both tests, so a new
 * rule case covers the splitter and the scanner together. A last test reads through the file
 * system.
 */
#include "engine/TextLines.h"

#include "EngineTestSupport.h"
#include "engine/LineScanner.h"

#include <gtest/gtest.h>

using namespace std::string_literals;
using namespace verbilon;
using namespace verbilon::testing;

namespace {

struct SplitCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
};

class SplitTextLines : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTextLines, FollowsTheLineRules) {
    EXPECT_EQ(splitTextLines(GetParam().text), GetParam().lines);
}

// An expansion counts the lines and takes one of them without splitting the text.
TEST_P(SplitTextLines, CountAndPickAgreeWithTheSplit) {
    const std::string& text = GetParam().text;
    const std::vector<std::string>& lines = GetParam().lines;
    // Stops the test on a wrong count, so that entryAt is not asked for lines the scanner does not
    // see.
    ASSERT_EQ(LineScanner::countLines(text), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(LineScanner::entryAt(text, i), lines[i]) << i;
    }
}

// Thousands of lines of every kind, so that counting runs over many blocks.
std::string longText() {
    // The order of the conditions matters: 77 ends in a lone CR although 11 divides it, and 143 is
    // cut at its NUL and gets no LF. The closing NUL stands at a line start, so "after" must not
    // appear as a line.
    std::string text;
    for (int i = 0; i < 3000; ++i) {
        text += std::to_string(i);
        text += i % 7 == 0 ? "\r" : i % 11 == 0 ? "\0cut\r\n"s : i % 13 == 0 ? "\n\r\n" : "\r\n";
    }
    return text + "\0after\r\n"s;
}

std::vector<std::string> longTextLines() {
    std::vector<std::string> lines;
    for (int i = 0; i < 3000; ++i) {
        // Only the 13 branch leaves an LF in the line, and only when neither 7 nor 11 took the
        // number first: 13 gives "13\n", but 91 gives plain "91". This must stay in step with
        // longText.
        lines.push_back(std::to_string(i) + (i % 7 != 0 && i % 11 != 0 && i % 13 == 0 ? "\n" : ""));
    }
    return lines;
}

// A NUL inside a line drops the rest of that line only, while one at a line start ends the whole
// text. Texts holding a NUL need the s suffix; without it "\0abc" would become an empty string and
// the case would still pass.
INSTANTIATE_TEST_SUITE_P(
    Rules, SplitTextLines,
    ::testing::Values(SplitCase{"Empty", "", {}},
                      SplitCase{"CrLfAfterEveryLine", "кот\r\nкит\r\n", {"кот", "кит"}},
                      SplitCase{"LastLineWithoutLineEnd", "кот\r\nкит", {"кот", "кит"}},
                      SplitCase{"OnlyCrLf", "\r\n", {""}},
                      SplitCase{"LineThenTwoLineEnds", "кот\r\n\r\n", {"кот", ""}},
                      SplitCase{"EmptyLineInTheMiddle", "кот\r\n\r\nкит\r\n", {"кот", "", "кит"}},
                      SplitCase{"LfAloneStaysInTheLine", "кот\nкит\n", {"кот\nкит\n"}},
                      SplitCase{"LoneCrEndsALine", "a\rb\r\nc", {"a", "b", "c"}},
                      SplitCase{"CrThenCrLf", "a\r\r\n", {"a", ""}},
                      SplitCase{"LfBeforeCrBelongsToTheLine", "a\n\rb", {"a\n", "b"}},
                      SplitCase{"NulAtLineStartEndsTheText", "a\r\n\0b\r\nc"s, {"a"}},
                      SplitCase{"NulAtTextStart", "\0abc"s, {}},
                      SplitCase{"NulInsideALineCutsIt", "ab\0cd\r\nef"s, {"ab", "ef"}},
                      SplitCase{"NulRightBeforeTheLineEnd", "a\0\r\nb"s, {"a", "b"}},
                      SplitCase{"BlanksAreKept", " a\t\r\n\t\r\n", {" a\t", "\t"}},
                      SplitCase{"ThousandsOfLines", longText(), longTextLines()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoadTextLines, ReadsARealFileAndGivesNothingForWhatIsNoFile) {
    const TempFolder dir;
    const auto file = dir.path() / "lines.txt";
    writeBytes(file, "кот\r\n\r\nкит\nпёс");
    // The LF between the last two words does not split them, and the last line counts without a
    // line end.
    EXPECT_EQ(loadTextLines(file), (std::vector<std::string>{"кот", "", "кит\nпёс"}));
    // A missing file and a folder give an empty list rather than an exception, the same result as
    // for an empty text.
    EXPECT_TRUE(loadTextLines(dir.path() / "missing.txt").empty());
    EXPECT_TRUE(loadTextLines(dir.path()).empty());
}

} // namespace
