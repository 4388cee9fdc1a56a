#include "engine/Expansion.h"

#include "engine/DictionaryStore.h"
#include "engine/LetterIndex.h"
#include "engine/RandomSource.h"
#include "support/EngineTestSupport.h"
#include "support/TestGrammar.h"

#include <chrono>
#include <ctime>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sys/stat.h>
#include <thread>

#ifndef _WIN32
#include <fcntl.h>
#endif

using namespace std::string_literals;
using namespace verbilon;
using namespace verbilon::test;

namespace {

constexpr std::uint64_t seed = 20240229;

struct Message {
    std::string text;
    std::string caption;
};

// What a front end would show, recorded.
class RecordingMessages {
public:
    void showMessageBox(const std::string& text, const std::string& caption) {
        if (onShow) {
            onShow(text);
        }
        shown.push_back({text, caption});
    }
    std::vector<Message> shown;
    std::function<void(const std::string&)> onShow;
};

// The engine as a front end drives it: the options asked for at each phrase, each letter without
// a file told (its letter as the message), each phrase of a non-empty abbreviation recorded.
class DrivenExpansion {
public:
    DrivenExpansion(DictionaryStore& store, RandomSource& random, RecordingMessages& messages)
        : m_engine(store, random, test::grammar()), m_messages(messages) {}

    std::function<PhraseOptions()> options = [] { return PhraseOptions{}; };
    std::vector<std::string> phrases;

    void doExpand(const std::string& letters) {
        if (!letters.empty()) {
            phrases.push_back(expand(letters));
        }
    }
    Phrase expandWords(std::string_view letters) {
        return m_engine.expand(letters, options(), [this](char letter) {
            m_messages.showMessageBox(std::string(1, letter), {});
        });
    }
    std::string expand(std::string_view letters) { return expandWords(letters).text(); }
    Phrase replaceWord(const Phrase& phrase, std::size_t position) {
        return m_engine.replaceWord(phrase, position, options());
    }

private:
    Expansion m_engine;
    RecordingMessages& m_messages;
};

class ExpansionTest : public ::testing::Test {
protected:
    ExpansionTest() { fs::create_directory(folder); }

    fs::path file(std::string_view utf8Name) const { return folder / utf8Path(utf8Name); }

    // What the driver records for a letter without a file.
    static std::string missingText(std::string_view letter) { return std::string(letter); }

    TempFolder dir;
    fs::path folder = dir.path() / utf8Path("Словари");
    DictionaryStore store{folder};
    RandomSource random{seed};
    RecordingMessages messages;
    DrivenExpansion expansion{store, random, messages};
    std::vector<std::string>& phrases = expansion.phrases;
};

TEST_F(ExpansionTest, PicksOneEntryPerLetterEachFollowedByASpace) {
    writeBytes(file("к.txt"), cp("кот\r\n"));
    writeBytes(file("П.txt"), cp("пёс"));
    expansion.doExpand(cp("КП"));
    EXPECT_EQ(phrases, std::vector<std::string>{cp("кот пёс ")});
}

#ifndef _WIN32
// The superuser could read it anyway: the expansion runs in a child process as nobody.
TEST_F(ExpansionTest, ALetterFileThatCannotBeReadIsToldOnceAPhrase) {
    writeBytes(file("A.txt"), "apple\r\n");
    writeBytes(file("B.txt"), "barley\r\n");
    fs::permissions(file("A.txt"), fs::perms::none);
    for (const fs::path& entered : {dir.path(), folder}) {
        fs::permissions(entered, fs::perms::others_read | fs::perms::others_exec,
                        fs::perm_options::add);
    }
    for (const PhraseShape shape : {PhraseShape::Random, PhraseShape::Agree}) {
        const auto expandAsNobody = [&] {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
                std::_Exit(3);
            }
            expansion.options = [shape] { return PhraseOptions{shape, false}; };
            const Phrase phrase = expansion.expandWords("ABA");
            const bool told = phrase.unreadable.size() == 1 && phrase.unreadable[0].letter == 'A' &&
                              phrase.unreadable[0].error == std::errc::permission_denied;
            std::_Exit(!told ? 1 : phrase.text() != " barley  " ? 2 : 0);
        };
        EXPECT_EXIT(expandAsNobody(), ::testing::ExitedWithCode(0), "");
    }
}
#endif

