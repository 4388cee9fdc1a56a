#include "files/TextLines.h"

#include "engine/FittingPicker.h"
#include "engine/InputLines.h"
#include "engine/LetterIndex.h"
#include "engine/WordSplitter.h"
#include "files/InputFile.h"
#include "files/LineCounter.h"
#include "files/LineScanner.h"
#include "support/EngineTestSupport.h"
#include "text/Cp1251.h"

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace std::string_literals;
using namespace verbilon;
using namespace verbilon::test;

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

// An index counts the lines, keeps where each starts, and reads an entry from its start.
TEST_P(SplitTextLines, CountStartsAndEntriesAgreeWithTheSplit) {
    const std::string& text = GetParam().text;
    const std::vector<std::string>& lines = GetParam().lines;
    LineCounter counter;
    counter.feed(text);
    ASSERT_EQ(counter.count(), static_cast<std::int64_t>(lines.size()));
    struct Starts : LineSink {
        std::vector<std::size_t> at;
        bool lineStart(std::int64_t offset) {
            at.push_back(static_cast<std::size_t>(offset));
            return true;
        }
    } starts;
    LineScanner().feed(text, starts);
    ASSERT_EQ(starts.at.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(LineScanner::firstEntry(std::string_view(text).substr(starts.at[i])), lines[i])
            << i;
    }
}

// A text read in pieces, as a harvest reads its file: every cut between pieces
// gives the lines of the whole. With every byte but the line rules' own a word
// character, each line that is not empty is one word; without LF too, its parts
// between LFs are the words (cut from the bits of many bytes at once).
TEST_P(SplitTextLines, PiecesOfAnySizeGiveTheLinesOfTheWhole) {
    const std::string& text = GetParam().text;
    for (const bool lfIsWord : {true, false}) {
        std::string wordChars;
        std::vector<std::string> expected;
        for (int c = 1; c < 256; ++c) {
            if (c != '\r' && (lfIsWord || c != '\n')) {
                wordChars += static_cast<char>(c);
            }
        }
        for (const std::string& line : GetParam().lines) {
            for (std::size_t from = 0; from < line.size();) {
                const std::size_t to =
                    lfIsWord ? line.size() : std::min(line.find('\n', from), line.size());
                if (to > from) {
                    expected.push_back(line.substr(from, to - from));
                }
                from = to + 1;
            }
        }
        for (const std::size_t pieceSize : {std::size_t{1}, std::size_t{2}, std::size_t{3},
                                            std::size_t{7}, std::size_t{100}, text.size() + 1}) {
            LineCounter counter;
            WordSplitter splitter(wordChars);
            std::vector<std::string> words;
            std::size_t lines = 0;
            const auto onWord = [&](std::string_view word) { words.emplace_back(word); };
            const auto onLine = [&] {
                ++lines;
                return true;
            };
            for (std::size_t at = 0; at < text.size(); at += pieceSize) {
                const std::string_view piece = std::string_view(text).substr(at, pieceSize);
                counter.feed(piece);
                splitter.feed(piece, onWord, onLine);
            }
            splitter.finish(onWord, onLine);
            SCOPED_TRACE(testing::Message() << pieceSize << (lfIsWord ? " LF a word byte" : ""));
            EXPECT_EQ(counter.count(), static_cast<std::int64_t>(GetParam().lines.size()));
            EXPECT_EQ(lines, GetParam().lines.size());
            EXPECT_EQ(words, expected);
        }
    }
}

// The file as a look-up gives it to the index: by its path, with its stamp.
LetterFile letterFile(const fs::path& file) {
    return {file, true, stampOf(file)};
}

// An expansion reads a letter file through an index of its lines, or, when the
// index would pass its memory bound, by reading through the file for every
// pick.
TEST_P(SplitTextLines, TheIndexPicksEveryLine) {
    const TempFolder dir;
    const fs::path file = dir.path() / "lines.txt";
    writeBytes(file, GetParam().text);
    const std::vector<std::string>& lines = GetParam().lines;
    // A bound that holds the whole file, one that holds the text of short ones
    // but not a slot for each of their lines, and one that holds nothing; with
    // the speed-ups and without.
    for (const std::size_t bound : {std::size_t{1} << 20, std::size_t{32}, std::size_t{16}}) {
        for (const bool plain : {false, true}) {
            LetterIndex index(bound, {.hugePageSlots = !plain, .readThroughFirstUse = !plain});
            for (std::size_t i = 0; i < lines.size(); ++i) {
                std::int64_t count = -1;
                const std::string entry = *index.pick(letterFile(file), [&](std::int64_t n) {
                    count = n;
                    return static_cast<std::int64_t>(i);
                });
                ASSERT_EQ(count, static_cast<std::int64_t>(lines.size()));
                ASSERT_EQ(entry, lines[i]) << i << " bound " << bound << (plain ? " plain" : "");
            }
            EXPECT_EQ(index.pick(letterFile(file), [](std::int64_t n) { return n; }), "");
        }
    }
}

