/*
 * Checks that an undo gives a dictionary folder back the bytes it had before a harvest or a run of
 * added words. A filing is bracketed by two calls: look() before the first write, then note() with
 * what look() returned, which leaves a record in the folder itself. undo() works from that record,
 * so the tests compare snapshots of the folder taken around these steps. The fixture's helpers do
 * the bracketing, and the tests then undo, sometimes after changing a letter file or the record
 * behind its back.
 */
#include "engine/FilingUndo.h"

#include "engine/DictionaryStore.h"
#include "engine/Harvest.h"
#include "support/EngineTestSupport.h"

#include <gtest/gtest.h>
#include <map>

using namespace verbilon;
using namespace verbilon::test;

namespace {

using Result = FilingUndo::Outcome::Result;

class FilingUndoTest : public ::testing::Test {
protected:
    FilingUndoTest() {
        fs::create_directory(folder);
        // With no interval, events run after each line, so nothing here depends on the clock.
        harvest.setPumpInterval(std::chrono::nanoseconds(0));
    }

    // Every file of the folder but the record, by its name, with its bytes.
    std::map<std::string, std::string> files() const {
        std::map<std::string, std::string> all;
        for (const std::string& name : namesIn(folder)) {
            // A finished undo removes the record. With it in the map, the folder after undoing
            // some words could not equal the folder as the harvest before them left it.
            if (name != FilingUndo::RecordName) {
                all[name] = readBytes(folder / utf8Path(name));
            }
        }
        return all;
    }

    void harvestText(std::string_view utf8) {
        const fs::path input = dir.path() / "input.txt";
        writeBytes(input, cp(utf8));
        const FilingUndo::Before before = undo.look();
        // Of the capitals only А, К and Ё are word characters here; another one would separate
        // words instead of beginning one.
        const HarvestReport report = harvest.harvestFile(
            input, {cp("абвгдеёжзийклмнопрстуфхцчшщъыьэюяАКЁ"), false}, progress);
        ASSERT_EQ(report.wordsNotStored, 0);
        ASSERT_FALSE(undo.note(before, FilingUndo::Kind::Harvest));
    }

    void addWord(std::string_view utf8) {
        const FilingUndo::Before before = undo.look();
        ASSERT_TRUE(harvest.addWord(cp(utf8), {}).ok());
        ASSERT_FALSE(undo.note(before, FilingUndo::Kind::Words));
    }

