/*
 * Checks a settings file of sections and key=value lines, from finding and cleaning a value to
 * replacing it without disturbing the rest of the file. Tables of cases put the starting bytes
 * into a temporary folder, call read() or write(), and compare the value or the whole file
 * afterwards. Large files are checked against ProfileText, which applies the same rules to text
 * held in memory. Further tests cover things that are not regular files, files too large to
 * handle, and writes that must fail and leave the old file whole, with no temporary file beside
 * it.
 */
#include "settings/ProfileFile.h"

#include "settings/ProfileText.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"
#include "support/TestText.h"
#include "text/Cp1251.h"
#include "wording/FailureText.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#endif

using verbilon::ProfileFailure;
using verbilon::ProfileFile;
using verbilon::test::readBytes;
using verbilon::test::TempFolder;
using verbilon::test::writeBytes;
using verbilon::text::fromUtf8;
namespace wording = verbilon::wording;

namespace {

using KeyValues = std::vector<std::pair<std::string, std::string>>;

// A failure as the window words it (Windows-1251); empty when there is none.
std::string said(const std::optional<ProfileFailure>& failure) {
    // The wording is converted so that it can be compared with Windows-1251 text. An empty result
    // means there was no failure, so a check for a certain message also fails when the write went
    // through.
    return failure ? fromUtf8(wording::profileFailureText(wording::Language::Russian, *failure))
                   : std::string();
}

// Cases are written in UTF-8 for reading; files and names are Windows-1251.
KeyValues cp1251(const KeyValues& keyValues) {
    KeyValues result;
    for (const auto& [key, value] : keyValues) {
        result.emplace_back(fromUtf8(key), fromUtf8(value));
    }
    return result;
}

// Names come back as UTF-8 bytes. The order of a directory listing is not specified, so callers
// compare the count or a list of a single name.
std::vector<std::string> folderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::u8string name = entry.path().filename().u8string();
        names.emplace_back(name.begin(), name.end());
    }
    return names;
}

class ProfileFileTest : public ::testing::Test {
protected:
    std::filesystem::path iniPath() const {
        return m_folder.path() / verbilon::test::utf8Path("Параметры.ini");
    }

    TempFolder m_folder;
};

// --- reading ---------------------------------------------------------------------------------

struct ReadCase {
    const char* name;
    const char* file;
    const char* section;
    const char* key;
    // Nothing means that the key is not found, which differs from an empty string, a key that is
    // present with an empty value.
    std::optional<std::string> expected;
};

class ProfileRead : public ProfileFileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ProfileRead, FindsTheValueByTheProfileRules) {
    const ReadCase& c = GetParam();
    writeBytes(iniPath(), fromUtf8(c.file));
    const auto value = ProfileFile(iniPath()).read().value(fromUtf8(c.section), fromUtf8(c.key));
    if (c.expected) {
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(*value, fromUtf8(*c.expected));
    } else {
        // The value is printed only if the check fails, and then there is one, so the dereference
        // is not reached for an empty optional.
        EXPECT_FALSE(value.has_value()) << *value;
    }
}

