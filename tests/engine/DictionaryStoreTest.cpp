#include "engine/DictionaryStore.h"

#include "engine/LetterLines.h"
#include "files/FaultPoint.h"
#include "files/TextLines.h"
#include "files/WriteJournal.h"
#include "support/EngineTestSupport.h"

#include <csignal>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

using namespace verbilon;
using namespace verbilon::test;

namespace {

using Failure = StoreResult::Failure;
// What went wrong, and the last part of the path it names (UTF-8).
using Said = std::pair<Failure, std::string>;

Said said(const StoreResult& result) {
    return {result.failure, utf8Of(result.path.filename())};
}

class StoreTest : public ::testing::Test {
protected:
    StoreTest() { fs::create_directory(folder); }

    fs::path file(std::string_view utf8Name) const { return folder / utf8Path(utf8Name); }
    StoreResult add(DictionaryStore& to, char letter, std::string_view text) {
        return to.addLines(std::string_view(&letter, 1), LetterLines(text));
    }
    StoreResult add(char letter, std::string_view text) { return add(store, letter, text); }
    DictionaryStore::LetterFile find(char letter) {
        return store.findLetterFile(std::string_view(&letter, 1));
    }

    TempFolder dir;
    fs::path folder = dir.path() / utf8Path("Словари");
    DictionaryStore store{folder};
    const char K = cp("К")[0];
    const char k = cp("к")[0];
};

TEST_F(StoreTest, AppendingContinuesALastLineWithoutLineEnd) {
    writeBytes(file("к.txt"), cp("кот\r\nкит"));
    EXPECT_TRUE(add(k, cp("кол")).ok());
    EXPECT_EQ(readBytes(file("к.txt")), cp("кот\r\nкиткол\r\n"));
    EXPECT_EQ(splitTextLines(readBytes(file("к.txt"))),
              (std::vector<std::string>{cp("кот"), cp("киткол")}));
}

#ifndef _WIN32
struct TornCase {
    const char* name;
    std::string before;   // the letter file
    std::int64_t start;   // where the append that was under way began, or -1 for no note
    std::int64_t end;     // and where it was to end
    bool sameFile = true; // the note tells of this file, not of one it has been replaced by
    std::string after;    // once "кол" is added
};

class TornAppend : public StoreTest, public ::testing::WithParamInterface<TornCase> {};

// A kill in the middle of an append leaves its note: only a tail torn off that append is cut
// back to its last whole line, and the note goes once read.
TEST_P(TornAppend, IsCutBackToItsLastWholeLineBeforeAWordIsAdded) {
    const TornCase& c = GetParam();
    writeBytes(file("к.txt"), c.before);
    if (c.start >= 0) {
        struct stat status {};
        ASSERT_EQ(::stat(file("к.txt").c_str(), &status), 0);
        WriteJournal(file("к.txt"))
            .begin(
                {static_cast<std::uint64_t>(status.st_ino) + (c.sameFile ? 0 : 1), c.start, c.end});
    }
    ASSERT_TRUE(add(k, cp("кол")).ok());
    EXPECT_EQ(readBytes(file("к.txt")), c.after);
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"к.txt"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TornAppend,
    ::testing::Values(
        TornCase{"NoNoteJoinsTheLastLine", cp("кот\r\nки"), -1, 0, true, cp("кот\r\nкикол\r\n")},
        TornCase{"TornInItsFirstLine", cp("кот\r\nки"), 5, 20, true, cp("кот\r\nкол\r\n")},
        TornCase{"TornAfterWholeLines", cp("кот\r\nкит\r\nки"), 0, 20, true,
                 cp("кот\r\nкит\r\nкол\r\n")},
        TornCase{"TornInsideItsLineEnd", cp("кот\r\nкит\r"), 5, 20, true, cp("кот\r\nкол\r\n")},
        TornCase{"AnUnfinishedLineBeforeItStays", cp("аб\r\nвгкот\r\nки"), 6, 30, true,
                 cp("аб\r\nвгкот\r\nкол\r\n")},
        TornCase{"UnfinishedLineBeforeTornFirstLine", cp("аб\r\nвгко"), 6, 30, true,
                 cp("аб\r\nвгкол\r\n")},
        TornCase{"AReplacedFileIsLeftAlone", cp("кот\r\nки"), 5, 20, false, cp("кот\r\nкикол\r\n")},
        TornCase{"AFileGrownPastTheAppendIsLeftAlone", cp("кот\r\nкит\r\nки"), 0, 10, true,
                 cp("кот\r\nкит\r\nкикол\r\n")},
        TornCase{"AFileCutBeforeItIsLeftAlone", cp("ко"), 5, 20, true, cp("кокол\r\n")}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });
// A write that ends or fails after reading the note of a torn append, before the torn line is
// cut, leaves the note: the next write still cuts the torn line.
class TornAppendCutShort : public StoreTest, public ::testing::WithParamInterface<bool> {
protected:
    ~TornAppendCutShort() override { fault::handler = nullptr; }
};

TEST_P(TornAppendCutShort, LeavesTheNoteForTheNextWrite) {
    const bool killed = GetParam();
    writeBytes(file("к.txt"), cp("кот\r\nки"));
    struct stat status {};
    ASSERT_EQ(::stat(file("к.txt").c_str(), &status), 0);
    WriteJournal(file("к.txt")).begin({static_cast<std::uint64_t>(status.st_ino), 5, 20});
    if (killed) {
        EXPECT_EXIT(
            {
                fault::handler = [](FaultPoint) {
                    std::raise(SIGKILL);
                    return std::error_code();
                };
                add(k, cp("кит"));
                std::_Exit(0);
            },
            ::testing::KilledBySignal(SIGKILL), "");
    } else {
        fault::handler = [](FaultPoint) { return std::make_error_code(std::errc::io_error); };
        EXPECT_EQ(said(add(k, cp("кит"))), Said(Failure::NotWritten, "к.txt"));
        fault::handler = nullptr;
    }
    EXPECT_EQ(readBytes(file("к.txt")), cp("кот\r\nки"));
    ASSERT_TRUE(add(k, cp("кол")).ok());
    EXPECT_EQ(readBytes(file("к.txt")), cp("кот\r\nкол\r\n"));
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"к.txt"});
}

