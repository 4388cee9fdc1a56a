#include "engine/Harvest.h"

#include "engine/DictionaryStore.h"
#include "engine/SentenceStarts.h"
#include "engine/WordSplitter.h"
#include "files/InputFile.h"
#include "support/EngineTestSupport.h"
#include "support/TestGrammar.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>

#ifndef _WIN32
#include <cstdio>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/stat.h>
#endif

using namespace verbilon;
using namespace verbilon::test;
using namespace std::string_literals;

namespace {

const std::string letters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz" +
    cp("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя");

class HarvestTest : public ::testing::Test {
protected:
    HarvestTest() {
        fs::create_directory(folder);
        harvest.setPumpInterval(std::chrono::nanoseconds(0));
    }

    fs::path file(std::string_view utf8Name) const { return folder / utf8Path(utf8Name); }

    HarvestOptions options() const { return {wordChars, lowerCase == 1, baseForm, contentOnly}; }

    HarvestReport harvestFile(const fs::path& input) {
        return harvest.harvestFile(input, options(), progress);
    }

    // Harvests a file holding these bytes.
    HarvestReport harvestBytes(std::string_view bytes) {
        const fs::path input = dir.path() / "input.txt";
        writeBytes(input, bytes);
        return harvestFile(input);
    }

    // Every letter file by its name, with its contents as UTF-8.
    std::map<std::string, std::string> dictionary() const {
        std::map<std::string, std::string> files;
        for (const std::string& name : namesIn(folder)) {
            files[name] = text::toUtf8(readBytes(file(name)));
        }
        return files;
    }

