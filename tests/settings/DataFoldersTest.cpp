/*
 * Checks where the program keeps its dictionary and settings: beside itself when portable, or in
 * the user's own folders when installed. A fixture builds a small installation tree and a home in
 * a temporary folder and passes in made-up environment variables, so the real home is not
 * consulted. A test arranges folders and variables first, then calls find(), which makes the
 * choice, and in some cases prepare(), which creates the user's folders and copies the starter
 * dictionary.
 */
#include "settings/DataFolders.h"

#include "support/FileBytes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <map>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace verbilon {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::TempFolder;
using test::writeBytes;

// Built from a u8 literal, so the path is read as UTF-8 whatever the platform's narrow encoding
// is.
const fs::path DictionaryName(u8"Словари");

// A prefix with bin/ and, where asked, an installed starter dictionary; a home folder.
class DataFoldersTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each one starts with an empty bin and an
    // empty home, and without a starter until it calls installStarter().
    DataFoldersTest() {
        fs::create_directories(bin());
        fs::create_directories(home());
    }
    fs::path bin() const { return root.path() / "prefix" / "bin"; }
    fs::path home() const { return root.path() / "home"; }
    fs::path starter() const {
        return root.path() / "prefix" / "share" / "verbilon" / DictionaryName;
    }
    // The starter file is made read-only, as an installed file may be, so that the first-use test
    // can tell whether the user's copy became writable.
    void installStarter() {
        fs::create_directories(starter());
        writeBytes(starter() / fs::path(u8"К.txt"), "\xea\xee\xf2\r\n");
        fs::permissions(starter() / fs::path(u8"К.txt"),
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    // The returned function keeps a pointer to the fixture and reads the map when it is called.
    // Changes to variables therefore count up to the call of find(), and the function must not
    // outlive the fixture. A name that is not in the map counts as unset.
    DataFolders::Environment environment() const {
        return [this](const char* name) -> std::optional<std::string> {
            const auto found = variables.find(name);
            if (found == variables.end()) {
                return std::nullopt;
            }
            return found->second;
        };
    }
    DataFolders find() const { return DataFolders::find(bin(), environment()); }
    // u8string() gives char8_t characters in C++20, which do not convert to std::string by
    // themselves, so the bytes are copied across.
    static std::string utf8(const fs::path& path) {
        const std::u8string name = path.u8string();
        return {name.begin(), name.end()};
    }
#ifdef _WIN32
    fs::path userDictionary() const {
        return home() / fs::path(u8"Вербилон") / DictionaryName;
    }
    fs::path userSettingsFolder() const {
        return home() / fs::path(u8"Вербилон");
    }
#else
    fs::path userDictionary() const {
        return home() / ".local" / "share" / "verbilon" / DictionaryName;
    }
    fs::path userSettingsFolder() const {
        return home() / ".config" / "verbilon";
    }
#endif

    TempFolder root;
    // Must stay declared after root: its initializer calls home(), which reads root, and members
    // are initialized in the order of their declaration. HOME and APPDATA both name the same
    // folder, so one fixture serves both platforms.
    std::map<std::string, std::string> variables{{"HOME", utf8(home())}, {"APPDATA", utf8(home())}};
};

// With no starter and a writable folder, both paths stay beside the program, and prepare()
// succeeds without creating anything under the home.
TEST_F(DataFoldersTest, AWritableFolderWithoutAStarterIsPortable) {
    const DataFolders folders = find();
    EXPECT_FALSE(folders.installed());
    EXPECT_EQ(folders.dictionary(), bin() / DictionaryName);
    EXPECT_EQ(folders.settingsFile(), bin() / fs::path(u8"Параметры.ini"));
    EXPECT_EQ(folders.prepare(), std::nullopt);
    EXPECT_FALSE(fs::exists(home() / ".local")) << "a portable copy writes nothing in the home";
}

// The starter alone would mean an installed copy, as the next test shows. A dictionary folder
// already in bin outweighs it.
TEST_F(DataFoldersTest, ADictionaryBesideTheProgramKeepsItPortable) {
    installStarter();
    fs::create_directory(bin() / DictionaryName);
    EXPECT_FALSE(find().installed());
}

TEST_F(DataFoldersTest, AnInstalledStarterSendsTheUserToTheHomeFolders) {
    installStarter();
    const DataFolders folders = find();
    EXPECT_TRUE(folders.installed());
    EXPECT_EQ(folders.dictionary(), userDictionary());
    EXPECT_EQ(folders.settingsFile(), userSettingsFolder() / fs::path(u8"Параметры.ini"));
}

#ifdef _WIN32
TEST_F(DataFoldersTest, AnAppDataThatIsNotAbsoluteKeepsTheProgramPortable) {
    installStarter();
    variables["APPDATA"] = "relative";
    EXPECT_FALSE(find().installed());
}

TEST_F(DataFoldersTest, TheProcessEnvironmentIsReadInUnicode) {
    ASSERT_EQ(_wputenv(L"VERBILON_TEST_FOLDER=C:\\\u0421\u043b\u043e\u0432\u0430"), 0);
    // The value was set through the wide call and must come back as UTF-8. The cast is needed
    // because a u8 literal consists of char8_t in C++20.
    EXPECT_EQ(DataFolders::processEnvironment()("VERBILON_TEST_FOLDER"),
              std::string(reinterpret_cast<const char*>(u8"C:\\Слова")));
    EXPECT_EQ(DataFolders::processEnvironment()("VERBILON_TEST_UNSET"), std::nullopt);
}
#endif

// Each variable is judged by itself: the absolute data folder is taken, while the relative
// configuration folder falls back to .config in the home.
TEST_F(DataFoldersTest, XdgFoldersWinWhenTheyAreAbsolute) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows keeps each user's folders in %APPDATA%";
#endif
    installStarter();
    variables["XDG_DATA_HOME"] = (root.path() / "data").string();
    variables["XDG_CONFIG_HOME"] = "relative/config"; // not absolute: ignored
    const DataFolders folders = find();
    EXPECT_EQ(folders.dictionary(), root.path() / "data" / "verbilon" / DictionaryName);
    EXPECT_EQ(folders.settingsFile().parent_path(), home() / ".config" / "verbilon");
}