INSTANTIATE_TEST_SUITE_P(Cases, TornAppendCutShort, ::testing::Values(true, false),
                         [](const auto& testInfo) {
                             return std::string(testInfo.param ? "Killed" : "ReadFails");
                         });
#endif

struct MarkCase {
    const char* name;
    std::string before;
    std::string after; // once "кит" is appended
};

class EndOfFileMark : public StoreTest, public ::testing::WithParamInterface<MarkCase> {};

// Added alone, or queued by a harvest.
TEST_P(EndOfFileMark, IsCutWhenAmongTheLast128Bytes) {
    writeBytes(file("к.txt"), GetParam().before);
    ASSERT_TRUE(add(k, cp("кит")).ok());
    EXPECT_EQ(readBytes(file("к.txt")), GetParam().after);

    writeBytes(file("к.txt"), GetParam().before);
    DictionaryStore::Tally tally;
    {
        DictionaryStore::Batch batch(store, tally);
        store.queueLine(k, cp("кит"));
    }
    EXPECT_EQ(tally.notStored, 0);
    EXPECT_EQ(readBytes(file("к.txt")), GetParam().after);
}

const std::string a127(127, 'a');
const std::string a128(128, 'a');

INSTANTIATE_TEST_SUITE_P(
    Cases, EndOfFileMark,
    ::testing::Values(
        MarkCase{"TwoMarksAfterALoneCr", cp("кот\r\x1A\x1A"), cp("кот\rкит\r\n")},
        MarkCase{"FirstMarkOfTheWindowCuts",
                 "ab\x1A"
                 "cd\x1A",
                 "ab" + cp("кит\r\n")},
        MarkCase{"MarkAt128thByteFromTheEnd", "x\x1A" + a127, "x" + cp("кит\r\n")},
        MarkCase{"MarkBefore128thByteFromTheEndStays", "\x1A" + a128,
                 "\x1A" + a128 + cp("кит\r\n")},
        MarkCase{"OnlyTheMarkIsLeft", "\x1A", cp("кит\r\n")},
        MarkCase{"EmptyFile", "", cp("кит\r\n")},
        // A NUL at a line's start ends the text: a word after it is never read.
        MarkCase{"NulsAtTheEndAreCut", cp("кот\r\n") + std::string(4096, '\0'),
                 cp("кот\r\nкит\r\n")},
        MarkCase{"ManyBlocksOfNulsAreCut", cp("кот\r\n") + std::string(200'000, '\0'),
                 cp("кот\r\nкит\r\n")},
        MarkCase{"NothingButNuls", std::string(70'000, '\0'), cp("кит\r\n")},
        MarkCase{"NulsEndingAnUnfinishedLine", cp("кот") + std::string(9, '\0'), cp("коткит\r\n")},
        MarkCase{"NulsBeforeAMark", cp("кот\r\n") + std::string(9, '\0') + "\x1A" + "ab",
                 cp("кот\r\nкит\r\n")},
        MarkCase{"NulsInsideTheTextStay", cp("к") + std::string(3, '\0') + cp("т\r\n"),
                 cp("к") + std::string(3, '\0') + cp("т\r\nкит\r\n")}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(StoreTest, LetterFileNamesAreTheLetterItselfInTheFolder) {
    EXPECT_EQ(find(' ').path, folder / " .txt");
    EXPECT_EQ(find(cp("Я")[0]).path, file("Я.txt"));
    EXPECT_EQ(find(cp("я")[0]).path, file("я.txt"));
    EXPECT_EQ(find('7').path, folder / "7.txt");
    EXPECT_FALSE(find(cp("Я")[0]).exists);
}

TEST_F(StoreTest, CapitalAndSmallFormsNameOneFile) {
    writeBytes(file("к.txt"), cp("кот\r\n"));
    EXPECT_TRUE(find(K).exists);
    // Where names are not case-sensitive (Windows), the capital's name is this file's too.
    std::error_code error;
    EXPECT_TRUE(fs::equivalent(find(K).path, file("к.txt"), error)) << find(K).path;
    ASSERT_TRUE(add(K, cp("Кит")).ok());
    EXPECT_EQ(readBytes(file("к.txt")), cp("кот\r\nКит\r\n"));
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"к.txt"});

    // With both spellings on disk, the capital's file is the one both forms use.
    writeBytes(file("К.txt"), "");
    EXPECT_EQ(find(k).path, file("К.txt"));
}

struct TakenCase {
    const char* name;
    void (*take)(const fs::path&);
    Failure failure;
};

class ANameTakenByWhatIsNoFile : public StoreTest,
                                 public ::testing::WithParamInterface<TakenCase> {};

// Only a regular file is a letter file. Whatever else holds either spelling of the name, neither
// spelling of the letter finds a file, writes fail with a reason, and no second file is made.
TEST_P(ANameTakenByWhatIsNoFile, IsNoLetterFileAndIsReported) {
    GetParam().take(file("q.txt"));
    for (const char* letter : {"Q", "q"}) {
        SCOPED_TRACE(letter);
        EXPECT_FALSE(find(letter[0]).exists);
#ifdef _WIN32
        // Names are not case-sensitive: the capital's name, looked up first, is the one taken.
        const Said expected{GetParam().failure, "Q.txt"};
#else
        const Said expected{GetParam().failure, "q.txt"};
#endif
        EXPECT_EQ(said(store.createLetterFile(letter[0])), expected);
        EXPECT_EQ(said(store.addLines(letter, LetterLines("word"))), expected);
    }
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"q.txt"});
}

// Windows has no FIFOs, and making a symbolic link there takes a privilege.
const std::vector<TakenCase> takenCases = {
    TakenCase{"Folder", [](const fs::path& path) { fs::create_directory(path); },
              Failure::IsAFolder},
#ifndef _WIN32
    TakenCase{"Pipe", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
              Failure::NotARegularFile},
    TakenCase{"Socket",
              [](const fs::path& path) {
                  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                  sockaddr_un address{};
                  address.sun_family = AF_UNIX;
                  ASSERT_LT(path.native().size(), sizeof address.sun_path);
                  std::memcpy(address.sun_path, path.c_str(), path.native().size());
                  ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address),
                            0);
                  ::close(fd);
              },
              Failure::NotARegularFile},
    TakenCase{"LinkToNothing",
              [](const fs::path& path) { fs::create_symlink("missing.txt", path); },
              Failure::NotARegularFile},
    TakenCase{"LinkToAFile",
              [](const fs::path& path) {
                  writeBytes(path.parent_path().parent_path() / "outside.txt", "");
                  fs::create_symlink("../outside.txt", path);
              },
              Failure::NotARegularFile},
    TakenCase{"LinkToAFolder", [](const fs::path& path) { fs::create_symlink("..", path); },
              Failure::NotARegularFile},
