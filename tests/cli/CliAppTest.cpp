#include "cli/CliApp.h"

#include "engine/FilingUndo.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"
#include "support/TestGrammar.h"
#include "support/TestText.h"
#include "text/Cp1251.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <random>
#include <sstream>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace verbilon {
namespace {

namespace fs = std::filesystem;

using test::cp;

std::string missingMessage(std::string_view letter) {
    return "verbilon-cli: there was no dictionary for the letter \"" + std::string(letter) +
           "\"; an empty one was made, words can be added to it\n";
}

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// A program folder of its own: the dictionary folder "Словари" and, when a test writes it, the
// settings file beside it.
class CliAppTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directory(dictionary()); }

    fs::path dictionary() const { return m_programDir / test::utf8Path("Словари"); }

    Outcome run(const std::vector<std::string>& args, bool errIsTerminal = false) const {
        std::ostringstream out;
        std::ostringstream err;
        DataFolders folders = DataFolders::portable(m_programDir);
        folders.setMorphology(test::morphologyFolder());
        const int status = CliApp(folders, errIsTerminal).run(args, out, err);
        return {status, out.str(), err.str()};
    }

    void writeSettings(std::string_view utf8Lines) const {
        test::writeBytes(m_programDir / test::utf8Path("Параметры.ini"), cp(utf8Lines));
    }

    // The letter's file as the store finds it: capital form first, then small.
    std::string letterFile(std::string_view capital, std::string_view small) const {
        const fs::path upper = dictionary() / test::utf8Path(std::string(capital) + ".txt");
        return test::readBytes(
            fs::exists(upper) ? upper : dictionary() / test::utf8Path(std::string(small) + ".txt"));
    }

    test::TempFolder m_folder;
    const fs::path m_programDir = m_folder.path();
};

// What a folder holds, but the record of the last filing.
std::vector<fs::path> entriesOf(const fs::path& folder) {
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename() != FilingUndo::RecordName) {
            names.push_back(entry.path().filename());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string outStart; // for status 0
};

void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.name;
}