    // The order of these members matters: each is built from ones declared above it.
    TempFolder dir;
    fs::path folder = dir.path() / utf8Path("Словари");
    DictionaryStore store{folder};
    Harvest harvest{store};
    RecordingProgress progress;
    FilingUndo undo{folder};
};

// What a letter file may hold before a harvest, each a way the harvest's writes meet old bytes.
struct Before {
    const char* name;
    std::string bytes;
};

// Found by GoogleTest through the namespace of Before; a failure then shows the case's name
// instead of thousands of bytes.
void PrintTo(const Before& before, std::ostream* os) {
    *os << before.name;
}

class FilingUndoBytesTest : public FilingUndoTest, public ::testing::WithParamInterface<Before> {};

TEST_P(FilingUndoBytesTest, EveryFileReturnsToItsBytesAndNewFilesGo) {
    writeBytes(folder / utf8Path("К.txt"), GetParam().bytes);
    writeBytes(folder / utf8Path("А.txt"), cp("арбуз\r\n"));
    writeBytes(folder / "ATTRIBUTION.md", "sources\n");
    const auto was = files();

    // Enough words for cuts at marks a hundred bytes apart to reach back five kilobytes.
    std::string text = "кот кит ёж\r\nкрот акула\r\n";
    // With кот, кит and крот this makes 63 words for К.txt, more than the 59 marks longWithMarks()
    // sets.
    for (int i = 0; i < 60; ++i) {
        text += "кол ";
    }
    harvestText(text);
    ASSERT_NE(files(), was);
    ASSERT_EQ(undo.recorded(), FilingUndo::Kind::Harvest);

    // A new object knows nothing of the harvest, so the record on disk must be enough.
    const FilingUndo::Outcome outcome = FilingUndo(folder).undo();
    EXPECT_EQ(outcome.result, Result::Done);
    EXPECT_EQ(files(), was);
    EXPECT_FALSE(fs::exists(folder / FilingUndo::RecordName));
    EXPECT_EQ(undo.undo().result, Result::NothingToUndo);
}

std::string longWithMarks() {
    // Marks less than a window apart from the end back past the first few kilobytes.
    std::string bytes(6000, 'k');
    // Marks stand at 5990, 5890 and so on down to 190. The next value, 90, ends the loop before
    // the unsigned counter could wrap.
    for (std::size_t at = bytes.size() - 10; at > 100; at -= 100) {
        bytes[at] = '\x1A';
    }
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FilingUndoBytesTest,
    ::testing::Values(Before{"Missing", ""}, Before{"Lines", cp("кабан\r\nкозёл\r\n")},
                      Before{"UnfinishedLastLine", cp("кабан\r\nкоз")},
                      Before{"MarkNearTheEnd", cp("кабан\r\n\x1A\x1A старое")},
                      Before{"LongWithoutMarks", std::string(10000, 'k') + "\r\n"},
                      Before{"MarksReachingFarBack", longWithMarks()}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The harvest writes К.txt and А.txt. A later change to one refuses the whole undo, so К.txt keeps
// its new word too.
TEST_F(FilingUndoTest, AFileChangedSinceChangesNothing) {
    writeBytes(folder / utf8Path("К.txt"), cp("кабан\r\n"));
    harvestText("Кот Акула\r\n");
    const fs::path changed = folder / utf8Path("А.txt");
    writeBytes(changed, readBytes(changed) + cp("аист\r\n"));
    const auto after = files();

    const FilingUndo::Outcome outcome = undo.undo();
    EXPECT_EQ(outcome.result, Result::ChangedSince);
    EXPECT_EQ(utf8Of(outcome.file), "А.txt");
    EXPECT_EQ(files(), after);
    EXPECT_TRUE(undo.recorded());
}

TEST_F(FilingUndoTest, WordsAddedOneByOneGoBackTogetherButNotPastAHarvest) {
    writeBytes(folder / utf8Path("К.txt"), cp("кабан\r\n"));
    harvestText("кот\r\n");
    const auto afterHarvest = files();
    addWord("кит");
    addWord("ёж");
    addWord("кол");
    // The record of the words has replaced the harvest's, so a second undo finds nothing.
    ASSERT_EQ(undo.recorded(), FilingUndo::Kind::Words);

    EXPECT_EQ(undo.undo().result, Result::Done);
    EXPECT_EQ(files(), afterHarvest);
    EXPECT_EQ(undo.undo().result, Result::NothingToUndo);
}

TEST_F(FilingUndoTest, WordsAfterAChangeByOthersStartANewRecord) {
    addWord("Кит");
    const fs::path file = folder / utf8Path("К.txt");
    writeBytes(file, readBytes(file) + cp("чужое\r\n"));
    const auto beforeSecond = files();
    // The foreign line breaks the run of words: undo takes back Кол alone and leaves Кит and that
    // line.
    addWord("Кол");

    EXPECT_EQ(undo.undo().result, Result::Done);
    EXPECT_EQ(files(), beforeSecond);
}

TEST_F(FilingUndoTest, AFilingThatChangedNothingKeepsTheRecord) {
    harvestText("кот\r\n");
    const auto after = files();
    // Digits are not word characters, so this files nothing and the record of кот must survive its
    // note().
    harvestText("123 456\r\n");
    EXPECT_EQ(undo.undo().result, Result::Done);
    EXPECT_EQ(files().count("К.txt"), 0u);
    EXPECT_NE(files(), after);
}

TEST_F(FilingUndoTest, ADamagedRecordIsNothingToUndo) {
    harvestText("Кот\r\n");
    for (const std::string_view damaged :
         {"", "verbilon undo 1\r\nH\r\n", "verbilon undo 1\r\nH\r\n2F 1 0 0 0 -\r\n",
          "verbilon undo 1\r\nX\r\nCA 0 0 5 0 -\r\n",
          "verbilon undo 1\r\nH\r\n2E2E2FCA2E747874 0 0 0 0 -\r\n",
          "verbilon undo 1\r\nH\r\nCA 0 0 5\r\n"}) {
        writeBytes(folder / FilingUndo::RecordName, damaged);
        EXPECT_EQ(undo.undo().result, Result::NothingToUndo) << damaged;
    }
    // The harvest made this file, so an undo that followed a damaged record might have removed it.
    EXPECT_TRUE(fs::exists(folder / utf8Path("К.txt")));
}

} // namespace