TEST_F(ExpansionTest, MissingLettersAreToldInOrderEachFileCreatedAfterItsMessage) {
    writeBytes(file("к.txt"), cp("кот\r\n"));
    std::vector<std::set<std::string>> filesWhileShown;
    messages.onShow = [&](const std::string&) { filesWhileShown.push_back(namesIn(folder)); };
    expansion.doExpand(cp("ЖК Ж"));
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].text, missingText(cp("Ж")));
    EXPECT_EQ(messages.shown[1].text, missingText(" "));
    EXPECT_EQ(filesWhileShown, (std::vector<std::set<std::string>>{{"к.txt"}, {"к.txt", "Ж.txt"}}));
    // The second Ж finds the file made after the first one's message: a lone space.
    EXPECT_EQ(phrases, std::vector<std::string>{cp("кот  ")});
    EXPECT_EQ(namesIn(folder), (std::set<std::string>{"к.txt", " .txt", "Ж.txt"}));
    EXPECT_EQ(fs::file_size(file("Ж.txt")), 0u);

    expansion.doExpand(cp("ЖК Ж"));
    EXPECT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(phrases.back(), cp(" кот   "));
}

TEST_F(ExpansionTest, ALetterFileChangedWhileAMessageIsShownIsReadAfreshInThatPhrase) {
    // A letter twice in one phrase is looked at once, unless time passed in between.
    writeBytes(file("к.txt"), cp("кот\r\n"));
    expansion.doExpand(cp("КК"));
    phrases.clear();
    messages.onShow = [&](const std::string&) { writeBytes(file("к.txt"), cp("кошка\r\n")); };
    expansion.doExpand(cp("К/К"));
    writeBytes(file("к.txt"), cp("кот\r\n"));
    expansion.doExpand(cp("КЖК"));
    EXPECT_EQ(phrases, (std::vector<std::string>{cp("кот кошка "), cp("кот кошка ")}));
}

TEST_F(ExpansionTest, EveryLetterMissingGivesAnEmptyPhrase) {
    expansion.doExpand(cp("НИЯ"));
    EXPECT_EQ(messages.shown.size(), 3u);
    EXPECT_EQ(phrases, std::vector<std::string>{""});
}

TEST_F(ExpansionTest, AnEmptyAbbreviationDoesNothingAtAll) {
    fs::remove(folder);
    expansion.doExpand("");
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(phrases.empty());
    EXPECT_FALSE(fs::exists(folder));
}

// The seed's first draws are r = 0.2695, 0.4740, 0.8569, 0.5993, 0.4056, 0.2946, 0.8504, 0.9900;
// times 4 and rounded they pick the entries 1, 2, 3, 2, 2, 1, 3, 4.
TEST_F(ExpansionTest, PicksTheEntryAtTheRoundedIndex) {
    writeBytes(file("Q.txt"), "first\r\n\r\nto\0cut\r\nlf\nin\rlast"s);
    expansion.doExpand("QQQQQQQQ");
    EXPECT_EQ(phrases, std::vector<std::string>{" to lf\nin to to  lf\nin last "});
}

TEST_F(ExpansionTest, ALetterNoFileNameCanHoldIsToldEveryTimeAndMakesNothing) {
    expansion.doExpand("/");
    expansion.doExpand(cp("К/"));
    ASSERT_EQ(messages.shown.size(), 3u);
    EXPECT_EQ(messages.shown[0].text, missingText("/"));
    EXPECT_EQ(messages.shown[2].text, missingText("/"));
    EXPECT_EQ(phrases, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"К.txt"});
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"Словари"});
}