class CliUsageTest : public CliAppTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(CliUsageTest, AnswersWithStatusAndTouchesNothing) {
    const UsageCase& c = GetParam();
    const Outcome result = run(c.args);
    EXPECT_EQ(result.status, c.status);
    if (c.status == 2) {
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("\n\nUsage:\n  verbilon-cli [--dict DIR]"), std::string::npos)
            << result.err;
    } else {
        EXPECT_EQ(result.out.substr(0, c.outStart.size()), c.outStart);
        EXPECT_EQ(result.err, "");
    }
    EXPECT_TRUE(fs::is_empty(dictionary()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliUsageTest,
    ::testing::Values(
        UsageCase{"NoArguments", {}, 2, ""}, UsageCase{"UnknownCommand", {"explode", "А"}, 2, ""},
        UsageCase{"ExpandWithoutAbbreviation", {"expand"}, 2, ""},
        UsageCase{"AddWithoutWord", {"--lower", "add"}, 2, ""},
        UsageCase{"HarvestWithoutFile", {"harvest"}, 2, ""},
        UsageCase{"OptionWithoutValue", {"expand", "А", "--dict"}, 2, ""},
        UsageCase{"EmptyDictionaryName", {"--dict=", "expand", "А"}, 2, ""},
        UsageCase{"NegativeSeed", {"--seed", "-1", "expand", "А"}, 2, ""},
        UsageCase{"SeedTooLarge", {"--seed=18446744073709551616", "expand", "А"}, 2, ""},
        UsageCase{"SeedOnAdd", {"--seed", "1", "add", "кот"}, 2, ""},
        UsageCase{"LowerOnExpand", {"--lower", "expand", "А"}, 2, ""},
        UsageCase{"CountZero", {"--count", "0", "expand", "А"}, 2, ""},
        UsageCase{"CountNotANumber", {"--count=2x", "expand", "А"}, 2, ""},
        UsageCase{"AgreeOnAdd", {"--agree", "add", "кот"}, 2, ""},
        UsageCase{"NoRepeatOnHarvest", {"harvest", "--no-repeat", "f.txt"}, 2, ""},
        UsageCase{"BaseFormOnAdd", {"--base-form", "add", "кот"}, 2, ""},
        UsageCase{"ContentOnlyOnExpand", {"--no-content-only", "expand", "А"}, 2, ""},
        UsageCase{"ValueOnAgree", {"--agree=1", "expand", "А"}, 2, ""},
        UsageCase{"UnknownOption", {"--quiet", "expand", "А"}, 2, ""},
        UsageCase{"ValueOnFlag", {"--lower=1", "add", "кот"}, 2, ""},
        UsageCase{"DashWordNeedsSeparator", {"add", "-кот"}, 2, ""},
        UsageCase{
            "CharsOutsideWindows1251", {"--chars", "аб\xF0\x9F\x98\x80", "add", "кот"}, 2, ""},
        UsageCase{"UndoWithOperand", {"undo", "К"}, 2, ""},
        UsageCase{"LowerOnUndo", {"--lower", "undo"}, 2, ""},
        UsageCase{"AnyFileOnAdd", {"--any-file", "add", "кот"}, 2, ""},
        UsageCase{"Help", {"--help"}, 0, "Usage:\n"},
        UsageCase{"HelpAfterCommand", {"expand", "А", "--help"}, 0, "Usage:\n"},
        UsageCase{"Version", {"--version"}, 0, "verbilon-cli 1.1\n"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(CliAppTest, ExpandCapitalisesAndASeedRepeatsThePhrases) {
    test::writeBytes(dictionary() / test::utf8Path("А.txt"), cp("арбуз\r\nаист\r\nакула\r\n"));
    test::writeBytes(dictionary() / test::utf8Path("Б.txt"), cp("бобр\r\n"));

    const std::vector<std::string> args = {"--seed", "42", "expand", "аб", "", "Б"};
    const Outcome first = run(args);
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.err, "");
    // One line per non-empty abbreviation, each word followed by a space.
    const std::string firstLine = first.out.substr(0, first.out.find('\n') + 1);
    EXPECT_TRUE(firstLine == "арбуз бобр \n" || firstLine == "аист бобр \n" ||
                firstLine == "акула бобр \n")
        << first.out;
    EXPECT_EQ(first.out, firstLine + "бобр \n");

    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(run(args).out, first.out);
    }
}

// The shape and repeats follow the settings file unless an option says otherwise; --count gives
// that many phrases per abbreviation.
TEST_F(CliAppTest, PhraseOptionsFollowTheSettingsUnlessOverridden) {
    test::writeBytes(dictionary() / test::utf8Path("Б.txt"), cp("большой\r\nбелый\r\n"));
    test::writeBytes(dictionary() / test::utf8Path("И.txt"), cp("идея\r\n"));
    const auto lines = [](const std::string& out) {
        std::vector<std::string> result;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) {
            result.push_back(line);
        }
        return result;
    };
    const auto all = [&](const std::vector<std::string>& args, auto check) {
        const Outcome result = run(args);
        EXPECT_EQ(result.status, 0);
        const std::vector<std::string> phrases = lines(result.out);
        EXPECT_EQ(phrases.size(), 40u);
        for (const std::string& phrase : phrases) {
            EXPECT_TRUE(check(phrase)) << phrase;
        }
    };
    const auto agreeing = [](const std::string& p) {
        return p == "большая идея " || p == "белая идея ";
    };
    const auto plain = [](const std::string& p) {
        return p == "большой идея " || p == "белый идея ";
    };
    all({"--count", "20", "expand", "би", "БИ"}, plain);
    all({"--agree", "--count=20", "expand", "би", "БИ"}, agreeing);
    writeSettings("[Настройки]\r\nсогласовывать слова=1\r\nбез повторов=1\r\n");
    all({"--count", "40", "expand", "би"}, agreeing);
    all({"--count", "40", "--no-agree", "expand", "би"}, plain);
    all({"--count", "40", "expand", "бби"}, [](const std::string& p) {
        return p == "большая белая идея " || p == "белая большая идея ";
    });
    const Outcome repeats = run({"--repeat", "--seed", "3", "--count", "40", "expand", "бби"});
    EXPECT_NE(repeats.out.find("белая белая идея"), std::string::npos) << repeats.out;
    // The shape by its name; the settings file's shape over its agreement key.
    const auto institution = [](const std::string& p) {
        return p == "большой идеи " || p == "большой идей " || p == "белый идеи " ||
               p == "белый идей ";
    };
    all({"--count", "40", "--shape", "institution", "expand", "би"}, institution);
    all({"--count", "40", "--shape=random", "expand", "би"}, plain);
    all({"--count", "40", "--shape", "agree", "expand", "би"}, agreeing);
    writeSettings("[Настройки]\r\nсогласовывать слова=1\r\nформа фразы=2\r\n");
    all({"--count", "40", "expand", "би"}, institution);
    const Outcome unknown = run({"--shape", "name", "expand", "би"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_TRUE(unknown.err.starts_with(
        "verbilon-cli: --shape needs random, agree or institution, not \"name\"\n"))
        << unknown.err;
    EXPECT_EQ(unknown.out, "");
}

TEST_F(CliAppTest, MissingLetterIsReportedAndCreatedEmpty) {
    test::writeBytes(dictionary() / test::utf8Path("А.txt"), cp("арбуз\r\n"));

    const Outcome first = run({"expand", "ая"});
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.err, missingMessage("Я"));
    EXPECT_EQ(first.out, "арбуз \n");
    ASSERT_TRUE(fs::is_regular_file(dictionary() / test::utf8Path("Я.txt")));
    EXPECT_EQ(fs::file_size(dictionary() / test::utf8Path("Я.txt")), 0u);

    // Now the file exists and is empty: no message, a lone space for the letter.
    const Outcome second = run({"expand", "АЯ"});
    EXPECT_EQ(second.err, "");
    EXPECT_EQ(second.out, "арбуз  \n");
}

// A name of the letter held by a folder: no file can be made, and the program says so.
TEST_F(CliAppTest, ALetterFileThatCannotBeMadeIsReportedAsSuch) {
    fs::create_directory(dictionary() / test::utf8Path("К.txt"));
    test::writeBytes(dictionary() / test::utf8Path("О.txt"), cp("окно\r\n"));
    const Outcome expand = run({"expand", "КО"});
    EXPECT_EQ(expand.status, 1);
    EXPECT_EQ(expand.out, "окно \n");
    EXPECT_EQ(expand.err, "verbilon-cli: there is no dictionary for the letter \"К\", and none "
                          "can be made: \"К.txt\" is a folder, not a file\n");
    const Outcome add = run({"add", "Кот", "Око"});
    EXPECT_EQ(add.status, 1);
    EXPECT_EQ(add.err, "verbilon-cli: \"Кот\" was not stored: \"К.txt\" is a folder, not a file\n");
    EXPECT_EQ(letterFile("О", "о"), cp("окно\r\nОко\r\n"));
}

// Characters Windows refuses in a name are refused here too: no "*.txt" is made that the
// dictionary could never carry to Windows.
TEST_F(CliAppTest, LettersWindowsRefusesMakeNoFile) {
    const Outcome expand = run({"expand", "*?\x01"});
    EXPECT_EQ(expand.status, 1);
    EXPECT_EQ(expand.out, "\n");
    EXPECT_EQ(
        expand.err,
        "verbilon-cli: there is no dictionary for the letter \"*\", and none can be made: the "
        "character \"*\" cannot stand in a file name\n"
        "verbilon-cli: there is no dictionary for the letter \"?\", and none can be made: the "
        "character \"?\" cannot stand in a file name\n"
        "verbilon-cli: there is no dictionary for the letter \"\x01\", and none can be made: "
        "the character with code 1 cannot stand in a file name\n");
    EXPECT_TRUE(fs::is_empty(dictionary()));
}

TEST_F(CliAppTest, AddFollowsTheStoredLowerCaseSettingUnlessOverridden) {
    writeSettings("[Настройки]\r\nприводить к нижнему регистру=1\r\n");

    EXPECT_EQ(run({"add", "Кот", "ЁЖ"}).status, 0);
    EXPECT_EQ(run({"--no-lower", "add", "Кит"}).status, 0);
    EXPECT_EQ(run({"add", "--", "-Кол"}).status, 0);

    EXPECT_EQ(letterFile("К", "к"), cp("кот\r\nКит\r\n"));
    EXPECT_EQ(letterFile("Ё", "ё"), cp("ёж\r\n"));
    EXPECT_EQ(test::readBytes(dictionary() / "-.txt"), cp("-кол\r\n"));
}

TEST_F(CliAppTest, HarvestWithBuiltInDefaultsKeepsCaseAndSplitsAtHyphens) {
    test::writeBytes(m_programDir / "text.txt", "Кот, кит и Кот!\r\nсеверо-запад ёж\r\n");

    const Outcome result = run({"harvest", (m_programDir / "text.txt").string()});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, "7 words from 2 lines\n");
    EXPECT_EQ(letterFile("К", "к"), cp("Кот\r\nкит\r\nКот\r\n"));
    EXPECT_EQ(letterFile("И", "и"), cp("и\r\n"));
    EXPECT_EQ(letterFile("С", "с"), cp("северо\r\n"));
    EXPECT_EQ(letterFile("З", "з"), cp("запад\r\n"));
    EXPECT_EQ(letterFile("Ё", "ё"), cp("ёж\r\n"));
}

TEST_F(CliAppTest, HarvestReadsWordCharactersAndLowerCaseFromSettings) {
    writeSettings("[Настройки]\r\nсимволы=кКиотсеврзапд-\r\nприводить к нижнему регистру=1\r\n");
    test::writeBytes(m_programDir / "text.txt", "Кот, кит и Кот!\r\nсеверо-запад ёж\r\n");

    const Outcome result = run({"harvest", (m_programDir / "text.txt").string()});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "5 words from 2 lines\n");
    EXPECT_EQ(letterFile("К", "к"), cp("кот\r\nкит\r\nкот\r\n"));
    EXPECT_EQ(letterFile("С", "с"), cp("северо-запад\r\n"));
    EXPECT_FALSE(fs::exists(dictionary() / test::utf8Path("Ё.txt")) ||
                 fs::exists(dictionary() / test::utf8Path("ё.txt")));

    // Options win over the settings file.
    EXPECT_EQ(
        run({"--chars=ёж", "--no-lower", "harvest", (m_programDir / "text.txt").string()}).out,
        "1 words from 2 lines\n");
    EXPECT_EQ(letterFile("Ё", "ё"), cp("ёж\r\n"));
}