    TempFolder dir;
    fs::path folder = dir.path() / utf8Path("Словари");
    DictionaryStore store{folder};
    RecordingProgress progress;
    Harvest harvest{store, &morphology()};
    std::string wordChars = letters;
    std::int32_t lowerCase = 0;
    bool baseForm = false;
    bool contentOnly = false;
    std::vector<std::string>& log = progress.log;
};

struct WordsCase {
    const char* name;
    const char* line; // UTF-8
    std::string wordChars;
    std::int32_t lowerCase;
    std::map<std::string, std::string> dictionary;
};

class HarvestWords : public HarvestTest, public ::testing::WithParamInterface<WordsCase> {};

TEST_P(HarvestWords, FilesEveryWordUnderItsFirstLetter) {
    wordChars = GetParam().wordChars;
    lowerCase = GetParam().lowerCase;
    const HarvestReport report = harvestBytes(cp(GetParam().line));
    EXPECT_EQ(dictionary(), GetParam().dictionary);
    EXPECT_EQ(report.wordsNotStored, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HarvestWords,
    ::testing::Values(
        WordsCase{"LowerCaseOn",
                  "Кот, кит и Кот!",
                  letters,
                  1,
                  {{"к.txt", "кот\r\nкит\r\nкот\r\n"}, {"и.txt", "и\r\n"}}},
        WordsCase{"LowerCaseOffCapitalAndSmallShareAFile",
                  "Кот, кит и Кот!",
                  letters,
                  0,
                  {{"К.txt", "Кот\r\nкит\r\nКот\r\n"}, {"и.txt", "и\r\n"}}},
        WordsCase{"OnlyExactlyOneMeansLowerCase", "Кот", letters, 2, {{"К.txt", "Кот\r\n"}}},
        WordsCase{"DigitsPunctuationBlanksSeparate",
                  "северо-запад\t7дней, ночь",
                  letters,
                  0,
                  {{"с.txt", "северо\r\n"},
                   {"з.txt", "запад\r\n"},
                   {"д.txt", "дней\r\n"},
                   {"н.txt", "ночь\r\n"}}},
        WordsCase{"HyphenAndDigitsAsWordCharacters",
                  "северо-запад в 1990-х",
                  letters + "-0123456789",
                  0,
                  {{"с.txt", "северо-запад\r\n"}, {"в.txt", "в\r\n"}, {"1.txt", "1990-х\r\n"}}},
        WordsCase{"WordCharactersAreExactBytes", "ДА да", cp("да"), 0, {{"д.txt", "да\r\n"}}},
        WordsCase{"NoWordCharactersNoWords", "кот кит", "", 1, {}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct LineEndCase {
    const char* name;
    std::string bytes;
    std::int64_t lines;
    std::map<std::string, std::string> dictionary; // UTF-8
};

class HarvestLineEnds : public HarvestTest, public ::testing::WithParamInterface<LineEndCase> {};

// A text without any CR (written on Linux) takes LF as its line end; a text with a CR keeps the
// line rules of the dictionary, where an LF alone is part of its line.
TEST_P(HarvestLineEnds, AreCountedAsTheTextHasThem) {
    wordChars = letters + "\n";
    const HarvestReport report = harvestBytes(GetParam().bytes);
    EXPECT_EQ(report.lines, GetParam().lines);
    EXPECT_NE(std::find(log.begin(), log.end(), "max " + std::to_string(GetParam().lines)),
              log.end());
    EXPECT_EQ(dictionary(), GetParam().dictionary);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HarvestLineEnds,
    ::testing::Values(LineEndCase{"LineFeedsOnly",
                                  cp("кот\nкит\n\nпёс"),
                                  4,
                                  {{"к.txt", "кот\r\nкит\r\n"}, {"п.txt", "пёс\r\n"}}},
                      LineEndCase{"Utf8WithLineFeeds",
                                  "\xD0\xBA\xD0\xBE\xD1\x82\n\xD1\x91\xD0\xB6\n",
                                  2,
                                  {{"к.txt", "кот\r\n"}, {"ё.txt", "ёж\r\n"}}},
                      LineEndCase{"Utf16WithLineFeeds",
                                  "\xFF\xFE\x3A\x04\n\0\x3E\x04"s,
                                  2,
                                  {{"к.txt", "к\r\n"}, {"о.txt", "о\r\n"}}},
                      LineEndCase{"OneCrKeepsLineFeedsInTheirLines",
                                  cp("кот\nкит\rпёс"),
                                  2,
                                  {{"к.txt", "кот\nкит\r\n"}, {"п.txt", "пёс\r\n"}}},
                      LineEndCase{"NulAfterALineFeedEndsTheText",
                                  cp("кот\n") + "\0"s + cp("кит"),
                                  1,
                                  {{"к.txt", "кот\r\n"}}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Lines may wait in memory, but whatever reads the dictionary while events run sees them. The
// line count lets events run too, after each block it reads.
TEST_F(HarvestTest, ReportsProgressAfterEachLineAndReadersSeeItsWords) {
    std::vector<std::map<std::string, std::string>> onDisk;
    progress.onPump = [&](int, HarvestOptions&) {
        store.flush();
        // Without the notes of the appends under way.
        std::map<std::string, std::string> files = dictionary();
        std::erase_if(files, [](const auto& entry) { return entry.first.starts_with("."); });
        onDisk.push_back(files);
    };
    harvestBytes(cp("кот\r\n\r\nкит пёс\r\n"));
    EXPECT_EQ(log, (std::vector<std::string>{"visible 1", "pump", "max 3", "pos 1", "pump", "pos 2",
                                             "pump", "pos 3", "pump", "visible 0"}));
    using Files = std::map<std::string, std::string>;
    EXPECT_EQ(onDisk, (std::vector<Files>{{},
                                          {{"к.txt", "кот\r\n"}},
                                          {{"к.txt", "кот\r\n"}},
                                          {{"к.txt", "кот\r\nкит\r\n"}, {"п.txt", "пёс\r\n"}}}));
}

TEST_F(HarvestTest, AFileThatCannotBeReadShowsAnEmptyRun) {
    EXPECT_FALSE(harvestFile(dir.path() / "missing.txt").fileRead);
    EXPECT_FALSE(harvestFile(dir.path()).fileRead);
    EXPECT_EQ(log, (std::vector<std::string>{"visible 1", "max 0", "visible 0", "visible 1",
                                             "max 0", "visible 0"}));
    EXPECT_TRUE(dictionary().empty());
}

struct OddInput {
    const char* name;
    std::function<fs::path(const fs::path& dir)> make;
    std::error_code error; // none: a regular file
};

class HarvestOddInput : public HarvestTest, public ::testing::WithParamInterface<OddInput> {};

// Only regular files are inputs: nothing else is read, and nothing blocks or grows without
// bound. A huge file is read in pieces and ends at its first NUL at a line start.
TEST_P(HarvestOddInput, IsReadOnlyWhenARegularFileAndNeverWhole) {
    const fs::path input = GetParam().make(dir.path());
    const HarvestReport report = harvestFile(input);
    EXPECT_EQ(report.readError, GetParam().error);
    EXPECT_EQ(report.fileRead, !GetParam().error);
    EXPECT_EQ(report.lines, 0);
    std::erase(log, "pump");
    EXPECT_EQ(log, (std::vector<std::string>{"visible 1", "max 0", "visible 0"}));
    EXPECT_TRUE(dictionary().empty());
}

const std::vector<OddInput> oddInputs = {
#ifdef _WIN32
    OddInput{"Device", [](const fs::path&) { return fs::path("NUL"); },
             InputFile::notARegularFile()},
#else
    OddInput{"Fifo",
             [](const fs::path& dir) {
                 const fs::path fifo = dir / "fifo";
                 EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
                 return fifo;
             },
             InputFile::notARegularFile()},
    OddInput{"EndlessDevice", [](const fs::path&) { return fs::path("/dev/zero"); },
             InputFile::notARegularFile()},
#endif
    OddInput{"Folder", [](const fs::path& dir) { return dir; },
             std::make_error_code(std::errc::is_a_directory)},
    OddInput{"Missing", [](const fs::path& dir) { return dir / "missing.txt"; },
             std::make_error_code(std::errc::no_such_file_or_directory)},
#ifndef _WIN32 // sparse only on POSIX; on Windows it would take the disk
    OddInput{"HundredGigabytesOfNothing",
             [](const fs::path& dir) {
                 const fs::path big = dir / "big.txt";
                 writeBytes(big, "");
                 fs::resize_file(big, std::uintmax_t{100} << 30);
                 return big;
             },
             std::error_code()},
#endif
};

INSTANTIATE_TEST_SUITE_P(Inputs, HarvestOddInput, ::testing::ValuesIn(oddInputs),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(HarvestTest, AWordTooLongToHoldIsCountedAsNotStored) {
    const std::string huge(WordSplitter::MaxWord + 1, 'a');
    const fs::path input = dir.path() / "input.txt";
    writeBytes(input, cp("кот ") + huge + cp(" кит\r\n"));
    const HarvestReport report = harvestFile(input);
    EXPECT_EQ(report.words, 3);
    EXPECT_EQ(report.wordsNotStored, 1);
    EXPECT_EQ(report.firstFailure.failure, StoreResult::Failure::WordTooLong);
    EXPECT_EQ(dictionary(), (std::map<std::string, std::string>{{"к.txt", "кот\r\nкит\r\n"}}));
}

TEST_F(HarvestTest, ProgressByTheClockEndsAtTheLineCount) {
    harvest.setPumpInterval(std::chrono::hours(1));
    std::string text;
    for (int i = 0; i < 1000; ++i) {
        text += cp("кот\r\n");
    }
    harvestBytes(text);
    EXPECT_EQ(log,
              (std::vector<std::string>{"visible 1", "max 1000", "pos 1000", "pump", "visible 0"}));
    EXPECT_EQ(fs::file_size(file("к.txt")), text.size());
}

TEST_F(HarvestTest, ALowerCaseChangedWhileEventsRunHoldsFromTheNextWord) {
    progress.onPump = [&](int pumps, HarvestOptions& options) {
        if (pumps == 2) { // after the first line
            options.lowerCase = true;
            options.wordChars.clear(); // the word characters hold for the whole harvest
        }
    };
    harvestBytes(cp("Кот\r\nКит\r\nКол Икра\r\n"));
    EXPECT_EQ(dictionary(), (std::map<std::string, std::string>{{"К.txt", "Кот\r\nкит\r\nкол\r\n"},
                                                                {"и.txt", "икра\r\n"}}));
}

#ifndef _WIN32
// The dictionary folder swapped for a link to another folder in the middle of a harvest: the
// rest of the harvest goes into the folder it began with, wherever that is now, not through the
// link, and no folder is made in its place.
TEST_F(HarvestTest, TheFolderItBeganWithTakesEveryWord) {
    const fs::path elsewhere = dir.path() / "elsewhere";
    const fs::path link = dir.path() / "link";
    fs::create_directory(elsewhere);
    fs::create_symlink(elsewhere, link);
    bool swapped = false;
    progress.onPump = [&](int, HarvestOptions&) {
        if (!swapped && std::any_of(log.begin(), log.end(),
                                    [](const std::string& s) { return s.starts_with("pos"); })) {
            swapped = true;
            ASSERT_EQ(
                ::renameat2(AT_FDCWD, folder.c_str(), AT_FDCWD, link.c_str(), RENAME_EXCHANGE), 0);
        }
    };
    std::string text;
    for (int i = 0; i < 1000; ++i) {
        text += cp("кот пёс\r\n");
    }
    const HarvestReport report = harvestBytes(text);
    ASSERT_TRUE(swapped);
    EXPECT_EQ(report.wordsNotStored, 0);
    EXPECT_TRUE(fs::is_symlink(folder));
    EXPECT_TRUE(namesIn(elsewhere).empty());
    EXPECT_EQ(namesIn(link), (std::set<std::string>{"к.txt", "п.txt"}));
    EXPECT_EQ(fs::file_size(link / utf8Path("к.txt")), 1000u * 5);
}
#endif

// A file of one long line: a stop is heard, and events run, for every block read, inside the
// line too. The words filed before the stop are written, and the line is counted.
TEST_F(HarvestTest, AStopIsHeardInsideALongLine) {
    std::string text;
    while (text.size() < (std::size_t{3} << 20)) {
        text += cp("кот кит ");
    }
    progress.onPump = [&](int pumps, HarvestOptions&) { progress.stop = pumps == 4; };
    const HarvestReport report = harvestBytes(text);
    EXPECT_TRUE(report.stopped);
    EXPECT_EQ(report.lines, 1);
    EXPECT_EQ(report.linesHarvested, 1);
    EXPECT_GT(report.words, 0);
    EXPECT_LT(report.words, 2 * static_cast<std::int64_t>(text.size() / 8));
    const std::string filed = readBytes(file("к.txt"));
    EXPECT_EQ(static_cast<std::int64_t>(std::count(filed.begin(), filed.end(), '\n')),
              report.words);
    EXPECT_EQ(log.back(), "visible 0");
}

#ifndef _WIN32 // sparse only on POSIX; on Windows it would take the disk
// Three letters and then 100 GiB of NULs: one line, which the line count alone would read for
// minutes. It hears the stop after the blocks it has read.
TEST_F(HarvestTest, AStopIsHeardWhileTheLinesAreCounted) {
    const fs::path input = dir.path() / "sparse.txt";
    writeBytes(input, "abc");
    fs::resize_file(input, std::uintmax_t{100} << 30);
    progress.onPump = [&](int pumps, HarvestOptions&) { progress.stop = pumps == 3; };
    const HarvestReport report = harvestFile(input);
    EXPECT_TRUE(report.stopped);
    EXPECT_EQ(report.linesHarvested, 0);
    EXPECT_EQ(report.words, 0);
    EXPECT_EQ(progress.pumps, 3);
    EXPECT_TRUE(dictionary().empty());
}
#endif

TEST_F(HarvestTest, Utf8InputFilesAreReadAsTheirText) {
    wordChars = letters;
    harvestBytes("\xEF\xBB\xBF"
                 "Кот\r\n");
    harvestBytes("пёс 猫 Ёж\r\n");
    EXPECT_EQ(dictionary(), (std::map<std::string, std::string>{
                                {"К.txt", "Кот\r\n"}, {"п.txt", "пёс\r\n"}, {"Ё.txt", "Ёж\r\n"}}));
}

// UTF-16 with a byte-order mark, either way round, is read as its text: its line ends count, its
// NULs are no end of the text.
TEST_F(HarvestTest, Utf16InputFilesAreReadAsTheirText) {
    const std::u16string text = u"Кот пёс\r\nЁж\r\n";
    for (const bool little : {true, false}) {
        std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
        for (const char16_t unit : text) {
            const char high = static_cast<char>(unit >> 8);
            const char low = static_cast<char>(unit & 0xFF);
            bytes += little ? std::string{low, high} : std::string{high, low};
        }
        harvestBytes(bytes);
    }
    EXPECT_EQ(dictionary(), (std::map<std::string, std::string>{{"К.txt", "Кот\r\nКот\r\n"},
                                                                {"п.txt", "пёс\r\nпёс\r\n"},
                                                                {"Ё.txt", "Ёж\r\nЁж\r\n"}}));
    EXPECT_EQ(log[2], "max 2");
}

// A list put together from a UTF-8 file and a Windows-1251 one: each line is read as it is.
TEST_F(HarvestTest, LinesOfBothEncodingsAreEachReadAsTheyAre) {
    std::string bytes;
    for (int i = 0; i < 50; ++i) {
        bytes += "Кот пёс\r\n";
    }
    for (int i = 0; i < 5; ++i) {
        bytes += cp("Ёж\r\n");
    }
    harvestBytes(bytes);
    EXPECT_EQ(namesIn(folder), (std::set<std::string>{"К.txt", "п.txt", "Ё.txt"}));
    EXPECT_EQ(readBytes(file("Ё.txt")), cp("Ёж\r\nЁж\r\nЁж\r\nЁж\r\nЁж\r\n"));
}

TEST_F(HarvestTest, HarvestingALetterFileItselfAddsEachOfItsWordsOnceMore) {
    writeBytes(file("к.txt"), cp("кот\r\nкит\r\n"));
    harvestFile(file("к.txt"));
    EXPECT_EQ(dictionary(),
              (std::map<std::string, std::string>{{"к.txt", "кот\r\nкит\r\nкот\r\nкит\r\n"}}));
    EXPECT_EQ(log.back(), "visible 0");
}

TEST_F(HarvestTest, WordsOfALineGoInAsIfAppendedOneByOne) {
    // End-of-file marks in the files' tails and inside words: each word's append may cut what
    // the words before it left.
    wordChars = letters + "\x1A";
    // In к.txt the first mark lies outside the last 128 bytes until the cut at the second.
    const std::string kBefore =
        std::string(100, 'x') + "\x1A" + std::string(99, 'y') + "\x1A" + std::string(39, 'z');
    const std::string pBefore = "\x1A" + std::string(130, 'p');
    const std::vector<std::string> words = {cp("кот"), cp("Пёс"),     cp("к\x1Aи"),
                                            cp("кит"), cp("пух\x1A"), cp("плов")};
    std::string line;
    for (const std::string& word : words) {
        line += word + ", ";
    }

    writeBytes(file("к.txt"), kBefore);
    writeBytes(file("п.txt"), pBefore);
    harvestBytes(line);

    const TempFolder other;
    DictionaryStore oneByOne(other.path());
    writeBytes(other.path() / utf8Path("к.txt"), kBefore);
    writeBytes(other.path() / utf8Path("п.txt"), pBefore);
    Harvest reference(oneByOne);
    for (const std::string& word : words) {
        EXPECT_TRUE(reference.addWord(word, options()).ok());
    }

    EXPECT_EQ(readBytes(file("к.txt")), std::string(100, 'x') + cp("ккит\r\n"));
    for (const char* name : {"к.txt", "п.txt"}) {
        EXPECT_EQ(readBytes(file(name)), readBytes(other.path() / utf8Path(name))) << name;
    }
}

TEST_F(HarvestTest, WordsNotStoredAreCountedWithTheFirstReason) {
    fs::create_directory(file("К.txt"));
    const HarvestReport report = harvestBytes(cp("Кот Пёс\r\nКит\r\n"));
    EXPECT_TRUE(report.fileRead);
    EXPECT_EQ(report.lines, 2);
    EXPECT_EQ(report.linesHarvested, 2);
    EXPECT_EQ(report.words, 3);
    EXPECT_EQ(report.wordsNotStored, 2);
    EXPECT_EQ(report.firstFailure.failure, StoreResult::Failure::IsAFolder);
    EXPECT_EQ(report.firstFailure.path, file("К.txt"));
    EXPECT_EQ(readBytes(file("П.txt")), cp("Пёс\r\n"));
}

#ifndef _WIN32 // making a symbolic link on Windows takes a privilege
// A link under a letter's name is not followed, whoever runs the program: neither a harvest nor an
// added word reaches the file it leads to.
TEST_F(HarvestTest, NoWordIsFiledThroughALink) {
    const fs::path outside = dir.path() / "outside.txt";
    writeBytes(outside, "root\r\n");
    fs::create_symlink(outside, file("V.txt"));
    const HarvestReport report = harvestBytes("Vodka Wine\r\n");
    EXPECT_EQ(report.words, 2);
    EXPECT_EQ(report.wordsNotStored, 1);
    EXPECT_EQ(report.firstFailure.failure, StoreResult::Failure::NotARegularFile);
    EXPECT_EQ(report.firstFailure.path, file("V.txt"));
    EXPECT_EQ(harvest.addWord("Vodka", options()).failure, StoreResult::Failure::NotARegularFile);
    EXPECT_EQ(readBytes(outside), "root\r\n");
    EXPECT_EQ(readBytes(file("W.txt")), "Wine\r\n");
}
#endif

TEST_F(HarvestTest, AddingAWordThatCannotBeStoredSaysWhy) {
    const StoreResult refused = harvest.addWord("/etc", options());
    EXPECT_EQ(refused.failure, StoreResult::Failure::NameRefused);
    EXPECT_EQ(refused.letter, '/');
    EXPECT_TRUE(harvest.addWord(cp("кот"), options()).ok());
    EXPECT_EQ(dictionary(), (std::map<std::string, std::string>{{"к.txt", "кот\r\n"}}));
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"Словари"});
}

TEST_F(HarvestTest, AddingAWordFilesItByItsFirstByte) {
    fs::remove(folder);
    lowerCase = 1;
    for (const std::string& word : {cp("Кот"), cp(" Кит"), std::string()}) {
        EXPECT_TRUE(harvest.addWord(word, options()).ok());
    }
    EXPECT_EQ(dictionary(), (std::map<std::string, std::string>{
                                {"к.txt", "кот\r\n"}, {" .txt", " кит\r\n"}, {".txt", "\r\n"}}));
}

// A clean harvest of a small text with the build's morphology: what each setting files, and into
// which letter file.
struct CleanCase {
    const char* name;
    const char* text; // UTF-8
    bool baseForm;
    bool contentOnly;
    std::int32_t lowerCase;
    std::map<std::string, std::string> dictionary;
    std::int64_t leftOut;
};

class CleanHarvest : public HarvestTest, public ::testing::WithParamInterface<CleanCase> {};

TEST_P(CleanHarvest, FilesWhatTheSettingsAsk) {
    const CleanCase& c = GetParam();
    baseForm = c.baseForm;
    contentOnly = c.contentOnly;
    lowerCase = c.lowerCase;
    const HarvestReport report = harvestBytes(cp(c.text) + "\r\n");
    EXPECT_EQ(dictionary(), c.dictionary);
    EXPECT_TRUE(report.cleaned);
    EXPECT_EQ(report.wordsLeftOut, c.leftOut);
    EXPECT_EQ(report.wordsNotStored, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CleanHarvest,
    ::testing::Values(
        CleanCase{"LemmasGoToTheLemmasLetter",
                  "Люди видели кошек",
                  true,
                  false,
                  0,
                  {{"Ч.txt", "Человек\r\n"}, {"в.txt", "видеть\r\n"}, {"к.txt", "кошка\r\n"}},
                  0},
        CleanCase{"CapitalsStayCapitals",
                  "СТОЛАМИ Домов",
                  true,
                  false,
                  0,
                  {{"С.txt", "СТОЛ\r\n"}, {"Д.txt", "Дом\r\n"}},
                  0},
        CleanCase{"ThenTheLowerCaseSetting",
                  "СТОЛАМИ Домов",
                  true,
                  false,
                  1,
                  {{"с.txt", "стол\r\n"}, {"д.txt", "дом\r\n"}},
                  0},
        CleanCase{"UnknownWordsAsTheyStand",
                  "глокой куздры",
                  true,
                  false,
                  0,
                  {{"г.txt", "глокой\r\n"}, {"к.txt", "куздры\r\n"}},
                  0},
        CleanCase{"FunctionWordsAndNamesLeftOut",
                  "Мы с Петровым видели его и эти три дома в Москве",
                  false,
                  true,
                  0,
                  {{"в.txt", "видели\r\n"}, {"д.txt", "дома\r\n"}},
                  9},
        // A capitalised word the grammar does not know, or knows likeliest as a name, is a name
        // unless it begins a sentence: the text's first word, or the first after . ! ? … past
        // quotes, brackets and dashes.
        CleanCase{"CapitalisedWordsBySentenceStarts",
                  "Шмырк спит. «Бурдык» спит, Брумс спит! (Петровым) спит… — Пумс спит? Хрямс, "
                  "Роман",
                  false,
                  true,
                  0,
                  {{"Ш.txt", "Шмырк\r\n"},
                   {"с.txt", "спит\r\nспит\r\nспит\r\nспит\r\nспит\r\n"},
                   {"Б.txt", "Бурдык\r\n"},
                   {"П.txt", "Петровым\r\nПумс\r\n"},
                   {"Х.txt", "Хрямс\r\n"}},
                  2},
        CleanCase{"BothSettings",
                  "Люди в Москве любили пироги",
                  true,
                  true,
                  0,
                  {{"Ч.txt", "Человек\r\n"}, {"л.txt", "любить\r\n"}, {"п.txt", "пирог\r\n"}},
                  2}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The words judged are kept, and forgotten at a bound: each of many different words, twice,
// is filed as the first time.
TEST_F(HarvestTest, ACleanHarvestOfManyDifferentWordsFilesEachAsItStands) {
    baseForm = true;
    contentOnly = true;
    std::string text;
    std::string expected;
    for (int round = 0; round < 2; ++round) {
        for (int n = 0; n < 300'000; ++n) {
            std::string word = "q";
            for (int k = n, i = 0; i < 4; ++i, k /= 26) {
                word += static_cast<char>('a' + k % 26);
            }
            text += word + (n % 10 == 9 ? "\r\n" : " ");
            expected += word + "\r\n";
        }
    }
    const HarvestReport report = harvestBytes(text);
    EXPECT_EQ(report.wordsLeftOut, 0);
    EXPECT_EQ(readBytes(file("q.txt")), expected);
}

// Whether each word begins a sentence does not depend on where the text is cut into pieces: a
// word may run over from one piece into the next, or over several.
TEST(SentenceStarts, AreTheSameWhereverTheTextIsCut) {
    const std::string text = cp("Один два. «Три» четыре, пять! (Шесть) семь… — Восемь?\r\n"
                                "девять десять.\r\nОдиннадцать\r\nдвенадцать");
    const std::vector<bool> expected = {true,  false, true, false, false, true,
                                        false, true,  true, false, true,  false};
    for (std::size_t size = 1; size <= text.size(); ++size) {
        WordSplitter splitter(letters);
        SentenceStarts sentences(letters);
        std::vector<bool> begins;
        const auto onWord = [&](std::string_view word) {
            begins.push_back(sentences.begins(word));
        };
        const auto onLine = [] { return true; };
        std::string piece;
        for (std::size_t at = 0; at < text.size(); at += size) {
            // A buffer of its own, reused, as a harvest's block is.
            piece.assign(text, at, size);
            sentences.pieceStarts(piece);
            splitter.feed(piece, onWord, onLine);
            sentences.pieceEnds();
            piece.assign(piece.size(), '#');
        }
        splitter.finish(onWord, onLine);
        EXPECT_EQ(begins, expected) << "pieces of " << size;
    }
}

} // namespace