// Each row holds one rule of reading. One matching pair of quotes comes off, so ""x"" gives "x" in
// quotes, while a lone or unmatched quote stays. Of two equal keys the first counts, and of two
// equal sections also the first: a key found only in the second is not found at all. A line
// without an equals sign is passed over, and so is one that starts with a semicolon.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileRead,
    ::testing::Values(
        ReadCase{"Plain", "[Форма]\r\nLeft=10\r\nTop=20\r\n", "Форма", "Top", "20"},
        ReadCase{"SectionInCapitalsKeyInSmallLetters", "[ФОРМА]\r\nleft=-4\r\n", "Форма", "Left",
                 "-4"},
        ReadCase{"CyrillicKeyInOtherCase", "[НАСТРОЙКИ]\r\nПРИВОДИТЬ К НИЖНЕМУ РЕГИСТРУ=1\r\n",
                 "Настройки", "приводить к нижнему регистру", "1"},
        ReadCase{"YoMatchesItsCapital", "[Ёж]\r\nЁлка=1\r\n", "ёж", "ёлка", "1"},
        ReadCase{"BlanksAroundNamesAndValue", "  [ Форма ]  \r\n \t Left \t= \t 7 \t\r\n", "Форма",
                 "Left", "7"},
        ReadCase{"EmptyValueIsPresent", "[Настройки]\r\nсимволы=\r\n", "Настройки", "символы", ""},
        ReadCase{"BlankValueIsPresentAndEmpty", "[S]\r\nk=  \t\r\n", "S", "k", ""},
        ReadCase{"DoubleQuotesRemoved", "[S]\r\nk= \" а б \" \r\n", "S", "k", " а б "},
        ReadCase{"SingleQuotesRemoved", "[S]\r\nk='абв'\r\n", "S", "k", "абв"},
        ReadCase{"OnlyOnePairOfQuotesRemoved", "[S]\r\nk=\"\"x\"\"\r\n", "S", "k", "\"x\""},
        ReadCase{"UnmatchedQuotesKept", "[S]\r\nk=\"abc'\r\n", "S", "k", "\"abc'"},
        ReadCase{"LoneQuoteKept", "[S]\r\nk=\"\r\n", "S", "k", "\""},
        ReadCase{"InnerQuotesKept", "[S]\r\nk=a\"b\"\r\n", "S", "k", "a\"b\""},
        ReadCase{"ValueContainsEquals", "[S]\r\nk=a=b\r\n", "S", "k", "a=b"},
        ReadCase{"NoFinalLineEnd", "[S]\r\na=1\r\nk=last", "S", "k", "last"},
        ReadCase{"LfOnlyLines", "[S]\na=1\nk=2\n[T]\nk=3\n", "S", "k", "2"},
        ReadCase{"FirstDuplicateKeyWins", "[S]\r\nk=1\r\nK=2\r\n", "S", "k", "1"},
        ReadCase{"FirstDuplicateSectionWins", "[S]\r\nk=1\r\n[s]\r\nk=2\r\n", "S", "k", "1"},
        ReadCase{"OnlyTheFirstOfDuplicateSectionsCounts", "[S]\r\na=1\r\n[s]\r\nk=2\r\n", "S", "k",
                 std::nullopt},
        ReadCase{"KeyLineWithoutEqualsIsNoKey", "[S]\r\nk\r\nk=2\r\n", "S", "k", "2"},
        ReadCase{"KeyLineWithoutEqualsAlone", "[S]\r\nk\r\n", "S", "k", std::nullopt},
        ReadCase{"KeyInAnotherSection", "[S]\r\na=1\r\n[T]\r\nk=2\r\n", "S", "k", std::nullopt},
        ReadCase{"KeyBeforeEverySection", "k=1\r\n[S]\r\na=1\r\n", "S", "k", std::nullopt},
        ReadCase{"MissingSection", "[T]\r\nk=1\r\n", "S", "k", std::nullopt},
        ReadCase{"SectionNameMustMatchWhole", "[Sx]\r\nk=1\r\n", "S", "k", std::nullopt},
        ReadCase{"CommentLineIsNotTheKey", "[S]\r\n;k=1\r\nk=2\r\n", "S", "k", "2"},
        ReadCase{"EmptyFile", "", "S", "k", std::nullopt}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Reading needs no check that the file exists: values are absent and integer() gives back the
// default it was passed.
TEST_F(ProfileFileTest, AMissingFileHasNoKeys) {
    const ProfileFile file(iniPath());
    EXPECT_FALSE(file.read().value("S", "k").has_value());
    EXPECT_EQ(file.read().integer("S", "k", 650), 650);
}

#ifndef _WIN32
// Something under the settings file's name that is no regular file: it has no keys, reading it
// never waits, and a write leaves it as it was.
struct NotAFileCase {
    const char* name;
    // Makes the thing at the given path. A plain function pointer is enough, as the lambdas in the
    // table capture nothing.
    void (*make)(const std::filesystem::path& path);
    std::filesystem::file_type type; // of what the name leads to, before and after
    // Prints the name of the case instead of the raw bytes of the struct, which hold a pointer.
    friend void PrintTo(const NotAFileCase& c, std::ostream* out) { *out << c.name; }
};

class ProfileNotAFile : public ProfileFileTest,
                        public ::testing::WithParamInterface<NotAFileCase> {};

TEST_P(ProfileNotAFile, HasNoKeysAndIsNotWritten) {
    const NotAFileCase& c = GetParam();
    // Must come before the file is touched: the checks below are about what already stands at the
    // path.
    c.make(iniPath());
    const ProfileFile file(iniPath());
    EXPECT_FALSE(file.read().value("S", "k").has_value());
    EXPECT_EQ(file.read().integer("S", "k", 650), 650);
    EXPECT_TRUE(file.write("S", {{"k", "2"}}).has_value());
    // status() follows links, so for the device this is the type of what the link leads to, as in
    // the table.
    EXPECT_EQ(std::filesystem::status(iniPath()).type(), c.type);
    // One entry means that the refused write left no temporary file behind.
    EXPECT_EQ(folderEntries(m_folder.path()), std::vector<std::string>{"Параметры.ini"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileNotAFile,
    ::testing::Values(NotAFileCase{"Folder",
                                   [](const std::filesystem::path& path) {
                                       // Creates the folder at the path and another one inside it,
                                       // so the folder under the settings file's name is not
                                       // empty.
                                       std::filesystem::create_directories(path / "[S]");
                                   },
                                   std::filesystem::file_type::directory},
                      // Nobody ever writes into it: opening it to read would wait for ever.
                      NotAFileCase{"Fifo",
                                   [](const std::filesystem::path& path) {
                                       // A failed assertion leaves this lambda, not the test that
                                       // called it, but the failure is still recorded.
                                       ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
                                   },
                                   std::filesystem::file_type::fifo},
                      // Endless: reading it whole would never end.
                      NotAFileCase{"Device",
                                   [](const std::filesystem::path& path) {
                                       std::filesystem::create_symlink("/dev/zero", path);
                                   },
                                   std::filesystem::file_type::character}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });
#endif

// A file over 1 MiB is read in blocks for the lines the profile rules look at: its keys read as a
// small file's would, and a write changes it exactly as it would change a small one, and keeps all
// the rest.
struct LargeCase {
    const char* name;
    std::string before;
    // Keeps the file's contents, over a million characters, out of the test output.
    friend void PrintTo(const LargeCase& c, std::ostream* out) { *out << c.name; }
};

class ProfileLargeFile : public ProfileFileTest, public ::testing::WithParamInterface<LargeCase> {};

// Compares the file class with ProfileText on the same bytes: first what both read, then what both
// hold after the same keys are set. The expected result is thus computed by the small-file rules
// and not written out for each case.
TEST_P(ProfileLargeFile, IsWrittenAroundItsOtherBytes) {
    const std::string before = GetParam().before;
    writeBytes(iniPath(), before);
    const ProfileFile file(iniPath());
    // The size of the whole file does not matter here: the filler is one comment line, and the
    // limit is about the lines of keys.
    EXPECT_FALSE(file.isTooLarge());
    const verbilon::ProfileText small(before);
    // The keys cover one that is replaced, one that stands elsewhere or nowhere, and one that no
    // case contains. Both sections are asked, so a key taken from the wrong one shows up.
    for (const char* key : {"k", "x", "new"}) {
        EXPECT_EQ(file.read().value("S", key), small.value("S", key)) << key;
        EXPECT_EQ(file.read().value("T", key), small.value("T", key)) << key;
    }
    const KeyValues keys = {{"k", "2"}, {"new", "3"}};
    // The section is named in a small letter while most cases have "[S]", so finding it must
    // ignore case here too. Otherwise a second section would be added at the end.
    ASSERT_FALSE(file.write("s", keys));
    verbilon::ProfileText expected(before);
    for (const auto& [key, value] : keys) {
        expected.set("s", key, value);
    }
    // Compared inside EXPECT_TRUE, because EXPECT_EQ would print both strings of over a megabyte
    // on a failure.
    EXPECT_TRUE(readBytes(iniPath()) == expected.bytes());
    EXPECT_EQ(folderEntries(m_folder.path()), std::vector<std::string>{"Параметры.ini"});
}

// One comment line of 1,048,576 semicolons and a line end, 1,048,578 bytes in all, so a file that
// contains it is over 1 MiB by the filler alone.
const std::string filler = std::string(1 << 20, ';') + "\r\n";

// The cases move the section around the filler: before it, between two of them, after it without a
// final line end, twice, or not there at all. In the last one 65,534 semicolons and a line end
// make 65,536 bytes, so the header begins exactly at a multiple of 64 KiB.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileLargeFile,
    ::testing::Values(
        LargeCase{"SectionFirst", "[S]\r\nk=1\r\n\r\n[T]\r\n" + filler},
        LargeCase{"SectionInTheMiddle", filler + "[T]\r\nk=0\r\n [s] \r\nk =1\r\n[U]\r\n" + filler},
        LargeCase{"SectionLast", "[T]\r\n" + filler + "[S]\nk=1"},
        LargeCase{"SectionTwiceOnlyTheFirstCounts", "[S]\r\nk=1\r\n" + filler + "[S]\r\nk=5\r\n"},
        LargeCase{"NoSectionAfterALastLineWithoutEnd", "[T]\r\n" + filler + "x=1"},
        LargeCase{"NoSectionAfterABlankLine", filler + "\r\n"},
        LargeCase{"HeaderAcrossReadBlocks",
                  std::string((1 << 16) - 2, ';') + "\r\n[S]\r\nk=1\r\n" + filler}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Keys whose lines pass 1 MiB, or a line too long to judge, cannot be read: the file has no keys
// and is not written, so that no value of it is replaced by one the program did not read.
TEST_F(ProfileFileTest, KeysTooManyToReadAreNeitherReadNorReplaced) {
    // The key that is asked for stands at the very top. Not finding it shows that the whole file
    // is refused, not just the part beyond the limit.
    std::string manyKeys = "[S]\r\nk=1\r\n";
    // Each line adds at least 47 bytes, and the loop stops with the first line that takes the text
    // past 1,048,576.
    for (int i = 0; manyKeys.size() <= (1 << 20); ++i) {
        manyKeys += "key" + std::to_string(i) + "=" + std::string(40, 'v') + "\r\n";
    }
    // Three ways past the limit: many short keys, one overlong header and one overlong value. In
    // the second the key itself is an ordinary short line, and it is still not read.
    for (const std::string& before :
         {manyKeys, "[S]\r\nk=1\r\n[" + std::string(1 << 20, 'T') + "]\r\n",
          "[S]\r\nk=" + std::string((1 << 20) + 1, 'v') + "\r\n"}) {
        writeBytes(iniPath(), before);
        const ProfileFile file(iniPath());
        // A caller can tell this state from a file that merely lacks the key, since value() gives
        // nothing in both.
        EXPECT_TRUE(file.isTooLarge());
        EXPECT_FALSE(file.read().value("S", "k").has_value());
        EXPECT_TRUE(file.write("S", {{"k", "2"}}).has_value());
        // Refusing the write matters because the program never saw the old values; the file has to
        // keep each byte.
        EXPECT_TRUE(readBytes(iniPath()) == before);
    }
}

#ifndef _WIN32
// The attempt runs in a child process, since giving up the superuser's rights cannot be undone in
// the test itself. The group is changed before the user: after the user is changed, the right to
// change the group would be gone.
TEST_F(ProfileFileTest, AFileThatCannotBeReadHasNoKeys) {
    writeBytes(iniPath(), "[S]\r\nk=1\r\n");
    std::filesystem::permissions(iniPath(), std::filesystem::perms::none);
    // Read by a user who is not the superuser, who could read it anyway.
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
                // The exit code says what went wrong: 3 if the rights could not be given up, 1 if
                // a value was read, 2 if the write reported success. Zero means that nothing was
                // read and the write failed.
                std::_Exit(3);
            }
            const ProfileFile file(iniPath());
            std::_Exit(file.read().value("S", "k") ? 1 : file.write("S", {{"k", "2"}}) ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
    // Gives the owner the right to read again, without which the check below could not open the
    // file.
    std::filesystem::permissions(iniPath(), std::filesystem::perms::owner_read);
    EXPECT_EQ(readBytes(iniPath()), "[S]\r\nk=1\r\n");
}
#endif

// The quotes come off before the cut: 3000 letters in quotes give 2047 letters with no quote among
// them. A value of exactly 2047 is kept whole, and it also stands on a last line without an end.
TEST_F(ProfileFileTest, LongValuesAreCutTo2047Characters) {
    const std::string longValue(3000, 'x');
    writeBytes(iniPath(), "[S]\r\nk=\"" + longValue + "\"\r\nexact=" + std::string(2047, 'y'));
    const ProfileFile file(iniPath());
    EXPECT_EQ(file.read().value("S", "k"), std::string(2047, 'x'));
    EXPECT_EQ(file.read().value("S", "exact"), std::string(2047, 'y'));
}

struct IntegerCase {
    const char* name;
    std::optional<std::string> value; // nothing: no key line
    std::int32_t expected;
};

class ProfileReadInteger : public ProfileFileTest,
                           public ::testing::WithParamInterface<IntegerCase> {};

// The default, 370, is not the result of any row with digits, so a default given by mistake cannot
// pass for a number that was read.
TEST_P(ProfileReadInteger, ReadsSignAndLeadingDigits) {
    const IntegerCase& c = GetParam();
    // Without a value the key line is left out entirely, while an empty value still writes "k=".
    writeBytes(iniPath(), "[S]\r\n" + (c.value ? "k=" + *c.value + "\r\n" : std::string()));
    EXPECT_EQ(ProfileFile(iniPath()).read().integer("S", "k", 370), c.expected);
}

// Reading stops at the first character that is no digit, so "12px" gives 12. Text without digits,
// or a sign alone, is 0 and not the default. The default is for a missing or empty value, and
// quotes around nothing count as empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileReadInteger,
    ::testing::Values(IntegerCase{"Positive", "800", 800}, IntegerCase{"Negative", "-4", -4},
                      IntegerCase{"Plus", "+12", 12}, IntegerCase{"LeadingDigitsOnly", "12px", 12},
                      IntegerCase{"NoDigitsIsZero", "abc", 0},
                      IntegerCase{"SignAloneIsZero", "-", 0}, IntegerCase{"Quoted", "\"25\"", 25},
                      IntegerCase{"Blanks", " \t 33 ", 33},
                      IntegerCase{"EmptyGivesDefault", "", 370},
                      IntegerCase{"QuotedEmptyGivesDefault", "''", 370},
                      IntegerCase{"MissingGivesDefault", std::nullopt, 370}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// --- writing ---------------------------------------------------------------------------------

struct WriteCase {
    // Also becomes part of the test's name, so it has to be unique in its table and made of
    // letters, digits and underscores.
    const char* name;
    std::optional<std::string> before; // nothing: no file
    const char* section;
    // The order matters: keys that the section lacks are added in this order.
    KeyValues keyValues;
    // The whole file byte for byte, line ends included, once converted to Windows-1251.
    std::string after;
};

class ProfileWrite : public ProfileFileTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(ProfileWrite, ChangesOnlyTheLinesOfItsKeys) {
    const WriteCase& c = GetParam();
    if (c.before) {
        // An empty text here still creates a file of no bytes, which is a different case from
        // having no file.
        writeBytes(iniPath(), fromUtf8(*c.before));
    }
    const ProfileFile file(iniPath());
    const auto failure = file.write(fromUtf8(c.section), cp1251(c.keyValues));
    // Stops the case at once if the write failed, and prints the reason as the program would word
    // it.
    ASSERT_FALSE(failure.has_value()) << said(failure);
    EXPECT_EQ(readBytes(iniPath()), fromUtf8(c.after));
    // What was written reads back; the first of duplicate keys is the one read.
    for (const auto& [key, value] : cp1251(c.keyValues)) {
        // Only the presence of the key is checked, because one row writes the same key twice and
        // both entries then read back the last value.
        EXPECT_TRUE(file.read().value(fromUtf8(c.section), key).has_value()) << key;
    }
    EXPECT_EQ(folderEntries(m_folder.path()).size(), 1u) << "a temporary file was left behind";
}

// A changed line keeps its key's spelling and the blanks up to the value, but loses those after
// it: "left = 5 " becomes "left = 7". A new key goes after the last line of its section that is
// not blank, comments included. A new section gets a blank line before it unless there is one
// already. CR LF is put on changed and added lines only, so "u=5" keeps its LF. For one key
// written twice, the second write finds the line added by the first and replaces its value.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileWrite,
    ::testing::Values(
        WriteCase{"MissingFileIsCreated",
                  std::nullopt,
                  "Форма",
                  {{"Left", "-4"}, {"Top", "10"}},
                  "[Форма]\r\nLeft=-4\r\nTop=10\r\n"},
        WriteCase{"EmptyFile", "", "S", {{"k", "v"}}, "[S]\r\nk=v\r\n"},
        WriteCase{"ValueReplacedInItsLine",
                  "; настройки\r\n[Другое]\r\nLeft=9\r\n\r\n[Форма]\r\nTop=1\r\nleft = 5 \r\n"
                  "странная строка\r\n",
                  "Форма",
                  {{"Left", "7"}},
                  "; настройки\r\n[Другое]\r\nLeft=9\r\n\r\n[Форма]\r\nTop=1\r\nleft = 7\r\n"
                  "странная строка\r\n"},
        WriteCase{"SectionFoundInCapitals",
                  "[ФОРМА]\r\nleft=1\r\n",
                  "Форма",
                  {{"Left", "5"}},
                  "[ФОРМА]\r\nleft=5\r\n"},
        WriteCase{"UnchangedValueLeavesTheFileAsItWas",
                  "[S]\r\n  k = 5\r\n",
                  "S",
                  {{"k", "5"}},
                  "[S]\r\n  k = 5\r\n"},
        WriteCase{"MissingKeyAfterTheLastNonBlankLineOfItsSection",
                  "[Форма]\r\nTop=1\r\n; конец\r\n\r\n\r\n[Б]\r\nx=1\r\n",
                  "Форма",
                  {{"Width", "3"}},
                  "[Форма]\r\nTop=1\r\n; конец\r\nWidth=3\r\n\r\n\r\n[Б]\r\nx=1\r\n"},
        WriteCase{"MissingKeyInAnEmptySection",
                  "[S]\r\n\r\n[T]\r\n",
                  "S",
                  {{"k", "v"}},
                  "[S]\r\nk=v\r\n\r\n[T]\r\n"},
        WriteCase{"MissingSectionAtTheEndAfterABlankLine",
                  "[A]\r\nx=1\r\n",
                  "Настройки",
                  {{"символы", "абв"}, {"приводить к нижнему регистру", "1"}},
                  "[A]\r\nx=1\r\n\r\n[Настройки]\r\nсимволы=абв\r\n"
                  "приводить к нижнему регистру=1\r\n"},
        WriteCase{"MissingSectionAfterAFinalBlankLine",
                  "[A]\r\nx=1\r\n\r\n",
                  "S",
                  {{"k", "v"}},
                  "[A]\r\nx=1\r\n\r\n[S]\r\nk=v\r\n"},
        WriteCase{"NoFinalLineEndAndMissingSection",
                  "[A]\r\nx=1",
                  "S",
                  {{"k", "v"}},
                  "[A]\r\nx=1\r\n\r\n[S]\r\nk=v\r\n"},
        WriteCase{"NoFinalLineEndAndMissingKey",
                  "[S]\r\na=1",
                  "S",
                  {{"k", "v"}},
                  "[S]\r\na=1\r\nk=v\r\n"},
        WriteCase{
            "NoFinalLineEndOnTheReplacedLine", "[S]\r\nk=1", "S", {{"k", "22"}}, "[S]\r\nk=22\r\n"},
        WriteCase{"NoFinalLineEndOnAnUnchangedLine", "[S]\r\nk=1", "S", {{"k", "1"}}, "[S]\r\nk=1"},
        WriteCase{"FirstOfDuplicateKeysReplaced",
                  "[S]\r\nk=1\r\nK=2\r\n",
                  "S",
                  {{"k", "9"}},
                  "[S]\r\nk=9\r\nK=2\r\n"},
        WriteCase{"MissingKeyGoesToTheFirstOfDuplicateSections",
                  "[S]\r\na=1\r\n[T]\r\n[s]\r\nk=2\r\n",
                  "S",
                  {{"k", "9"}},
                  "[S]\r\na=1\r\nk=9\r\n[T]\r\n[s]\r\nk=2\r\n"},
        WriteCase{
            "KeyLineWithoutEqualsKept", "[S]\r\nk\r\n", "S", {{"k", "1"}}, "[S]\r\nk\r\nk=1\r\n"},
        WriteCase{"ValueWithEquals", "[S]\r\nk=a=b\r\n", "S", {{"k", "c=d"}}, "[S]\r\nk=c=d\r\n"},
        WriteCase{"LfOnlyFileGetsCrLfOnlyOnTheLinesThatChange",
                  "[S]\nk=1\nu=5\n[T]\nx=1\n",
                  "S",
                  {{"k", "2"}, {"u", "5"}, {"m", "3"}},
                  "[S]\nk=2\r\nu=5\nm=3\r\n[T]\nx=1\n"},
        WriteCase{"LfOnlyFileWithoutFinalLineEndAndMissingSection",
                  "[A]\nx=1",
                  "S",
                  {{"k", "v"}},
                  "[A]\nx=1\r\n\r\n[S]\r\nk=v\r\n"},
        WriteCase{"SeveralKeysSomePresent",
                  "[Форма]\r\nWidth=800\r\n",
                  "Форма",
                  {{"Left", "75"}, {"Top", "-4"}, {"Width", "650"}, {"Height", "370"}, {"WS", "0"}},
                  "[Форма]\r\nWidth=650\r\nLeft=75\r\nTop=-4\r\nHeight=370\r\nWS=0\r\n"},
        WriteCase{"SameKeyTwiceInOneWriteLastValueStays",
                  std::nullopt,
                  "S",
                  {{"k", "1"}, {"K", "2"}},
                  "[S]\r\nk=2\r\n"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(ProfileFileTest, OtherBytesSurviveAWriteUnchanged) {
    // Bytes that are no text at all, a lone CR inside a line and a NUL stay as they were.
    const std::string odd = std::string("\xFF\x98\x00 x\ry", 7);
    // The odd line stands both in the section that is written and in the next one, where it ends
    // the file without a line end. The length of 7 is given when it is built, because the text
    // would otherwise stop at its zero byte.
    writeBytes(iniPath(), "[S]\r\n" + odd + "\r\nk=1\r\n[T]\r\n" + odd);
    ASSERT_FALSE(ProfileFile(iniPath()).write("S", {{"k", "2"}}));
    EXPECT_EQ(readBytes(iniPath()), "[S]\r\n" + odd + "\r\nk=2\r\n[T]\r\n" + odd);
}

#ifndef _WIN32
// A write that put a new file at the link's own path would turn the link into a plain file and
// leave real.ini with the old value.
TEST_F(ProfileFileTest, ALinkIsFollowedAndThePermissionsStay) {
    namespace fs = std::filesystem;
    const auto real = m_folder.path() / "real.ini";
    writeBytes(real, "[S]\r\nk=1\r\n");
    // Access for the owner alone, narrower than files usually get, so a replacement made with
    // default permissions would be noticed below.
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
    // The relative target is resolved from the folder that holds the link, which is the folder of
    // real.ini.
    fs::create_symlink("real.ini", iniPath());
    ASSERT_FALSE(ProfileFile(iniPath()).write("S", {{"k", "2"}}));
    EXPECT_TRUE(fs::is_symlink(iniPath()));
    EXPECT_EQ(readBytes(real), "[S]\r\nk=2\r\n");
    EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}
#endif

// --- failures --------------------------------------------------------------------------------

class ProfileWriteFailure : public ProfileFileTest {
protected:
    // Each test of this group starts with a good file in place, so a failed write has something to
    // lose.
    void SetUp() override { writeBytes(iniPath(), m_old); }
    // Two checks in one: the old bytes are unchanged, and the settings file is the single entry of
    // the folder. Tests that create something else there cannot use it.
    void expectOldFileWhole() const {
        EXPECT_EQ(readBytes(iniPath()), m_old);
        EXPECT_EQ(folderEntries(m_folder.path()).size(), 1u);
    }

    const std::string m_old = "[S]\r\nk=1\r\n[T]\r\nx=1\r\n";
};

// On POSIX systems a file may be replaced by renaming another over it even when it is read-only,
// since that needs rights to the folder alone. The read-only mode therefore has to be respected on
// purpose, and reported with a reason of its own.
TEST_F(ProfileWriteFailure, AReadOnlyFileIsNotReplaced) {
    std::filesystem::permissions(iniPath(), std::filesystem::perms::owner_read |
                                                std::filesystem::perms::group_read |
                                                std::filesystem::perms::others_read);
    const auto failure = ProfileFile(iniPath()).write("S", {{"k", "2"}});
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->reason, ProfileFailure::Reason::ReadOnly);
    EXPECT_NE(said(failure).find(fromUtf8("только для чтения")), std::string::npos)
        << said(failure);
    expectOldFileWhole();
}

// A failed write must not leave anything inside the folder either, such as a temporary file.
TEST_F(ProfileWriteFailure, APathThatIsAFolderIsNotTouched) {
    const auto folder = m_folder.path() / "folder.ini";
    std::filesystem::create_directory(folder);
    EXPECT_TRUE(ProfileFile(folder).write("S", {{"k", "2"}}).has_value());
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// Writing creates a missing file but not a missing folder, and the settings file one level up is
// not written in its place.
TEST_F(ProfileWriteFailure, AMissingFolderIsReported) {
    const auto path = m_folder.path() / "missing" / verbilon::test::utf8Path("Параметры.ini");
    const auto failure = ProfileFile(path).write("S", {{"k", "2"}});
    ASSERT_TRUE(failure.has_value());
    EXPECT_FALSE(std::filesystem::exists(path.parent_path()));
    expectOldFileWhole();
}

// Names and values that would not read back as they were written are refused. The first value
// would add a section of its own to the file, "a=b" would read back as the key "a" with the value
// "b=2", and "[T]" would become a header, also behind blanks, since those around names are
// ignored. Empty names are refused as well.
TEST_F(ProfileWriteFailure, LineBreaksInNamesOrValuesAreRefused) {
    const ProfileFile file(iniPath());
    EXPECT_TRUE(file.write("S", {{"k", "2\r\n[T]\r\nx=evil"}}).has_value());
    EXPECT_TRUE(file.write("S", {{"k\nx", "2"}}).has_value());
    EXPECT_TRUE(file.write("S\r\n[T", {{"k", "2"}}).has_value());
    EXPECT_EQ(said(file.write("S", {{"a=b", "2"}})), fromUtf8("Недопустимое имя ключа «a=b»"));
    EXPECT_TRUE(file.write("S", {{"[T]", "2"}}).has_value());
    EXPECT_TRUE(file.write("S", {{" \t[T]", "2"}}).has_value());
    EXPECT_EQ(said(file.write("S]", {{"k", "2"}})), fromUtf8("Недопустимое имя раздела «S]»"));
    EXPECT_TRUE(file.write("", {{"k", "2"}}).has_value());
    EXPECT_TRUE(file.write("S", {{"", "2"}}).has_value());
    // Nothing is written when one key of several is refused.
    EXPECT_TRUE(file.write("S", {{"k", "2"}, {"m", "\n"}}).has_value());
    // Checked once after all the attempts. In the last of them "k" alone would have been accepted,
    // so the keys must all be checked before the first change reaches the file.
    expectOldFileWhole();
}

#ifndef _WIN32
// Without the right to write in the folder, no new file can be made beside the old one. The write
// has to report this, not damage the old file in trying another way.
TEST_F(ProfileWriteFailure, AReadOnlyFolderLeavesTheOldFileWhole) {
    namespace fs = std::filesystem;
    fs::permissions(m_folder.path(),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // The write runs in a child process that is not the superuser, who could write anyway; it must
    // still read the folder and the file, whatever the umask made them.
    fs::permissions(m_folder.path(), fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::add);
    // After the change of user the child may be neither the owner nor in the group, so the right
    // to read has to be given to others.
    fs::permissions(iniPath(), fs::perms::others_read, fs::perm_options::add);
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
                // Code 3 means the rights could not be given up, 1 that the write reported no
                // failure, and 2 that it reported one but the file had changed. Zero is the
                // expected end.
                std::_Exit(3);
            }
            const auto failure = ProfileFile(iniPath()).write("S", {{"k", "2"}});
            std::_Exit(!failure ? 1 : readBytes(iniPath()) != m_old ? 2 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    // Looked at again from the parent process, which also counts the entries, so a temporary file
    // left by the child would be found.
    expectOldFileWhole();
}
#endif

} // namespace
