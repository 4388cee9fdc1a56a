// A harvest queues its lines and writes them in large pieces; the files must end up byte for byte
// as filing one word at a time leaves them.
#include "engine/DictionaryStore.h"
#include "engine/Harvest.h"
#include "engine/LetterLines.h"
#include "files/TextLines.h"
#include "support/EngineTestSupport.h"

#include <csignal>
#include <gtest/gtest.h>
#include <map>

#ifndef _WIN32
#include <sys/resource.h>
#endif

using namespace std::string_literals;
using namespace verbilon;
using namespace verbilon::test;

namespace {

using Files = std::map<std::string, std::string>; // UTF-8 name -> bytes

Files filesIn(const fs::path& folder) {
    Files files;
    for (const std::string& name : namesIn(folder)) {
        files[name] = readBytes(folder / utf8Path(name));
    }
    return files;
}

void writeFiles(const fs::path& folder, const Files& files) {
    fs::create_directories(folder);
    for (const auto& [name, bytes] : files) {
        writeBytes(folder / utf8Path(name), bytes);
    }
}

// The words of a text by the line rules and the word characters, worked out the plain way.
std::vector<std::string> wordsOf(std::string_view text, std::string_view wordChars) {
    std::vector<std::string> words;
    for (const std::string& line : splitTextLines(text)) {
        std::string word;
        for (const char c : line + '\x01') {
            if (wordChars.find(c) != std::string_view::npos && c != '\x01') {
                word += c;
            } else if (!word.empty()) {
                words.push_back(word);
                word.clear();
            }
        }
    }
    return words;
}

struct FilingCase {
    const char* name;
    Files before;
    std::string input;
    std::string wordChars;
    bool lower = false;
};

class HarvestFilesAsOneByOne : public ::testing::TestWithParam<FilingCase> {
protected:
    TempFolder dir;
    RecordingProgress progress;
};

TEST_P(HarvestFilesAsOneByOne, LeavesTheSameBytes) {
    const FilingCase& c = GetParam();
    const fs::path harvested = dir.path() / "harvested";
    const fs::path oneByOne = dir.path() / "one-by-one";
    writeFiles(harvested, c.before);
    writeFiles(oneByOne, c.before);
    const fs::path input = dir.path() / "input.txt";
    writeBytes(input, c.input);

    DictionaryStore store(harvested);
    Harvest harvest(store);
    const HarvestReport report = harvest.harvestFile(input, {c.wordChars, c.lower}, progress);

    DictionaryStore reference(oneByOne);
    const std::vector<std::string> words = wordsOf(c.input, c.wordChars);
    std::int64_t refused = 0;
    for (std::string word : words) {
        if (c.lower) {
            word = text::toLower(word);
        }
        const StoreResult stored =
            reference.addLines(std::string_view(word).substr(0, 1), LetterLines(word));
        // No letter file's name holds a control character (Windows refuses it, so the program
        // does on every system): both refuse such a word.
        if (!stored.ok() && static_cast<unsigned char>(word[0]) < 0x20) {
            ++refused;
            continue;
        }
        ASSERT_TRUE(stored.ok());
    }

    EXPECT_EQ(report.words, static_cast<std::int64_t>(words.size()));
    EXPECT_EQ(report.wordsNotStored, refused);
    const Files expected = filesIn(oneByOne);
    const Files got = filesIn(harvested);
    ASSERT_EQ(got.size(), expected.size());
    for (const auto& [name, bytes] : expected) {
        EXPECT_TRUE(got.count(name) && got.at(name) == bytes) << name;
    }
}

const std::string letters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz" +
    cp("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя");

// Many words of a few letters, enough to be written in several pieces.
std::string manyWords(std::size_t bytes, std::string_view between = ", ") {
    const std::vector<std::string> words = {cp("кот"), cp("Кит"), cp("пёс"),
                                            cp("Пух"), cp("ёж"),  "Kat"};
    std::string text;
    for (std::size_t i = 0; text.size() < bytes; ++i) {
        text += words[i % words.size()];
        text += i % 9 == 8 ? "\r\n"s : std::string(between);
    }
    return text;
}

std::string markedWords() {
    std::string text = manyWords(300'000);
    // Marks inside words, some in the middle of the queued lines, one near the end.
    for (const std::size_t at : {std::size_t{1000}, std::size_t{140'000}, text.size() - 50}) {
        text.insert(at, "\x1A");
    }
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HarvestFilesAsOneByOne,
    ::testing::Values(
        FilingCase{"NewFilesTakeTheFirstWordsLetter", {}, cp("кот Кит, пёс\r\nПух кол"), letters},
        FilingCase{"ASmallFileTakesCapitals", {{"к.txt", cp("кол\r\n")}}, cp("Кот кит"), letters},
        FilingCase{"TheCapitalFileWinsOverTheSmall",
                   {{"к.txt", cp("кол\r\n")}, {"К.txt", cp("Кол")}},
                   cp("кот Кит"),
                   letters},
        FilingCase{"MarksInTheFilesTails",
                   {{"к.txt", std::string(100, 'x') + "\x1A" + std::string(99, 'y') + "\x1A" +
                                  std::string(39, 'z')},
                    {"п.txt", "\x1A" + std::string(130, 'p')}},
                   manyWords(2000),
                   letters},
        FilingCase{"MarksInsideWordsAcrossPieces",
                   {{"к.txt", cp("кол\r\n\x1A")}},
                   markedWords(),
                   letters + "\x1A"},
        FilingCase{"NulAndLoneCr", {}, cp("кот\rкит\0пёс\r\nПух\r\0ёж"s), letters},
        FilingCase{"LowerCaseOverManyPieces", {}, manyWords(400'000), letters, true},
        FilingCase{"LineFeedsAsWordCharacters", {}, cp("кот\nкит\r\nпёс\n\n"), letters + "\n"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

#ifndef _WIN32 // no file-size limit to stand in for a full disk
// A file-size limit stands in for a full disk in the middle of a harvest: the whole lines that
// reached the file stay, the cut one is taken back, the words not stored are counted exactly, and
// the other letters go on.
TEST(HarvestOnAFullDisk, KeepsWholeLinesAndCountsTheRest) {
    const TempFolder dir;
    const fs::path folder = dir.path() / "dictionary";
    fs::create_directory(folder);
    std::string input;
    for (int i = 0; i < 40'000; ++i) {
        input += cp("кот") + std::to_string(i) + "\r\n";
    }
    input += cp("пёс\r\n");
    writeBytes(dir.path() / "input.txt", input);
    constexpr rlim_t limit = 100'000;
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit size{};
            ::getrlimit(RLIMIT_FSIZE, &size);
            size.rlim_cur = limit;
            ::setrlimit(RLIMIT_FSIZE, &size);
            DictionaryStore store(folder);
            RecordingProgress progress;
            Harvest harvest(store);
            const HarvestReport report = harvest.harvestFile(
                dir.path() / "input.txt", {letters + "0123456789", false}, progress);
            const std::string k = readBytes(folder / utf8Path("к.txt"));
            const std::vector<std::string> lines = splitTextLines(k);
            bool whole = k.ends_with("\r\n") && k.size() <= limit && k.size() > limit - 20;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                whole = whole && lines[i] == cp("кот") + std::to_string(i);
            }
            const bool counted =
                report.words == 40'001 &&
                report.wordsNotStored == 40'000 - static_cast<std::int64_t>(lines.size()) &&
                report.firstFailure.failure == StoreResult::Failure::NoRoomForFile &&
                report.firstFailure.path == folder / utf8Path("к.txt");
            const bool othersWent = readBytes(folder / utf8Path("п.txt")) == cp("пёс\r\n");
            std::_Exit(whole ? counted ? othersWent ? 0 : 3 : 2 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
#endif

} // namespace
