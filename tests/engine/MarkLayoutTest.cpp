/*
 * Checks where new lines land when 0x1A marks or trailing NULs near the end of a letter file make
 * an append cut bytes first. Each case passes a file and its lines, packed by linesOf, to
 * MarkLayout::of, then joins the kept start of the file to the pending bytes and compares the
 * result and the line ends. The last test passes only the file's tail, where the layout may come
 * back empty.
 */
#include "engine/MarkLayout.h"

#include "support/TestText.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace verbilon;
using verbilon::test::cp;

namespace {

struct LayoutCase {
    const char* name;
    std::string file;
    std::vector<std::string> lines;
    std::string after;             // the file once the lines are written
    // Counted from the first pending byte, not from the start of the file. A later cut can shorten
    // an earlier line: once "c" cuts "a\x1Ab" at its mark, the first part ends at 1 and "c\r\n" at
    // 4.
    std::vector<std::size_t> ends; // where each line's part ends among the bytes written
};

class MarkLayoutOf : public ::testing::TestWithParam<LayoutCase> {};

LetterLines linesOf(const std::vector<std::string>& texts) {
    LetterLines lines;
    for (const std::string& text : texts) {
        lines.add(text);
    }
    return lines;
}

// Given the whole file, the lines are laid out as appending them one at a time would leave them.
TEST_P(MarkLayoutOf, ManyLinesAsAppendingOneAtATime) {
    const LayoutCase& c = GetParam();
    // The size is passed separately because the bytes may be only a tail. Here they are the whole
    // file, so kept can be used directly as a length into c.file.
    const auto layout =
        MarkLayout::of(c.file, static_cast<std::int64_t>(c.file.size()), linesOf(c.lines));
    ASSERT_TRUE(layout);
    EXPECT_EQ(c.file.substr(0, static_cast<std::size_t>(layout->kept)) + layout->pending, c.after);
    EXPECT_EQ(layout->ends, c.ends);
}

const std::string a10(10, 'a');
const std::string a39(39, 'a');
const std::string a50(50, 'a');
const std::string b99(99, 'b');
const std::string x199(199, 'x');

// In the case that cuts twice, marks stand at 10, 50 and 150 of 151 bytes. The 128 bytes before
// "k" start at 23, so the cut falls at 50; "k\r\n" makes 53 bytes, "l" now sees the mark at 10,
// and nothing of "k" is left, hence the ends 0 and 3. The literal "a\x1A" "b" is split because the
// hex escape would otherwise take in the b.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkLayoutOf,
    ::testing::Values(LayoutCase{"NoMark", cp("кот\r\n"), {cp("кит")}, cp("кот\r\nкит\r\n"), {5}},
                      LayoutCase{"MarksInTheFileCutBeforeTheFirstLine",
                                 cp("кот\r\x1A\x1A"),
                                 {cp("кит"), cp("пёс")},
                                 cp("кот\rкит\r\nпёс\r\n"),
                                 {5, 10}},
                      LayoutCase{"AMarkInALineCutsItBeforeTheNext",
                                 "",
                                 {"a\x1A"
                                  "b",
                                  "c"},
                                 "ac\r\n",
                                 {1, 4}},
                      LayoutCase{"AMarkMoreThan128BytesBackStays",
                                 "",
                                 {"\x1A" + x199, "y"},
                                 "\x1A" + x199 + "\r\ny\r\n",
                                 {202, 205}},
                      LayoutCase{"ALaterLineCutsTheFileAgainAndTheLinesBeforeIt",
                                 a10 + "\x1A" + a39 + "\x1A" + b99 + "\x1A",
                                 {"k", "l"},
                                 a10 + "l\r\n",
                                 {0, 3}},
                      LayoutCase{"NulsLeftByACutAreCut",
                                 cp("кот\r\n"),
                                 {std::string("a\0\0\x1A", 4), "b"},
                                 cp("кот\r\n") + "ab\r\n",
                                 {1, 4}},
                      LayoutCase{"NulsAtTheFileEndAreCut",
                                 cp("кот\r\n") + std::string(20, '\0'),
                                 {"b"},
                                 cp("кот\r\n") + "b\r\n",
                                 {3}},
                      LayoutCase{"ALaterLineLooksBackPastTheFirstCut",
                                 a50 + "\x1A" + b99 + "\x1A",
                                 {"k", "l"},
                                 a50 + "k\r\nl\r\n",
                                 {3, 6}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A cut that reaches back before the bytes given asks for more of the file.
TEST(MarkLayout, AsksForMoreOfTheFileWhenACutReachesBeforeItsTail) {
    // The tail of this 151-byte file starts at 23 and shows the mark at 50, which is enough to
    // place "k". "l" must then look back from byte 53 to the file's start, and bytes 0 to 22 were
    // not given.
    const std::string file = a50 + "\x1A" + b99 + "\x1A";
    const auto size = static_cast<std::int64_t>(file.size());
    const LetterLines lines = linesOf({"k", "l"});
    EXPECT_FALSE(MarkLayout::of(std::string_view(file).substr(file.size() - 128), size, lines));
    EXPECT_TRUE(MarkLayout::of(file, size, lines));
    EXPECT_TRUE(
        MarkLayout::of(std::string_view(file).substr(file.size() - 128), size, linesOf({"k"})));
}

} // namespace