struct LongEntryCase {
    const char* name;
    std::string head;   // the file's first bytes
    std::uint64_t size; // the file's size, NULs after the head (a sparse file)
    std::string tail;   // bytes after that
    std::string first;  // the first line's entry
    std::int64_t lines;
};

class LongEntry : public ::testing::TestWithParam<LongEntryCase> {};

// An entry is its line's text up to a NUL, and counts as empty when longer than MaxEntry: the same
// whether the file's entries are kept (a bound that holds them) or its lines are read where they
// start (a file above a quarter of the bound).
TEST_P(LongEntry, ReadsTheSameWhateverTheFileSize) {
    const LongEntryCase& c = GetParam();
    const TempFolder dir;
    const fs::path file = dir.path() / "long.txt";
    writeBytes(file, c.head);
    fs::resize_file(file, c.size);
    {
        std::ofstream out(file, std::ios::binary | std::ios::app);
        out << c.tail;
    }
    for (const std::size_t bound : {std::size_t{1} << 30, std::size_t{1} << 16}) {
        for (const bool plain : {false, true}) {
            LetterIndex index(bound, {.hugePageSlots = !plain, .readThroughFirstUse = !plain});
            // The first pick may read the file through; the second uses what is kept.
            for (int pick = 0; pick < 2; ++pick) {
                std::int64_t count = -1;
                const std::string entry = *index.pick(letterFile(file), [&](std::int64_t n) {
                    count = n;
                    return 0;
                });
                EXPECT_EQ(count, c.lines) << "bound " << bound << " pick " << pick;
                EXPECT_EQ(entry.size(), c.first.size()) << "bound " << bound << " pick " << pick;
                EXPECT_TRUE(entry == c.first) << "bound " << bound << " pick " << pick;
            }
        }
    }
}

constexpr std::uint64_t MaxEntry = LetterIndex::MaxEntry;

INSTANTIATE_TEST_SUITE_P(
    Cases, LongEntry,
    ::testing::Values(
        LongEntryCase{"ALetterThenNulsPastAnEntrysLength", "Q", MaxEntry + 4096, "", "Q", 1},
        LongEntryCase{"ANulCutsALongLine", "Qz", MaxEntry + 2, "\r\nb", "Qz", 2},
        LongEntryCase{"TheLongestEntry", std::string(MaxEntry, 'a'), MaxEntry, "\r\nb",
                      std::string(MaxEntry, 'a'), 2},
        LongEntryCase{"OneByteTooLong", std::string(MaxEntry + 1, 'a'), MaxEntry + 1, "\r\nb", "",
                      2},
        LongEntryCase{"ShortLineThenLongOne", "Q\r\n", 3, std::string(MaxEntry + 9, 'x'), "Q", 2}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The first pick of a small file reads it through without keeping it, by its
// path or through the descriptor its look-up holds; it finds every line that
// the index finds.
TEST_P(SplitTextLines, TheFirstPickFindsEveryLine) {
    const TempFolder dir;
    const fs::path file = dir.path() / "lines.txt";
    writeBytes(file, GetParam().text);
    const std::vector<std::string>& lines = GetParam().lines;
    int fd = -1;
    FileStamp opened;
    ASSERT_FALSE(InputFile::openRegular(file, fd, opened));
    for (const bool throughDescriptor : {false, true}) {
        LetterFile looked = letterFile(file);
        looked.fd = throughDescriptor ? fd : -1;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            LetterIndex index;
            std::int64_t count = -1;
            const std::string entry = *index.pick(looked, [&](std::int64_t n) {
                count = n;
                return static_cast<std::int64_t>(i);
            });
            ASSERT_EQ(count, static_cast<std::int64_t>(lines.size()));
            ASSERT_EQ(entry, lines[i]) << i << (throughDescriptor ? " through descriptor" : "");
            // The second pick keeps the file and still finds the line.
            ASSERT_EQ(
                index.pick(looked, [&](std::int64_t) { return static_cast<std::int64_t>(i); }),
                lines[i]);
        }
    }
    ::close(fd);
}

// Picking among the entries of a role reads the file through when its index
// passes the bound; that reading finds the same entries.
TEST_P(SplitTextLines, ReadingThroughFindsTheEntriesOfTheIndex) {
    const TempFolder dir;
    const fs::path file = dir.path() / "lines.txt";
    writeBytes(file, GetParam().text);
    const std::vector<std::string>& lines = GetParam().lines;
    for (const std::size_t bound : {std::size_t{1} << 20, std::size_t{16}}) {
        LetterIndex index(bound);
        const Grammar noGrammar(nullptr);
        FittingPicker picker(index, noGrammar);
        const LetterFile looked = letterFile(file);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const auto entry = picker.pick(
                looked, WordRole::Any, [&](std::int64_t) { return static_cast<std::int64_t>(i); });
            ASSERT_EQ(entry, lines[i]) << i << " bound " << bound;
        }
        // Every entry but the last passed over: the last is the one left.
        if (!lines.empty()) {
            const auto last = picker.pick(
                looked, WordRole::Any, [](std::int64_t) { return 0; },
                [&](std::string_view entry) { return entry != lines.back(); });
            EXPECT_EQ(last, lines.back()) << "bound " << bound;
        }
    }
}