#endif
};

INSTANTIATE_TEST_SUITE_P(Cases, ANameTakenByWhatIsNoFile, ::testing::ValuesIn(takenCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(StoreTest, CreatingALetterFileMakesTheMissingFolderFirst) {
    fs::remove(folder);
    EXPECT_TRUE(store.createLetterFile(k).ok());
    EXPECT_TRUE(find(k).exists);
    EXPECT_EQ(fs::file_size(file("к.txt")), 0u);
}

TEST_F(StoreTest, AMissingFolderIsMadeButNeverItsMissingParents) {
    DictionaryStore deep(dir.path() / "x" / "y" / utf8Path("Словари"));
    EXPECT_EQ(said(deep.createLetterFile(k)), Said(Failure::FolderMissing, "y"));
    EXPECT_EQ(said(deep.addLines(cp("к"), LetterLines(cp("кот")))),
              Said(Failure::FolderMissing, "y"));
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"Словари"});
}

TEST_F(StoreTest, CreatingNeverEmptiesAFileThatAppearedMeanwhile) {
    writeBytes(file("к.txt"), cp("кот\r\n"));
    EXPECT_TRUE(store.createLetterFile(k).ok());
    EXPECT_EQ(readBytes(file("к.txt")), cp("кот\r\n"));
}

