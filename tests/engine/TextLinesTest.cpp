#include "engine/TextLines.h"

#include "EngineTestSupport.h"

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
                      SplitCase{"BlanksAreKept", " a\t\r\n\t\r\n", {" a\t", "\t"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoadTextLines, ReadsARealFileAndGivesNothingForWhatIsNoFile) {
    const TempFolder dir;
    const auto file = dir.path() / "lines.txt";
    writeBytes(file, "кот\r\n\r\nкит\nпёс");
    EXPECT_EQ(loadTextLines(file), (std::vector<std::string>{"кот", "", "кит\nпёс"}));
    EXPECT_TRUE(loadTextLines(dir.path() / "missing.txt").empty());
    EXPECT_TRUE(loadTextLines(dir.path()).empty());
}

} // namespace
