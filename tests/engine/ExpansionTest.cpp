#include "engine/Expansion.h"

#include "EngineTestSupport.h"
#include "elements/EventDelivery.h"
#include "engine/DictionaryStore.h"
#include "engine/LetterIndex.h"
#include "engine/RandomSource.h"

#include <gtest/gtest.h>
#include <map>

using namespace std::string_literals;
using namespace verbilon;
using namespace verbilon::testing;

namespace {

constexpr std::uint64_t seed = 20240229;

class ExpansionTest : public ::testing::Test {
protected:
    ExpansionTest() {
        fs::create_directory(folder);
        delivery.switchOn();
        expansion.onPhrase.link([this](const Value& phrase) { phrases.push_back(phrase); });
    }

    fs::path file(std::string_view utf8Name) const { return folder / utf8Path(utf8Name); }

    static std::string missingText(std::string_view letter) {
        return cp("Программе не удалось найти словарь \"") + std::string(letter) +
               cp("\". Сейчас он будет автоматически создан, после этого вы сможете добавлять в "
                  "него слова.");
    }

    TempFolder dir;
    fs::path folder = dir.path() / utf8Path("Словари");
    EventDelivery delivery;
    DictionaryStore store{folder};
    RandomSource random{seed};
    RecordingMessages messages;
    Expansion expansion{delivery, store, random, messages};
    std::vector<Value> phrases;
};

TEST_F(ExpansionTest, PicksOneEntryPerLetterEachFollowedByASpace) {
    writeBytes(file("к.txt"), cp("кот\r\n"));
    writeBytes(file("П.txt"), cp("пёс"));
    expansion.doExpand(cp("КП"));
    EXPECT_EQ(phrases, std::vector<Value>{cp("кот пёс ")});
}

TEST_F(ExpansionTest, MissingLettersAreToldInOrderEachFileCreatedAfterItsMessage) {
    writeBytes(file("к.txt"), cp("кот\r\n"));
    std::vector<std::set<std::string>> filesWhileShown;
    messages.onShow = [&](const std::string&) { filesWhileShown.push_back(namesIn(folder)); };
    expansion.doExpand(cp("ЖК Ж"));
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].text, missingText(cp("Ж")));
    EXPECT_EQ(messages.shown[1].text, missingText(" "));
    for (const Message& message : messages.shown) {
        EXPECT_EQ(message.caption, cp("Словарь не найден"));
    }
    EXPECT_EQ(filesWhileShown, (std::vector<std::set<std::string>>{{"к.txt"}, {"к.txt", "Ж.txt"}}));
    // The second Ж finds the file made after the first one's message: a lone space.
    EXPECT_EQ(phrases, std::vector<Value>{cp("кот  ")});
    EXPECT_EQ(namesIn(folder), (std::set<std::string>{"к.txt", " .txt", "Ж.txt"}));
    EXPECT_EQ(fs::file_size(file("Ж.txt")), 0u);

    expansion.doExpand(cp("ЖК Ж"));
    EXPECT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(phrases.back(), Value(cp(" кот   ")));
}

TEST_F(ExpansionTest, EveryLetterMissingGivesAnEmptyPhrase) {
    expansion.doExpand(cp("НИЯ"));
    EXPECT_EQ(messages.shown.size(), 3u);
    EXPECT_EQ(phrases, std::vector<Value>{""});
}

TEST_F(ExpansionTest, AnEmptyAbbreviationDoesNothingAtAll) {
    fs::remove(folder);
    expansion.doExpand("");
    expansion.doExpand(Value());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(phrases.empty());
    EXPECT_FALSE(fs::exists(folder));
}

// The seed's first draws are r = 0.2695, 0.4740, 0.8569, 0.5993, 0.4056, 0.2946, 0.8504, 0.9900;
// times 4 and rounded they pick the entries 1, 2, 3, 2, 2, 1, 3, 4.
TEST_F(ExpansionTest, PicksTheEntryAtTheRoundedIndex) {
    writeBytes(file("Q.txt"), "first\r\n\r\nto\0cut\r\nlf\nin\rlast"s);
    expansion.doExpand("QQQQQQQQ");
    EXPECT_EQ(phrases, std::vector<Value>{" to lf\nin to to  lf\nin last "});
}

TEST_F(ExpansionTest, ALetterNoFileNameCanHoldIsToldEveryTimeAndMakesNothing) {
    expansion.doExpand("/");
    expansion.doExpand(cp("К/"));
    ASSERT_EQ(messages.shown.size(), 3u);
    EXPECT_EQ(messages.shown[0].text, missingText("/"));
    EXPECT_EQ(messages.shown[2].text, missingText("/"));
    EXPECT_EQ(phrases, (std::vector<Value>{"", ""}));
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"К.txt"});
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"Словари"});
}

// The index of a letter file is checked on every use: a file rewritten to the same size, or
// replaced by another, is read afresh.
TEST_F(ExpansionTest, AChangedFileIsReadAfresh) {
    writeBytes(file("К.txt"), cp("кот\r\n"));
    EXPECT_EQ(expansion.expand(cp("К")), cp("кот "));
    writeBytes(file("К.txt"), cp("кит\r\n"));
    EXPECT_EQ(expansion.expand(cp("К")), cp("кит "));
    writeBytes(file("new.txt"), cp("кол\r\n"));
    fs::rename(file("new.txt"), file("К.txt"));
    EXPECT_EQ(expansion.expand(cp("К")), cp("кол "));
    fs::remove(file("К.txt"));
    writeBytes(file("к.txt"), cp("ком\r\n"));
    EXPECT_EQ(expansion.expand(cp("К")), cp("ком "));
}

// No file size ends the program: a sparse file of a hundred gigabytes holds no text (it starts
// with a NUL), and an entry too long to hold counts as empty.
TEST_F(ExpansionTest, HugeLetterFilesGiveEmptyEntries) {
    writeBytes(file("К.txt"), "");
    fs::resize_file(file("К.txt"), std::uintmax_t{100} << 30);
    writeBytes(file("Л.txt"), std::string(LetterIndex::maxEntry + 1, 'x'));
    EXPECT_EQ(expansion.expand(cp("КЛ")), "  ");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ExpansionTest, FirstAndLastEntriesComeHalfAsOftenAsTheOthers) {
    writeBytes(file("A.txt"), "a\r\nb\r\nc\r\nd\r\ne\r\n");
    writeBytes(file("B.txt"), "x\r\ny\r\n");
    constexpr int draws = 20000;
    std::map<std::string, int> count;
    for (int draw = 0; draw < draws; ++draw) {
        expansion.doExpand("AB");
        const std::string phrase = phrases.back().toText();
        ++count[phrase.substr(0, 1)];
        ++count[phrase.substr(2, 1)];
    }
    for (const char* edge : {"a", "e"}) {
        EXPECT_NEAR(count[edge], draws / 8, draws / 40) << edge;
    }
    for (const char* middle : {"b", "c", "d"}) {
        EXPECT_NEAR(count[middle], draws / 4, draws / 40) << middle;
    }
    EXPECT_NEAR(count["x"], draws / 2, draws / 40);
    EXPECT_NEAR(count["y"], draws / 2, draws / 40);
}

} // namespace