// Also those that Windows refuses, on every system: the dictionary moves between them.
TEST_F(StoreTest, LettersNoFileNameCanHoldStayInsideTheFolderAndFail) {
    for (const char letter : {'/', '\0', '\\', ':', '*', '?', '"', '<', '>', '|', '\x01', '\x1F'}) {
        SCOPED_TRACE(static_cast<int>(letter));
        EXPECT_TRUE(find(letter).path.empty());
        EXPECT_FALSE(find(letter).exists);
        for (const StoreResult& result : {store.createLetterFile(letter), add(letter, "x")}) {
            EXPECT_EQ(result.failure, Failure::NameRefused);
            EXPECT_EQ(result.letter, letter);
        }
    }
    EXPECT_TRUE(namesIn(folder).empty());
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"Словари"});
}

// Folder permissions on Windows are access lists that no test here can set; user IDs, resource
// limits and SIGXFSZ are POSIX.
#ifndef _WIN32
// The superuser could write anyway: the store's work runs in a child process as nobody.
class ReadOnlyTest : public StoreTest {
protected:
    ReadOnlyTest() {
        for (const fs::path& entered : {dir.path(), folder}) {
            fs::permissions(entered, fs::perms::others_read | fs::perms::others_exec,
                            fs::perm_options::add);
        }
    }

    void expectFailureAsNobody(const std::function<StoreResult()>& work, const Said& expected) {
        EXPECT_EXIT(
            {
                if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
                    std::_Exit(3);
                }
                const StoreResult result = work();
                std::_Exit(result.ok() ? 1 : said(result) != expected ? 2 : 0);
            },
            ::testing::ExitedWithCode(0), "");
    }

    static constexpr fs::perms readOnly = fs::perms::owner_read | fs::perms::others_read;
    static constexpr fs::perms exec = fs::perms::owner_exec | fs::perms::others_exec;
};

TEST_F(ReadOnlyTest, AReadOnlyFileIsReportedAndLeftAsItWas) {
    writeBytes(file("к.txt"), cp("кот\r\n"));
    fs::permissions(file("к.txt"), readOnly);
    expectFailureAsNobody([&] { return add(k, cp("кит")); }, {Failure::FileNotWritable, "к.txt"});
    EXPECT_EQ(readBytes(file("к.txt")), cp("кот\r\n"));
}