// A clean harvest as the settings file or the options ask, the options winning; the summary
// tells the words left out whenever one of them is on.
struct CleanHarvestCase {
    const char* name;
    const char* settings; // UTF-8 lines of the settings file
    std::vector<std::string> options;
    const char* summary;
    std::map<std::string, std::string> dictionary; // UTF-8
    friend void PrintTo(const CleanHarvestCase& c, std::ostream* out) { *out << c.name; }
};

class CliCleanHarvestTest : public CliAppTest,
                            public ::testing::WithParamInterface<CleanHarvestCase> {};

TEST_P(CliCleanHarvestTest, FilesWhatTheSettingsAndOptionsAsk) {
    const CleanHarvestCase& c = GetParam();
    writeSettings(c.settings);
    test::writeBytes(m_programDir / "text.txt", cp("Мы видели кошек в Москве.\r\n"));
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"harvest", (m_programDir / "text.txt").string()});
    const Outcome result = run(args);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, c.summary);
    std::map<std::string, std::string> files;
    for (const fs::path& name : entriesOf(dictionary())) {
        files[test::utf8Of(name)] = text::toUtf8(test::readBytes(dictionary() / name));
    }
    EXPECT_EQ(files, c.dictionary);
}

constexpr const char* BothOn = "[Настройки]\r\nсловарная форма=1\r\nтолько знаменательные=1\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, CliCleanHarvestTest,
    ::testing::Values(
        CleanHarvestCase{"FromTheSettingsFile",
                         BothOn,
                         {},
                         "5 words from 1 lines, 3 left out\n",
                         {{"в.txt", "видеть\r\n"}, {"к.txt", "кошка\r\n"}}},
        CleanHarvestCase{
            "OptionsOverTheFile",
            BothOn,
            {"--no-base-form", "--no-content-only"},
            "5 words from 1 lines\n",
            {{"М.txt", "Мы\r\nМоскве\r\n"}, {"в.txt", "видели\r\nв\r\n"}, {"к.txt", "кошек\r\n"}}},
        CleanHarvestCase{
            "BaseFormAlone",
            "",
            {"--base-form"},
            "5 words from 1 lines, 0 left out\n",
            {{"М.txt", "Мы\r\nМосква\r\n"}, {"в.txt", "видеть\r\nв\r\n"}, {"к.txt", "кошка\r\n"}}},
        CleanHarvestCase{"ContentOnlyAlone",
                         "[Настройки]\r\nтолько знаменательные=0\r\n",
                         {"--content-only"},
                         "5 words from 1 lines, 3 left out\n",
                         {{"в.txt", "видели\r\n"}, {"к.txt", "кошек\r\n"}}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The command line reads the window's settings by the same rules (names in any case, values
// trimmed and unquoted, numbers by their leading digits) and never writes the file.
TEST_F(CliAppTest, TheSettingsFileIsReadLikeTheWindowsAndNeverWritten) {
    const std::string settings =
        cp("; заметка\n[НАСТРОЙКИ]\nСимволы = 'кКиот' \nприводить к нижнему регистру= 2\n"
           "согласовывать слова= -1x \n[Форма]\nLeft=1");
    test::writeBytes(m_programDir / test::utf8Path("Параметры.ini"), settings);
    test::writeBytes(dictionary() / test::utf8Path("Б.txt"), cp("большой\r\n"));
    test::writeBytes(dictionary() / test::utf8Path("И.txt"), cp("идея\r\n"));
    test::writeBytes(m_programDir / "text.txt", cp("Кот, кит-Ёж\r\n"));

    EXPECT_EQ(run({"add", "Кот"}).status, 0);
    EXPECT_EQ(run({"harvest", (m_programDir / "text.txt").string()}).out, "2 words from 1 lines\n");
    EXPECT_EQ(letterFile("К", "к"), cp("кот\r\nкот\r\nкит\r\n"));
    EXPECT_EQ(run({"expand", "би"}).out, "большая идея \n");
    EXPECT_EQ(test::readBytes(m_programDir / test::utf8Path("Параметры.ini")), settings);
}

TEST_F(CliAppTest, ProgressBarOnlyOnATerminal) {
    test::writeBytes(m_programDir / "text.txt", "один\r\nдва\r\nтри\r\n");
    const std::string file = (m_programDir / "text.txt").string();

    EXPECT_EQ(run({"harvest", file}).err, "");
    const Outcome shown = run({"harvest", file}, true);
    EXPECT_EQ(shown.status, 0);
    EXPECT_NE(shown.err.find("100%  " + file), std::string::npos) << shown.err;
    EXPECT_EQ(shown.err.substr(shown.err.size() - 4), "\r\033[K")
        << "the bar is cleared at the end";
    EXPECT_EQ(shown.out, "3 words from 3 lines\n");
}

TEST_F(CliAppTest, FailuresGiveStatusOneAndTheRestIsStillDone) {
    test::writeBytes(m_programDir / "good.txt", "Слон ест\r\n");
    fs::create_directory(m_programDir / "folder.txt");

    const Outcome harvest =
        run({"harvest", (m_programDir / "missing.txt").string(),
             (m_programDir / "folder.txt").string(), (m_programDir / "good.txt").string()});
    EXPECT_EQ(harvest.status, 1);
    EXPECT_NE(harvest.err.find("missing.txt\": no such file"), std::string::npos) << harvest.err;
    EXPECT_NE(harvest.err.find("folder.txt\": it is a folder"), std::string::npos) << harvest.err;
    EXPECT_EQ(harvest.out, "2 words from 1 lines\n");
    EXPECT_EQ(letterFile("С", "с"), cp("Слон\r\n"));

    // A slash cannot stand in a file name: the word is refused, nothing is written outside the
    // dictionary folder, and the next word is still filed.
    const Outcome add = run({"add", "/etc", "../кот", "ель"});
    EXPECT_EQ(add.status, 1);
    EXPECT_NE(add.err.find("\"/etc\" was not stored: "), std::string::npos) << add.err;
    EXPECT_EQ(test::readBytes(dictionary() / "..txt"), cp("../кот\r\n"));
    EXPECT_EQ(letterFile("Е", "е"), cp("ест\r\nель\r\n"));
    std::vector<fs::path> programFolder;
    for (const auto& entry : fs::directory_iterator(m_programDir)) {
        programFolder.push_back(entry.path().filename());
    }
    std::sort(programFolder.begin(), programFolder.end());
    EXPECT_EQ(programFolder,
              (std::vector<fs::path>{"folder.txt", "good.txt", test::utf8Path("Словари")}));
}

// The help names the places of the system it runs on, and no other's.
TEST_F(CliAppTest, HelpNamesThisSystemsPlaces) {
    const std::string help = run({"--help"}).out;
#ifdef _WIN32
    EXPECT_NE(help.find("%APPDATA%\\Вербилон\\Словари"), std::string::npos) << help;
    EXPECT_EQ(help.find("XDG"), std::string::npos) << help;
#else
    EXPECT_NE(help.find("~/.local/share/verbilon/Словари"), std::string::npos) << help;
    EXPECT_EQ(help.find("APPDATA"), std::string::npos) << help;
#endif
    EXPECT_NE(help.find("\n\nExit status: "), std::string::npos) << help;
}

TEST_F(CliAppTest, UndoTakesBackTheLastFilingUnlessAFileChangedSince) {
    test::writeBytes(dictionary() / test::utf8Path("К.txt"), cp("кабан\r\n"));
    test::writeBytes(m_programDir / "text.txt", cp("Кот ест\r\n"));
    const std::string text = (m_programDir / "text.txt").string();
    ASSERT_EQ(run({"harvest", text}).status, 0);
    ASSERT_EQ(run({"add", "Кит"}).status, 0);
    ASSERT_EQ(run({"add", "Ель", "Кол"}).status, 0);
    const Outcome words = run({"undo"});
    EXPECT_EQ(words.status, 0) << words.err;
    EXPECT_EQ(words.out, "the last filing was taken back: 2 files are as they were before\n");
    EXPECT_EQ(letterFile("К", "к"), cp("кабан\r\nКот\r\n"));
    EXPECT_EQ(letterFile("Е", "е"), cp("ест\r\n"));

    const Outcome nothing = run({"undo"});
    EXPECT_EQ(nothing.status, 1);
    EXPECT_EQ(nothing.err, "verbilon-cli: there is no filing to take back\n");

    ASSERT_EQ(run({"harvest", text}).status, 0);
    const std::string others = cp("кабан\r\nКот\r\nКот\r\nчужое\r\n");
    test::writeBytes(dictionary() / test::utf8Path("К.txt"), others);
    const Outcome changed = run({"undo"});
    EXPECT_EQ(changed.status, 1);
    EXPECT_EQ(changed.err, "verbilon-cli: \"К.txt\" has changed since the last filing; nothing "
                           "was taken back\n");
    EXPECT_EQ(letterFile("К", "к"), others);
    EXPECT_EQ(letterFile("Е", "е"), cp("ест\r\nест\r\n"));
}

TEST_F(CliAppTest, AFileThatIsNotTextIsLeftOutUnlessAnyFileIsGiven) {
    test::writeBytes(m_programDir / "picture.png",
                     std::string("\x89PNG\r\n\x1A\n", 8) + std::string(3, '\0') + "\rIHDR Кот Пёс");
    test::writeBytes(m_programDir / "good.txt", cp("Слон\r\n"));
    const std::string picture = (m_programDir / "picture.png").string();
    const Outcome refused = run({"harvest", picture, (m_programDir / "good.txt").string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("picture.png\" does not look like text"), std::string::npos)
        << refused.err;
    EXPECT_EQ(refused.out, "1 words from 1 lines\n");
    EXPECT_FALSE(fs::exists(dictionary() / "I.txt"));

    const Outcome taken = run({"--any-file", "harvest", picture});
    EXPECT_EQ(taken.status, 0) << taken.err;
    EXPECT_EQ(test::readBytes(dictionary() / "I.txt"), "IHDR\r\n");
}

// A word list with CR LF line ends read line by line in a shell gives each word a trailing CR:
// that one is dropped. Any other line break would split the word into entries of their own, so
// such a word is left out.
TEST_F(CliAppTest, AddDropsATrailingCrAndLeavesOutWordsWithLineBreaks) {
    const Outcome add = run({"add", "кот\r", "cd\r\nDd", "ель\n", "ёж\r\r", "кит"});
    EXPECT_EQ(add.status, 1);
    EXPECT_EQ(add.err, "verbilon-cli: \"cd\\r\\nDd\" holds a line break; it was left out\n"
                       "verbilon-cli: \"ель\\n\" holds a line break; it was left out\n"
                       "verbilon-cli: \"ёж\\r\" holds a line break; it was left out\n");
    EXPECT_EQ(letterFile("К", "к"), cp("кот\r\nкит\r\n"));
    EXPECT_EQ(entriesOf(dictionary()).size(), 1u);
}

TEST_F(CliAppTest, WordsAndAbbreviationsWithoutAWindows1251FormAreLeftOut) {
    const Outcome add = run({"add", "日本", "кот", "ёж\xFF", "пёс"});
    EXPECT_EQ(add.status, 1);
    EXPECT_EQ(add.err,
              "verbilon-cli: \"日本\" has characters that Windows-1251 does not have; it "
              "was left out\n"
              "verbilon-cli: \"ёж\xFF\" has characters that Windows-1251 does not have; it "
              "was left out\n");
    EXPECT_EQ(entriesOf(dictionary()),
              (std::vector<fs::path>{test::utf8Path("к.txt"), test::utf8Path("п.txt")}));
    EXPECT_EQ(letterFile("К", "к"), cp("кот\r\n"));
    EXPECT_EQ(letterFile("П", "п"), cp("пёс\r\n"));

    const Outcome expand = run({"--seed", "1", "expand", "кп", "猫", "к"});
    EXPECT_EQ(expand.status, 1);
    EXPECT_EQ(expand.out, "кот пёс \nкот \n");
    EXPECT_NE(expand.err.find("\"猫\" has characters"), std::string::npos) << expand.err;
    EXPECT_EQ(entriesOf(dictionary()),
              (std::vector<fs::path>{test::utf8Path("к.txt"), test::utf8Path("п.txt")}));
}

#ifndef _WIN32
// Something under the settings file's name that is no regular file: the built-in values and the
// options hold, nothing waits, and the words are filed.
struct SettingsNotAFileCase {
    const char* name;
    void (*make)(const fs::path& path);
    friend void PrintTo(const SettingsNotAFileCase& c, std::ostream* out) { *out << c.name; }
};

class CliSettingsNotAFileTest : public CliAppTest,
                                public ::testing::WithParamInterface<SettingsNotAFileCase> {};

TEST_P(CliSettingsNotAFileTest, OptionsAndBuiltInValuesHold) {
    GetParam().make(m_programDir / test::utf8Path("Параметры.ini"));
    test::writeBytes(m_programDir / "text.txt", cp("Кот, кит-Ёж\r\n"));

    const Outcome options = run({"--chars=КотЁж", "--lower", "add", "Кот", "Ёж"});
    EXPECT_EQ(options.status, 0) << options.err;
    const Outcome harvest = run({"harvest", (m_programDir / "text.txt").string()});
    EXPECT_EQ(harvest.status, 0) << harvest.err;
    EXPECT_EQ(harvest.out, "3 words from 1 lines\n");
    EXPECT_EQ(letterFile("К", "к"), cp("кот\r\nКот\r\nкит\r\n"));
    EXPECT_EQ(letterFile("Ё", "ё"), cp("ёж\r\nЁж\r\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, CliSettingsNotAFileTest,
    ::testing::Values(
        SettingsNotAFileCase{"Folder", [](const fs::path& path) { fs::create_directory(path); }},
        SettingsNotAFileCase{
            "Fifo", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0); }},
        SettingsNotAFileCase{"Device",
                             [](const fs::path& path) { fs::create_symlink("/dev/zero", path); }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });
#endif

// The built program on the dictionary the build generated beside it.
TEST(StarterDictionary, ExpandsAnAbbreviationAtOnce) {
#ifdef _WIN32
    // The command line in full Unicode, run by cmd, which takes the outer quotes off.
    const fs::path program = fs::absolute(fs::path(VERBILON_RUNTIME_DIR) / "verbilon-cli.exe");
    const std::wstring command =
        L"\"\"" + program.wstring() + L"\" expand " + test::utf8Path("НИИ").wstring() + L"\"";
    FILE* pipe = _wpopen(command.c_str(), L"rt");
#else
    const std::string command =
        std::string("'") + VERBILON_RUNTIME_DIR + "/verbilon-cli' expand НИИ";
    FILE* pipe = popen(command.c_str(), "r");
#endif
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[256];
    while (const std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) {
        out.append(buffer, n);
    }
#ifdef _WIN32
    EXPECT_EQ(_pclose(pipe), 0);
#else
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
#endif

    // Three words, each followed by a space, starting with н, и and и.
    std::istringstream words(out);
    std::vector<std::string> phrase;
    for (std::string word; words >> word;) {
        phrase.push_back(word);
    }
    ASSERT_EQ(phrase.size(), 3u) << out;
    EXPECT_EQ(out.back(), '\n');
    EXPECT_EQ(out.substr(out.size() - 2), " \n");
    EXPECT_EQ(phrase[0].substr(0, 2), "н") << out;
    EXPECT_EQ(phrase[1].substr(0, 2), "и") << out;
    EXPECT_EQ(phrase[2].substr(0, 2), "и") << out;
}

// An interrupt stops a harvest after its line: what was filed is on disk as whole lines, and the
// program says so and ends with 130. (On Windows a console's Ctrl+C reaches only the programs of
// that console, which a test cannot give the program alone.)
#ifndef _WIN32
// The program run by the shell with only the environment given (and PATH): its exit status and
// both of its streams together.
std::pair<int, std::string> runWithEnvironment(const std::string& environment,
                                               const std::string& arguments) {
    const std::string command = "env -i PATH=\"$PATH\" " + environment + " '" +
                                VERBILON_RUNTIME_DIR + "/verbilon-cli' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    while (pipe != nullptr) {
        const std::size_t n = fread(buffer, 1, sizeof buffer, pipe);
        if (n == 0) {
            break;
        }
        out.append(buffer, n);
    }
    const int status = pipe != nullptr ? pclose(pipe) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

struct LocaleCase {
    const char* name;
    const char* environment;
    bool russian;
};

class CliLocale : public ::testing::TestWithParam<LocaleCase> {};

// The messages, the help and the summary speak the language the locale asks for (LANGUAGE
// counts only where the locale is not plain C), each line in one language.
TEST_P(CliLocale, MessagesSpeakTheUsersLanguage) {
    const test::TempFolder folder;
    const fs::path dictionary = folder.path() / "dict";
    fs::create_directories(dictionary / fs::path(u8"К.txt"));
    const std::string dict = "--dict '" + dictionary.string() + "' ";
    const bool russian = GetParam().russian;

    const auto [addStatus, add] = runWithEnvironment(GetParam().environment, dict + "add Кот");
    EXPECT_EQ(addStatus, 1);
    EXPECT_EQ(add, russian ? "verbilon-cli: слово «Кот» не сохранено: «К.txt» — папка, а не файл\n"
                           : "verbilon-cli: \"Кот\" was not stored: \"К.txt\" is a folder, not "
                             "a file\n");

    const auto [expandStatus, expand] =
        runWithEnvironment(GetParam().environment, dict + "expand Я");
    EXPECT_EQ(expandStatus, 0);
    EXPECT_EQ(expand, russian ? "verbilon-cli: словаря для буквы «Я» не было; создан пустой, в "
                                "него можно добавлять слова\n\n"
                              : "verbilon-cli: there was no dictionary for the letter \"Я\"; an "
                                "empty one was made, words can be added to it\n\n");

    test::writeBytes(folder.path() / "text.txt", "Ab\r\ncd\r\nef 21\r\n");
    const auto [harvestStatus, harvest] =
        runWithEnvironment(GetParam().environment, dict + "--chars abcdef12 harvest '" +
                                                       (folder.path() / "text.txt").string() + "'");
    EXPECT_EQ(harvestStatus, 0);
    EXPECT_EQ(harvest, russian ? "4 слова из 3 строк\n" : "4 words from 3 lines\n");
    const auto [cleanStatus, clean] = runWithEnvironment(
        GetParam().environment, dict + "--chars abcdef12 --content-only harvest '" +
                                    (folder.path() / "text.txt").string() + "'");
    EXPECT_EQ(cleanStatus, 0);
    EXPECT_EQ(clean,
              russian ? "4 слова из 3 строк, пропущено 0\n" : "4 words from 3 lines, 0 left out\n");

    const auto [helpStatus, help] = runWithEnvironment(GetParam().environment, "--help");
    EXPECT_EQ(helpStatus, 0);
    EXPECT_TRUE(help.starts_with(russian ? "Использование:\n" : "Usage:\n")) << help;

    const auto [usageStatus, usage] =
        runWithEnvironment(GetParam().environment, "--count 0 expand А");
    EXPECT_EQ(usageStatus, 2);
    EXPECT_TRUE(usage.starts_with(russian ? "verbilon-cli: для --count нужно целое число"
                                          : "verbilon-cli: --count needs a whole number"))
        << usage;
}

INSTANTIATE_TEST_SUITE_P(
    Environments, CliLocale,
    ::testing::Values(LocaleCase{"Language", "LANGUAGE=ru LANG=C.UTF-8", true},
                      LocaleCase{"LanguageOverAll", "LC_ALL=C.UTF-8 LANGUAGE=ru:en", true},
                      LocaleCase{"PlainCIgnoresLanguage", "LANGUAGE=ru LC_ALL=C", false},
                      LocaleCase{"NoLanguage", "LANG=C.UTF-8", false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct Interrupted {
    int status = -1;
    std::string out;
    std::string err;
    std::string filed; // the letter file к.txt
};

// Runs the program's harvest of the file and interrupts it once `due` says so (asked every
// millisecond with the letter file's size).
Interrupted interruptHarvest(const fs::path& input,
                             const std::function<bool(std::uintmax_t)>& due) {
    const test::TempFolder folder;
    const fs::path dictionary = folder.path() / "dict";
    const pid_t child = fork();
    if (child == 0) {
        std::freopen((folder.path() / "out.txt").c_str(), "w", stdout);
        std::freopen((folder.path() / "err.txt").c_str(), "w", stderr);
        const std::string program = std::string(VERBILON_RUNTIME_DIR) + "/verbilon-cli";
        // Any file: one of the inputs is NULs.
        execl(program.c_str(), program.c_str(), "--dict", dictionary.c_str(), "--chars", "котabc",
              "--any-file", "harvest", input.c_str(), static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    Interrupted result;
    EXPECT_GT(child, 0);
    const fs::path letterFile = dictionary / fs::path(u8"к.txt");
    const auto filedSize = [&letterFile]() -> std::uintmax_t {
        std::error_code error;
        const std::uintmax_t size = fs::file_size(letterFile, error);
        return error ? 0 : size;
    };
    while (!due(filedSize())) {
        usleep(1000);
        if (waitpid(child, nullptr, WNOHANG) != 0) {
            ADD_FAILURE() << "the harvest ended before it could be interrupted";
            return result;
        }
    }
    kill(child, SIGINT);
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = test::readBytes(folder.path() / "out.txt");
    result.err = test::readBytes(folder.path() / "err.txt");
    std::error_code error;
    if (fs::exists(letterFile, error)) {
        result.filed = test::readBytes(letterFile);
    }
    return result;
}

// Whole lines of кот, and the summary counting them: one word from each line harvested, or
// from the one long line.
void expectWholeLinesCounted(const Interrupted& result, bool oneLine) {
    EXPECT_EQ(result.status, 130);
    EXPECT_EQ(result.err, "verbilon-cli: interrupted\n");
    const std::string line = text::fromUtf8("кот\r\n");
    EXPECT_EQ(result.filed.size() % line.size(), 0u);
    EXPECT_TRUE(result.filed.empty() || result.filed.ends_with(line));
    const std::size_t words = result.filed.size() / line.size();
    const std::size_t lines = oneLine ? (words > 0 ? 1 : 0) : words;
    EXPECT_EQ(result.out,
              std::to_string(words) + " words from " + std::to_string(lines) + " lines\n");
}

// A large input: the line (UTF-8 here, Windows-1251 in the file) that many times.
void writeRepeated(const fs::path& path, std::string_view utf8Line, int times) {
    std::ofstream out(path, std::ios::binary);
    const std::string line = text::fromUtf8(utf8Line);
    for (int i = 0; i < times; ++i) {
        out << line;
    }
}

// An interrupt stops a harvest: what was filed is on disk as whole lines, the summary counts
// the lines harvested, and the program says so and ends with 130. (On Windows a console's Ctrl+C
// reaches only the programs of that console, which a test cannot give the program alone.)
TEST(Interrupt, StopsAHarvestWithEveryFiledWordWritten) {
    const test::TempFolder folder;
    const fs::path input = folder.path() / "big.txt";
    writeRepeated(input, "кот\r\n", 8'000'000);
    const Interrupted result =
        interruptHarvest(input, [](std::uintmax_t filed) { return filed > 0; });
    EXPECT_LT(result.filed.size(), fs::file_size(input));
    expectWholeLinesCounted(result, false);
    EXPECT_FALSE(result.filed.empty());
}

// A file of one long line; the interrupt is heard inside it.
TEST(Interrupt, StopsAHarvestInsideALongLine) {
    const test::TempFolder folder;
    const fs::path input = folder.path() / "line.txt";
    writeRepeated(input, "кот ", 10'000'000);
    const Interrupted result =
        interruptHarvest(input, [](std::uintmax_t filed) { return filed > 0; });
    EXPECT_LT(result.filed.size(), fs::file_size(input));
    expectWholeLinesCounted(result, true);
}

// Three letters and 100 GiB of NULs (a sparse file): one line, which counting alone would read
// for minutes. The interrupt is heard while the lines are counted.
TEST(Interrupt, StopsAHarvestWhileItsLinesAreCounted) {
    const test::TempFolder folder;
    const fs::path input = folder.path() / "sparse.txt";
    test::writeBytes(input, "abc");
    fs::resize_file(input, std::uintmax_t{100} << 30);
    const auto start = std::chrono::steady_clock::now();
    const Interrupted result = interruptHarvest(input, [&](std::uintmax_t) {
        return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(300);
    });
    EXPECT_EQ(result.status, 130);
    EXPECT_EQ(result.out, "0 words from 0 lines\n");
    EXPECT_EQ(result.err, "verbilon-cli: interrupted\n");
}

struct LimitedRun {
    int status = 0; // as waitpid gives it
    std::string out;
    std::string err;
};

// Runs the program's harvest of the file into folder/dict with one resource limit lowered.
LimitedRun harvestUnderLimit(const fs::path& folder, const fs::path& input,
                             const std::string& chars, int resource, rlim_t limit) {
    const fs::path dictionary = folder / "dict";
    const pid_t child = fork();
    if (child == 0) {
        std::freopen((folder / "out.txt").c_str(), "w", stdout);
        std::freopen((folder / "err.txt").c_str(), "w", stderr);
        rlimit limits{};
        ::getrlimit(resource, &limits);
        limits.rlim_cur = limit;
        ::setrlimit(resource, &limits);
        const std::string program = std::string(VERBILON_RUNTIME_DIR) + "/verbilon-cli";
        execl(program.c_str(), program.c_str(), "--dict", dictionary.c_str(), "--chars",
              chars.c_str(), "harvest", input.c_str(), static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    LimitedRun run;
    EXPECT_GT(child, 0);
    EXPECT_EQ(waitpid(child, &run.status, 0), child);
    run.out = test::readBytes(folder / "out.txt");
    run.err = test::readBytes(folder / "err.txt");
    return run;
}

// Under a file-size limit (ulimit -f) the harvest's writes fail as on a full disk: the program
// goes on to the end, says how many words were not stored and why, and ends with 1, rather than
// being ended by the limit's signal with no word of it.
TEST(FileSizeLimit, IsReportedAsNoRoomAndTheHarvestEnds) {
    const test::TempFolder folder;
    const fs::path input = folder.path() / "big.txt";
    writeRepeated(input, "кот\r\n", 100'000);
    const LimitedRun run = harvestUnderLimit(folder.path(), input, "кот", RLIMIT_FSIZE, 200 * 1024);
    ASSERT_TRUE(WIFEXITED(run.status)) << "ended by signal " << WTERMSIG(run.status);
    EXPECT_EQ(WEXITSTATUS(run.status), 1);
    EXPECT_EQ(run.out, "100000 words from 100000 lines\n");
    EXPECT_NE(run.err.find("words were not stored: no room on the disk for the file"),
              std::string::npos)
        << run.err;
    const std::string filed = test::readBytes(folder.path() / "dict" / fs::path(u8"к.txt"));
    EXPECT_LE(filed.size(), 200u * 1024);
    EXPECT_TRUE(filed.ends_with(text::fromUtf8("кот\r\n")));
}

// A harvest of words of 59 letters under a limit of 40 open files: the notes of its writes are
// not all held open at once, and every word is stored.
TEST(OpenFileLimit, LeavesEnoughForAHarvestOfManyLetters) {
    const test::TempFolder folder;
    const std::string letters =
        "abcdefghijklmnopqrstuvwxyz" + text::fromUtf8("абвгдеёжзийклмнопрстуфхцчшщъыьэюя");
    std::string line;
    for (const char letter : letters) {
        line += std::string(3, letter) + " ";
    }
    line += "\r\n";
    const fs::path input = folder.path() / "letters.txt";
    {
        std::ofstream out(input, std::ios::binary);
        for (int i = 0; i < 2000; ++i) {
            out << line;
        }
    }
    const LimitedRun run =
        harvestUnderLimit(folder.path(), input, text::toUtf8(letters), RLIMIT_NOFILE, 40);
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.err;
    EXPECT_EQ(run.out, "118000 words from 2000 lines\n");
    const std::vector<fs::path> names = entriesOf(folder.path() / "dict");
    for (const fs::path& name : names) {
        EXPECT_EQ(fs::file_size(folder.path() / "dict" / name), 2000u * 5) << name;
    }
    EXPECT_EQ(names.size(), letters.size());
}

// A harvest killed outright may leave its last write torn, a line cut short at the end of the
// letter file. A word added after that goes on a line of its own: every line on disk is a word of
// the input or the added one. A write is a few percent of a harvest's time, so each kill comes at
// a random moment once the file is seen growing, and there are many.
TEST(Kill, NeverJoinsAnAddedWordToATornLine) {
    const test::TempFolder folder;
    const fs::path input = folder.path() / "big.txt";
    writeRepeated(input, "тра\r\n", 1'000'000);
    const fs::path dictionary = folder.path() / "dict";
    const fs::path letterFile = dictionary / fs::path(u8"т.txt");
    const std::string harvested = text::fromUtf8("тра");
    const std::string added = text::fromUtf8("тигр");
    const std::string program = std::string(VERBILON_RUNTIME_DIR) + "/verbilon-cli";
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> delay(0, 30'000);
    int kills = 0;
    int torn = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (kills < 300 && std::chrono::steady_clock::now() < end && !HasFailure()) {
        fs::remove_all(dictionary);
        const pid_t child = fork();
        if (child == 0) {
            std::freopen("/dev/null", "w", stdout);
            execl(program.c_str(), program.c_str(), "--dict", dictionary.c_str(), "--chars", "тра",
                  "harvest", input.c_str(), static_cast<char*>(nullptr));
            std::_Exit(127);
        }
        ASSERT_GT(child, 0);
        // Some time into the writing, and then at once when the file is seen growing, which is
        // most likely in the middle of a write.
        int status = 0;
        const auto running = [&] { return waitpid(child, &status, WNOHANG) == 0; };
        const auto size = [&letterFile] {
            std::error_code error;
            const std::uintmax_t bytes = fs::file_size(letterFile, error);
            return error ? 0 : bytes;
        };
        bool ran = true;
        while (size() == 0 && (ran = running())) {
            usleep(200);
        }
        usleep(static_cast<useconds_t>(delay(random)));
        for (const std::uintmax_t seen = size(); ran && size() == seen;) {
            ran = running();
        }
        if (ran) {
            kill(child, SIGKILL);
            ASSERT_EQ(waitpid(child, &status, 0), child);
        }
        if (!WIFSIGNALED(status)) {
            continue; // it ended before the kill
        }
        ++kills;
        std::error_code error;
        if (fs::exists(letterFile, error) && !test::readBytes(letterFile).ends_with("\r\n")) {
            ++torn;
        }
        std::ostringstream out;
        std::ostringstream err;
        ASSERT_EQ(CliApp(folder.path(), false)
                      .run({"--dict", dictionary.string(), "add", "тигр"}, out, err),
                  0)
            << err.str();
        const std::string filed = test::readBytes(letterFile);
        ASSERT_TRUE(filed.ends_with(added + "\r\n"));
        for (std::size_t start = 0; start < filed.size();) {
            const std::size_t stop = filed.find("\r\n", start);
            const std::string line = filed.substr(start, stop - start);
            ASSERT_TRUE(line == harvested || line == added)
                << "after " << kills << " kills: «" << text::toUtf8(line) << "»";
            start = stop + 2;
        }
    }
    std::printf("%d kills, %d torn letter files\n", kills, torn);
    EXPECT_GT(kills, 0);
}
#endif

} // namespace
} // namespace verbilon