TEST_F(ExpansionTest, AMissingLetterIsListedWithHowMakingItsFileWent) {
    fs::create_directory(file("К.txt"));
    const Phrase phrase = expansion.expandWords(cp("КЖ/"));
    ASSERT_EQ(phrase.missing.size(), 3u);
    EXPECT_EQ(phrase.missing[0].letter, cp("К")[0]);
    EXPECT_EQ(phrase.missing[0].created.failure, StoreResult::Failure::IsAFolder);
    EXPECT_EQ(phrase.missing[0].created.path, file("К.txt"));
    EXPECT_EQ(phrase.missing[1].letter, cp("Ж")[0]);
    EXPECT_TRUE(phrase.missing[1].created.ok());
    EXPECT_EQ(phrase.missing[2].created.failure, StoreResult::Failure::NameRefused);
    EXPECT_EQ(phrase.missing[2].created.letter, '/');
    EXPECT_TRUE(fs::is_directory(file("К.txt")));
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

// Waits until the folder's times are older than a step of the clock that changes take theirs
// from: look-ups then keep the letter files they find open and look at the folder by its times.
void waitUntilSettled([[maybe_unused]] const fs::path& folder) {
#ifndef _WIN32 // look-ups there go by name every time
    const auto ns = [](const timespec& time) {
        return std::int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec;
    };
    struct stat status {};
    ASSERT_EQ(::stat(folder.c_str(), &status), 0);
    const std::int64_t latest = std::max(ns(status.st_mtim), ns(status.st_ctim));
    timespec step{};
    ASSERT_EQ(::clock_getres(CLOCK_REALTIME_COARSE, &step), 0);
    for (timespec now{}; ::clock_gettime(CLOCK_REALTIME_COARSE, &now) == 0 &&
                         ns(now) <= latest + ns(step) + 1'000'000;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
#endif
}

struct ChangeCase {
    const char* name;
    // Changes the dictionary folder (and `elsewhere`, a folder beside it) as anyone could.
    void (*change)(const fs::path& folder, const fs::path& elsewhere);
    const char* word; // UTF-8, the one the letter К has after the change
};

class AChangeByAnyone : public ExpansionTest, public ::testing::WithParamInterface<ChangeCase> {};

// Between two phrases of a folder left alone for a while, anyone changes it: the second phrase
// reflects the change, also when no name of the folder changed (a file written in place).
TEST_P(AChangeByAnyone, IsSeenByTheNextPhrase) {
    const fs::path elsewhere = dir.path() / "elsewhere";
    fs::create_directory(elsewhere);
    writeBytes(elsewhere / utf8Path("К.txt"), cp("кот\r\n"));
    writeBytes(file("К.txt"), cp("кот\r\n"));
    waitUntilSettled(folder);
    waitUntilSettled(elsewhere);
    EXPECT_EQ(expansion.expand(cp("К")), cp("кот "));
    EXPECT_EQ(expansion.expand(cp("К")), cp("кот "));
    GetParam().change(folder, elsewhere);
    EXPECT_EQ(expansion.expand(cp("К")), cp(GetParam().word) + " ");
    EXPECT_TRUE(messages.shown.empty());
}

void writeIn(const fs::path& folder, std::string_view name, std::string_view word) {
    writeBytes(folder / utf8Path(name), cp(word) + "\r\n");
}

const std::vector<ChangeCase> changeCases = {
    ChangeCase{"WrittenInPlace",
               [](const fs::path& f, const fs::path&) { writeIn(f, "К.txt", "кит"); }, "кит"},
    ChangeCase{"ReplacedByRename",
               [](const fs::path& f, const fs::path&) {
                   writeIn(f, "new.txt", "кол");
                   fs::rename(f / "new.txt", f / utf8Path("К.txt"));
               },
               "кол"},
    ChangeCase{"RenamedAwayAndAnotherRenamedIn",
               [](const fs::path& f, const fs::path&) {
                   fs::rename(f / utf8Path("К.txt"), f / "old.txt");
                   writeIn(f, "new.txt", "кол");
                   fs::rename(f / "new.txt", f / utf8Path("К.txt"));
               },
               "кол"},
    ChangeCase{"RemovedAndTheSmallFormMade",
               [](const fs::path& f, const fs::path&) {
                   fs::remove(f / utf8Path("К.txt"));
                   writeIn(f, "к.txt", "ком");
               },
               "ком"},
    ChangeCase{"FolderReplacedByAnother",
               [](const fs::path& f, const fs::path&) {
                   fs::rename(f, f.parent_path() / "old");
                   fs::create_directory(f);
                   writeIn(f, "К.txt", "кум");
               },
               "кум"},
#ifndef _WIN32 // making a symbolic link on Windows takes a privilege
    ChangeCase{"WrittenThroughAHardLinkInAnotherFolder",
               [](const fs::path& f, const fs::path& e) {
                   fs::create_hard_link(f / utf8Path("К.txt"), e / "link.txt");
                   writeIn(e, "link.txt", "кит");
               },
               "кит"},
    ChangeCase{"RewrittenWithItsTimesPutBack",
               [](const fs::path& f, const fs::path&) {
                   struct stat before {};
                   ASSERT_EQ(::stat((f / utf8Path("К.txt")).c_str(), &before), 0);
                   writeIn(f, "К.txt", "кит");
                   const timespec times[2] = {before.st_atim, before.st_mtim};
                   ASSERT_EQ(::utimensat(AT_FDCWD, (f / utf8Path("К.txt")).c_str(), times, 0), 0);
               },
               "кит"},
#endif
};

INSTANTIATE_TEST_SUITE_P(Cases, AChangeByAnyone, ::testing::ValuesIn(changeCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

#ifndef _WIN32 // making a symbolic link on Windows takes a privilege
// Whoever may write into the folder could point a link anywhere: a letter file that is a link is
// never read, not even after the folder has been left alone long enough for its names to be kept,
// nor when a file under the name is swapped for a link.
TEST_F(ExpansionTest, ALinkedLetterFileIsNeverRead) {
    const fs::path secret = dir.path() / "secret.txt";
    writeBytes(secret, "secret\r\n");
    fs::create_symlink(secret, file("V.txt"));
    writeBytes(file("W.txt"), "word\r\n");
    EXPECT_EQ(expansion.expand("VW"), "word ");
    waitUntilSettled(folder);
    EXPECT_EQ(expansion.expand("VW"), "word ");
    fs::remove(file("W.txt"));
    fs::create_symlink(secret, file("W.txt"));
    EXPECT_EQ(expansion.expand("VW"), "");
    waitUntilSettled(folder);
    EXPECT_EQ(expansion.expand("VW"), "");
    // Each V, and each W once it is a link, is told as a dictionary missing.
    ASSERT_EQ(messages.shown.size(), 6u);
    EXPECT_EQ(messages.shown[5].text, missingText("W"));
    EXPECT_EQ(readBytes(secret), "secret\r\n");
    EXPECT_TRUE(fs::is_symlink(file("V.txt")));
}
#endif

// A change seen at the start of a phrase that does not use the changed letter still counts for
// the phrases after it. (A file's entries are held from its second use on.)
TEST_F(ExpansionTest, AChangeOfALetterNotInThePhraseIsSeenByALaterPhrase) {
    writeIn(folder, "К.txt", "кот");
    writeIn(folder, "Л.txt", "лис");
    waitUntilSettled(folder);
    EXPECT_EQ(expansion.expand(cp("КЛ")), cp("кот лис "));
    EXPECT_EQ(expansion.expand(cp("КЛ")), cp("кот лис "));
    writeIn(folder, "Л.txt", "лев");
    EXPECT_EQ(expansion.expand(cp("К")), cp("кот "));
    EXPECT_EQ(expansion.expand(cp("Л")), cp("лев "));
}

// No file size ends the program: a sparse file of a hundred gigabytes holds no text (it starts
// with a NUL), and an entry too long to hold counts as empty.
TEST_F(ExpansionTest, HugeLetterFilesGiveEmptyEntries) {
#ifdef _WIN32
    GTEST_SKIP() << "a 100 GB file is sparse only on POSIX; on Windows it would take the disk";
#endif
    writeBytes(file("К.txt"), "");
    fs::resize_file(file("К.txt"), std::uintmax_t{100} << 30);
    writeBytes(file("Л.txt"), std::string(LetterIndex::MaxEntry + 1, 'x'));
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
        const std::string phrase = phrases.back();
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

namespace {

// Expansion with the phrase options; the dictionary holds adjectives and nouns of each gender.
class AgreeingExpansionTest : public ExpansionTest {
protected:
    AgreeingExpansionTest() {
        expansion.options = [this] {
            return PhraseOptions{agree != 0 ? PhraseShape::Agree : PhraseShape::Random,
                                 noRepeat != 0};
        };
        writeBytes(file("Н.txt"), cp("научный\r\nнос\r\nновый\r\n"));
        writeBytes(file("И.txt"), cp("изящный\r\nинститут\r\nидея\r\nизделие\r\n"));
        writeBytes(file("С.txt"), cp("сани\r\n"));
        writeBytes(file("Б.txt"), cp("большой\r\nбелый\r\n"));
    }

    static std::vector<std::string> words(const std::string& phrase) {
        std::vector<std::string> result;
        for (std::size_t from = 0, space = 0; (space = phrase.find(' ', from)) != std::string::npos;
             from = space + 1) {
            result.push_back(phrase.substr(from, space - from));
        }
        return result;
    }

    int agree = 1;
    int noRepeat = 0;
};

TEST_F(AgreeingExpansionTest, AdjectivesTakeTheGenderAndNumberOfTheClosingNoun) {
    const std::set<std::string> expected = {
        cp("научный изящный институт "), cp("новый изящный институт "),
        cp("научная изящная идея "),     cp("новая изящная идея "),
        cp("научное изящное изделие "),  cp("новое изящное изделие ")};
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string phrase = expansion.expand(cp("НИИ"));
        ASSERT_TRUE(expected.count(phrase)) << text::toUtf8(phrase);
        seen.insert(phrase);
    }
    EXPECT_EQ(seen, expected);
    // A plural-only noun; a stressed -ой; a letter without an adjective takes any word.
    for (int i = 0; i < 50; ++i) {
        const std::string phrase = expansion.expand(cp("БС"));
        EXPECT_TRUE(phrase == cp("большие сани ") || phrase == cp("белые сани "))
            << text::toUtf8(phrase);
        EXPECT_EQ(expansion.expand(cp("СН")), cp("сани нос "));
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(AgreeingExpansionTest, ALetterWithoutAFileIsToldOnceAndCreatedAfterItsMessage) {
    std::vector<bool> existedWhileShown;
    messages.onShow = [&](const std::string&) {
        existedWhileShown.push_back(fs::exists(file("Ж.txt")));
    };
    const std::string phrase = expansion.expand(cp("НЖИ"));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, missingText(cp("Ж")));
    EXPECT_EQ(existedWhileShown, std::vector<bool>{false});
    EXPECT_TRUE(fs::exists(file("Ж.txt")));
    const std::vector<std::string> words = {cp("научн"), cp("нов")};
    EXPECT_TRUE(phrase.rfind(words[0], 0) == 0 || phrase.rfind(words[1], 0) == 0);
    // Now the file is there, empty: a lone space, as without agreement.
    EXPECT_EQ(expansion.expand(cp("Ж")), " ");
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(AgreeingExpansionTest, EachWordOfTheNeededClassIsPickedEquallyOften) {
    writeBytes(file("A.txt"), "red\r\ngreen\r\nblue\r\nfox\r\n");
    writeBytes(file("B.txt"), "cat\r\ndog\r\nbig\r\n");
    constexpr int draws = 9000;
    std::map<std::string, int> count;
    for (int draw = 0; draw < draws; ++draw) {
        const std::string phrase = expansion.expand("AB");
        const auto space = phrase.find(' ');
        ++count[phrase.substr(0, space)];
        ++count[phrase.substr(space + 1, phrase.size() - space - 2)];
    }
    for (const char* adjective : {"red", "green", "blue"}) {
        EXPECT_NEAR(count[adjective], draws / 3, draws / 30) << adjective;
    }
    for (const char* noun : {"cat", "dog"}) {
        EXPECT_NEAR(count[noun], draws / 2, draws / 30) << noun;
    }
    EXPECT_EQ(count["fox"] + count["big"], 0);
}

// Switched off, the options leave the draws exactly as they were.
TEST_F(AgreeingExpansionTest, SwitchedOffTheDrawsAreThoseOfThePlainExpansion) {
    agree = 0;
    RandomSource plainRandom{seed};
    DrivenExpansion plain{store, plainRandom, messages};
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(expansion.expand(cp("НИИБС")), plain.expand(cp("НИИБС")));
    }
}

TEST_F(AgreeingExpansionTest, AChangedFileIsClassifiedAfresh) {
    EXPECT_EQ(expansion.expand(cp("Н")), cp("нос "));
    writeBytes(file("Б.txt"), cp("бедный\r\n"));
    EXPECT_EQ(expansion.expand(cp("БС")), cp("бедные сани "));
    writeBytes(file("С.txt"), cp("стол\r\n"));
    EXPECT_EQ(expansion.expand(cp("БС")), cp("бедный стол "));
}

// Without repeats, a letter that occurs twice gives two words while it has two.
TEST_F(AgreeingExpansionTest, WithoutRepeatsNoWordComesTwiceWhileItsLetterHasAnother) {
    noRepeat = 1;
    writeBytes(file("К.txt"), cp("кот\r\nКот\r\nкит\r\n"));
    for (const int agreeing : {0, 1}) {
        agree = agreeing;
        for (int i = 0; i < 100; ++i) {
            const std::string phrase = expansion.expand(cp("ККК"));
            EXPECT_EQ(phrase.size(), 12u);
            EXPECT_NE(phrase.find(cp("кит")), std::string::npos) << text::toUtf8(phrase);
            // Both adjectives of Б, then one of them again: the letter has only two.
            const std::vector<std::string> three = words(expansion.expand(cp("БББН")));
            ASSERT_EQ(three.size(), 4u);
            EXPECT_NE(three[0], three[1]);
            // С has one word only: it comes twice.
            EXPECT_EQ(expansion.expand(cp("СС")), cp("сани сани "));
        }
    }
    // И has one adjective: agreeing, it comes twice rather than a noun in an adjective's place.
    agree = 1;
    EXPECT_EQ(expansion.expand(cp("ИИН")), cp("изящный изящный нос "));
}

TEST_F(AgreeingExpansionTest, AnotherWordKeepsTheOthersAndAgreesAnew) {
    Phrase phrase = expansion.expandWords(cp("БИ"));
    for (int i = 0; i < 30; ++i) {
        const Phrase replaced = expansion.replaceWord(phrase, 1);
        EXPECT_NE(replaced.picked[1], phrase.picked[1]);
        EXPECT_EQ(replaced.picked[0], phrase.picked[0]);
        const std::string noun = *replaced.words[1];
        const std::string adjective = *replaced.words[0];
        const std::string ending = adjective.substr(adjective.size() - 2);
        EXPECT_EQ(ending, noun == cp("идея")      ? cp("ая")
                          : noun == cp("изделие") ? cp("ое")
                                                  : cp("ой"))
            << text::toUtf8(replaced.text());
        phrase = replaced;
    }
    // Б has two adjectives: another one is the other one, in the noun's gender.
    const Phrase other = expansion.replaceWord(phrase, 0);
    EXPECT_NE(other.picked[0], phrase.picked[0]);
    EXPECT_EQ(other.words[1], phrase.words[1]);
    // A phrase made without agreement agrees once agreement is asked for.
    agree = 0;
    const Phrase plain = expansion.expandWords(cp("БИИ"));
    agree = 1;
    const Phrase agreed = expansion.replaceWord(plain, 2);
    EXPECT_EQ(agreed.shape, PhraseShape::Agree)
        << text::toUtf8(plain.text()) << "/" << text::toUtf8(agreed.text());
    EXPECT_NE(agreed.words[2], plain.words[2]);
    EXPECT_EQ(agreed.picked[0], plain.picked[0]);
    // The kept adjective of Б takes the new noun's gender.
    const std::string ending = agreed.words[0]->substr(agreed.words[0]->size() - 2);
    EXPECT_EQ(ending, agreed.words[2] == cp("идея")      ? cp("ая")
                      : agreed.words[2] == cp("изделие") ? cp("ое")
                                                         : cp("ой"))
        << text::toUtf8(agreed.text());
    // И has one adjective only: asked for another, the phrase stays as it is.
    const Phrase only = expansion.expandWords(cp("ИИ"));
    EXPECT_EQ(expansion.replaceWord(only, 0).text(), only.text());
}

// The same dictionary, phrases shaped as names of institutions.
class InstitutionExpansionTest : public AgreeingExpansionTest {
protected:
    InstitutionExpansionTest() {
        expansion.options = [] { return PhraseOptions{PhraseShape::Institution, false}; };
    }

    // Every phrase of НИИ: an adjective and a noun, then a noun in the genitive; or a noun, then
    // an adjective and a noun in the genitive. Each noun of И in either number.
    static std::set<std::string> everyPhraseOfNII() {
        const std::vector<std::vector<std::string>> nouns = {
            {"институт", "института", "институтов", "ый", "ого"},
            {"идея", "идеи", "идей", "ая", "ой"},
            {"изделие", "изделия", "изделий", "ое", "ого"}};
        std::set<std::string> phrases;
        for (const auto& head : nouns) {
            for (const auto& tail : nouns) {
                for (const std::string& genitive : {tail[1], tail[2]}) {
                    for (const char* stem : {"научн", "нов"}) {
                        phrases.insert(cp(stem + head[3] + " " + head[0] + " " + genitive + " "));
                    }
                }
            }
            phrases.insert(cp("нос изящн" + head[4] + " " + head[1] + " "));
            phrases.insert(cp("нос изящных " + head[2] + " "));
        }
        return phrases;
    }
};

TEST_F(InstitutionExpansionTest, AHeadGroupThenAGroupInTheGenitive) {
    const std::set<std::string> expected = everyPhraseOfNII();
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const std::string phrase = expansion.expand(cp("НИИ"));
        ASSERT_TRUE(expected.count(phrase)) << text::toUtf8(phrase);
        seen.insert(phrase);
    }
    EXPECT_EQ(seen, expected);
    // Two letters: a noun and a noun in the genitive.
    for (int i = 0; i < 50; ++i) {
        const std::vector<std::string> two = words(expansion.expand(cp("НИ")));
        ASSERT_EQ(two.size(), 2u);
        EXPECT_EQ(two[0], cp("нос"));
        EXPECT_TRUE(two[1] == cp("института") || two[1] == cp("институтов") ||
                    two[1] == cp("идеи") || two[1] == cp("идей") || two[1] == cp("изделия") ||
                    two[1] == cp("изделий"))
            << text::toUtf8(two[1]);
    }
}

TEST_F(InstitutionExpansionTest, AnotherWordKeepsTheShapeAndItsGroupAgreesAnew) {
    const std::set<std::string> expected = everyPhraseOfNII();
    Phrase phrase = expansion.expandWords(cp("НИИ"));
    for (int i = 0; i < 60; ++i) {
        const std::size_t position = static_cast<std::size_t>(i % 3);
        const Phrase replaced = expansion.replaceWord(phrase, position);
        EXPECT_EQ(replaced.shape, PhraseShape::Institution);
        EXPECT_EQ(replaced.layout.headAdjectives, phrase.layout.headAdjectives);
        EXPECT_TRUE(expected.count(replaced.text())) << text::toUtf8(replaced.text());
        for (std::size_t other = 0; other < 3; ++other) {
            if (other != position) {
                EXPECT_EQ(replaced.picked[other], phrase.picked[other]);
            }
        }
        phrase = replaced;
    }
    // A phrase of random words takes the shape when another word is asked for in it.
    const Phrase plain = [&] {
        expansion.options = [] { return PhraseOptions{}; };
        return expansion.expandWords(cp("НИИ"));
    }();
    expansion.options = [] { return PhraseOptions{PhraseShape::Institution, false}; };
    const Phrase shaped = expansion.replaceWord(plain, 2);
    EXPECT_EQ(shaped.shape, PhraseShape::Institution);
}

} // namespace