// The file is not there, so the fault is the folder's.
TEST_F(ReadOnlyTest, ANewFileInAReadOnlyFolderNamesTheFolder) {
    fs::permissions(folder, readOnly | exec);
    expectFailureAsNobody([&] { return store.addLines(cp("к"), LetterLines(cp("кит"))); },
                          {Failure::FolderNotWritable, "Словари"});
    EXPECT_TRUE(namesIn(folder).empty());
}

// A dictionary folder given relative to the working folder, which is read-only.
TEST_F(ReadOnlyTest, AFolderThatCannotBeMadeNamesTheFolderItWasToBeMadeIn) {
    fs::remove(folder);
    fs::permissions(dir.path(), readOnly | exec);
    DictionaryStore relative(utf8Path("Словари"));
    expectFailureAsNobody(
        [&] {
            if (::chdir(dir.path().c_str()) != 0) {
                std::_Exit(4);
            }
            return relative.addLines(cp("к"), LetterLines(cp("кит")));
        },
        {Failure::FolderNotWritable, dir.path().filename().string()});
    EXPECT_TRUE(namesIn(dir.path()).empty());
}

struct OthersNoteCase {
    const char* name;
    fs::perms mode;     // of the note, made by the superuser
    bool tellsOfAppend; // of a torn line "ки" after "кот\r\n", or of nothing
    std::optional<Said> failure;
    std::string after; // the letter file once nobody has tried to add "кол"
};

class OthersNote : public ReadOnlyTest, public ::testing::WithParamInterface<OthersNoteCase> {};

// A note left by another user's killed run (or one of sudo) is read when it can be; one that
// cannot be read may tell of a torn line, so the word is not stored and the note is named.
TEST_P(OthersNote, IsReadOrTheWordIsReported) {
    const OthersNoteCase& c = GetParam();
    writeBytes(file("к.txt"), cp("кот\r\nки"));
    fs::permissions(folder, fs::perms::all);
    fs::permissions(file("к.txt"), fs::perms::owner_read | fs::perms::owner_write |
                                       fs::perms::others_read | fs::perms::others_write);
    struct stat status {};
    ASSERT_EQ(::stat(file("к.txt").c_str(), &status), 0);
    {
        WriteJournal note(file("к.txt"));
        note.begin({static_cast<std::uint64_t>(status.st_ino), 5, 20});
        if (!c.tellsOfAppend) {
            note.end();
        }
    }
    const fs::path notePath = folder / utf8Path(".к.txt.append");
    fs::permissions(notePath, c.mode);
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
                std::_Exit(3);
            }
            const StoreResult result = add(k, cp("кол"));
            std::_Exit(
                result.ok() == !c.failure && (result.ok() || said(result) == *c.failure) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(readBytes(file("к.txt")), c.after);
    EXPECT_EQ(fs::exists(notePath), c.failure.has_value());
}

constexpr fs::perms ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
constexpr fs::perms readableByAll = ownerOnly | fs::perms::others_read;