// A list file is loaded a few lines at a time: one line a time here, each followed by CR LF.
// A list file without any CR (written on Linux) takes LF as its line end: its lines are those of
// the text with every LF a CR.
TEST_P(SplitTextLines, AListFileGivesEveryLineOnce) {
    const TempFolder dir;
    const fs::path file = dir.path() / "list.txt";
    writeBytes(file, GetParam().text);
    InputLines input;
    ASSERT_FALSE(input.open(file, std::int64_t{1} << 30));
    std::string expected;
    std::string lfAsCr = GetParam().text;
    if (lfAsCr.find('\r') == std::string::npos) {
        std::replace(lfAsCr.begin(), lfAsCr.end(), '\n', '\r');
    }
    for (const std::string& line : splitTextLines(lfAsCr)) {
        expected += text::fromUtf8(line) + "\r\n";
    }
    std::string lines;
    while (input.next(lines, 1)) {
        ASSERT_TRUE(lines.ends_with("\r\n"));
    }
    EXPECT_EQ(lines, expected);
}

// Lines over the blocks a list file is read in, one CR LF split between two of them.
TEST(ListFile, LinesOverBlocksAreWhole) {
    const TempFolder dir;
    const fs::path file = dir.path() / "list.txt";
    std::string text(std::size_t{1} << 20, 'a');
    text[text.size() - 1] = '\r';
    text += "\nb\r\n" + std::string(3 << 20, 'c') + "\r\nd";
    writeBytes(file, text);
    InputLines input;
    ASSERT_FALSE(input.open(file, std::int64_t{1} << 30));
    std::vector<std::string> parts;
    std::string lines;
    while (input.next(lines, 64 << 10)) {
        parts.push_back(std::move(lines));
        lines.clear();
    }
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0], std::string((1 << 20) - 1, 'a') + "\r\n");
    EXPECT_EQ(parts[1], "b\r\n" + std::string(3 << 20, 'c') + "\r\n");
    EXPECT_EQ(parts[2], "d\r\n");
}

// Thousands of lines of every kind, so that counting runs over many blocks.
std::string longText() {
    std::string text;
    for (int i = 0; i < 3000; ++i) {
        text += std::to_string(i);
        text += i % 7 == 0 ? "\r" : i % 11 == 0 ? "\0cut\r\n"s : i % 13 == 0 ? "\n\r\n" : "\r\n";
    }
    return text + "\0after\r\n"s;
}

// Lines longer than the pieces and blocks a file is read in, one of them ending
// with its CR as the last byte of a piece and its LF as the first of the next.
std::vector<std::string> longLines() {
    return {std::string(4095, 'a'),  std::string(70000, 'b'), "c", std::string(65536, 'd'), "",
            std::string(131073, 'e')};
}

std::string longLinesText() {
    std::string text;
    for (const std::string& line : longLines()) {
        text += line + "\r\n";
    }
    text.resize(text.size() - 2);
    return text;
}

std::vector<std::string> longTextLines() {
    std::vector<std::string> lines;
    for (int i = 0; i < 3000; ++i) {
        lines.push_back(std::to_string(i) + (i % 7 != 0 && i % 11 != 0 && i % 13 == 0 ? "\n" : ""));
    }
    return lines;
}

// Every byte a line end: counted sixteen bytes at a time, no count may wrap.
TEST(LineCount, ATextOfNothingButLineEndsIsCountedWhole) {
    const std::string text(20'000, '\r');
    LineCounter counter;
    counter.feed(text);
    EXPECT_EQ(counter.count(), 20'000);
    counter.feed("last");
    EXPECT_EQ(counter.count(), 20'001);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, SplitTextLines,
    ::testing::Values(
        SplitCase{"Empty", "", {}},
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
        SplitCase{"NulAfterCrLfOverABlockEdge",
                  std::string(63, 'a') + "\r\n\0b"s,
                  {std::string(63, 'a')}},
        SplitCase{"CutOverABlockEdge", "ab\0"s + std::string(100, 'c') + "\r\nd\0", {"ab", "d"}},
        SplitCase{"WordOverABlockEdge",
                  std::string(60, ' ') + std::string(9, 'w') + "\r",
                  {std::string(60, ' ') + std::string(9, 'w')}},
        SplitCase{"ThousandsOfLines", longText(), longTextLines()},
        SplitCase{"LinesLongerThanTheBlocksTheyAreReadIn", longLinesText(), longLines()}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