TEST_F(DataFoldersTest, AFolderThatCannotBeWrittenIsInstalled) {
#ifdef _WIN32
    GTEST_SKIP() << "a folder's write permission on Windows is an access list, not a mode bit";
#else
    // Mode bits do not stop the superuser from writing, so the folder would still count as
    // writable.
    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes every folder";
    }
    // find() has to run while the write bits are off. They go back on before the first check, so
    // the checks below also show that the choice made by find() is kept.
    fs::permissions(bin(),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const DataFolders folders = find();
    fs::permissions(bin(), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_TRUE(folders.installed());
    EXPECT_EQ(folders.prepare(), std::nullopt);
    EXPECT_TRUE(fs::is_directory(folders.dictionary()));
    EXPECT_TRUE(fs::is_empty(folders.dictionary())) << "no starter dictionary to copy";
#endif
}

TEST_F(DataFoldersTest, TheFirstUseCopiesTheStarterAndLaterUsesKeepTheUsersWords) {
    installStarter();
    const DataFolders folders = find();
    ASSERT_EQ(folders.prepare(), std::nullopt);
    const fs::path letter = folders.dictionary() / fs::path(u8"К.txt");
    EXPECT_EQ(readBytes(letter), "\xea\xee\xf2\r\n");
    // The starter is read-only, so a copy that simply kept its mode would fail here.
    EXPECT_NE(fs::status(letter).permissions() & fs::perms::owner_write, fs::perms::none)
        << "the user's copy can grow";
    EXPECT_TRUE(fs::is_directory(folders.settingsFile().parent_path()));

    // The changed bytes stand for the user's own words. If the second prepare() copied the starter
    // again, the first bytes would be back.
    writeBytes(letter, "\xea\xe8\xf2\r\n");
    ASSERT_EQ(folders.prepare(), std::nullopt);
    EXPECT_EQ(readBytes(letter), "\xea\xe8\xf2\r\n");
    // Counts the entries of the folder that holds the dictionary; the one expected is the
    // dictionary itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(folders.dictionary().parent_path()),
                            fs::directory_iterator()),
              1)
        << "no partial copy is left beside it";
}

} // namespace
} // namespace verbilon