INSTANTIATE_TEST_SUITE_P(
    Cases, OthersNote,
    ::testing::Values(OthersNoteCase{"UnreadableTellingOfATornLine", ownerOnly, true,
                                     Said(Failure::NoteNotUsable, ".к.txt.append"),
                                     cp("кот\r\nки")},
                      OthersNoteCase{"UnreadableTellingOfNothing", ownerOnly, false,
                                     Said(Failure::NoteNotUsable, ".к.txt.append"),
                                     cp("кот\r\nки")},
                      OthersNoteCase{"ReadableTellingOfATornLine", readableByAll, true,
                                     std::nullopt, cp("кот\r\nкол\r\n")},
                      OthersNoteCase{"ReadableTellingOfNothing", readableByAll, false, std::nullopt,
                                     cp("кот\r\nкикол\r\n")}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A file-size limit stands in for a full disk: a write at the limit fails (EFBIG), a write that
// crosses it is cut short. Either way the word is reported and no part of its line stays.
TEST_F(StoreTest, AFullDiskIsReportedAndLeavesNoTornLine) {
    writeBytes(file("к.txt"), cp("кот\r\n"));
    const auto size = static_cast<rlim_t>(fs::file_size(file("к.txt")));
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_IGN);
            int code = 0;
            for (const rlim_t room : {rlim_t{0}, rlim_t{2}}) {
                rlimit limit{};
                ::getrlimit(RLIMIT_FSIZE, &limit);
                limit.rlim_cur = size + room;
                ::setrlimit(RLIMIT_FSIZE, &limit);
                const StoreResult result = add(k, cp("кит"));
                code = code * 4 + (result.ok()                                             ? 1
                                   : said(result) != Said(Failure::NoRoomForFile, "к.txt") ? 2
                                   : fs::file_size(file("к.txt")) != size                  ? 3
                                                                                           : 0);
            }
            std::_Exit(code);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(readBytes(file("к.txt")), cp("кот\r\n"));
}
#endif

// Also when the program runs as root, which the system would let write.
TEST_F(StoreTest, AFileWithoutWriteBitsIsNotWrittenWhoeverRuns) {
    writeBytes(file("к.txt"), cp("кот\r\n"));
    fs::permissions(file("к.txt"), fs::perms::owner_read | fs::perms::others_read);
    const StoreResult added = store.addLines(cp("К"), LetterLines(cp("Кит")));
#ifdef _WIN32
    // The capital's name, looked up first, opens the file where names are not case-sensitive.
    const Said reason{Failure::FileNotWritable, "К.txt"};
#else
    const Said reason{Failure::FileNotWritable, "к.txt"};
#endif
    EXPECT_EQ(said(added), reason);

    DictionaryStore::Tally tally;
    {
        DictionaryStore::Batch batch(store, tally);
        store.queueLine(k, cp("кол"));
        store.queueLine(K, cp("Кум"));
    }
    EXPECT_EQ(tally.notStored, 2);
    EXPECT_EQ(said(tally.firstFailure), reason);
    EXPECT_EQ(readBytes(file("к.txt")), cp("кот\r\n"));
}

// Queued lines are written by a flush, by a write of the store before its own lines, and when the
// store ends; a look-up only looks.
TEST_F(StoreTest, QueuedLinesAreWrittenByAFlushAWriteOrTheEnd) {
    store.queueLine(k, cp("кот"));
    EXPECT_FALSE(find(K).exists);
    EXPECT_FALSE(fs::exists(file("к.txt")));
    store.flush();
    EXPECT_TRUE(find(K).exists);
    EXPECT_EQ(readBytes(file("к.txt")), cp("кот\r\n"));
    store.queueLine(K, cp("Кит"));
    EXPECT_TRUE(add(k, cp("кол")).ok());
    EXPECT_EQ(readBytes(file("к.txt")), cp("кот\r\nКит\r\nкол\r\n"));
    {
        DictionaryStore other(folder);
        other.queueLine(k, cp("пух"));
    }
    EXPECT_EQ(readBytes(file("к.txt")), cp("кот\r\nКит\r\nкол\r\nпух\r\n"));
}

TEST_F(StoreTest, LinesAppendedAtOnceFromTwoWritersStayWhole) {
    writeBytes(file("к.txt"), "");
    constexpr int perWriter = 400;
    auto writer = [&](char tag) {
        DictionaryStore own(folder);
        for (int i = 0; i < perWriter; ++i) {
            add(own, k, std::string(20, tag) + std::to_string(i));
        }
    };
    std::thread first(writer, 'a');
    std::thread second(writer, 'b');
    first.join();
    second.join();
    const std::vector<std::string> lines = splitTextLines(readBytes(file("к.txt")));
    ASSERT_EQ(lines.size(), 2u * perWriter);
    int seen[2] = {0, 0};
    for (const std::string& line : lines) {
        ASSERT_TRUE(line.starts_with(std::string(20, 'a')) ||
                    line.starts_with(std::string(20, 'b')))
            << line;
        ASSERT_EQ(line.substr(20), std::to_string(seen[line[0] - 'a']++));
    }
}

} // namespace
