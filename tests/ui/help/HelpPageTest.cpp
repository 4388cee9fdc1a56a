/*
 * Checks the text of the program's own help page in two ways. The topic test opens the page
 * through the main window's Help command and looks for phrases in the text as displayed. The
 * places test builds the page for Windows and for Linux directly, so both are checked on whichever
 * system the tests run, and compares which folders and programs each one names.
 */
#include "ui/help/HelpPage.h"

#include "support/UiTestSupport.h"

#include <QTextBrowser>

namespace verbilon::test {
namespace {

// The program's own help page, opened the way a user opens it, answers what surprises users.
struct HelpTopic {
    // Also becomes the end of the test's name, so it must be unique and made of ASCII letters and
    // digits.
    const char* name;
    // UTF-8 texts that must all be found, in any order.
    std::vector<const char*> phrases;
    friend void PrintTo(const HelpTopic& t, std::ostream* out) { *out << t.name; }
};

class HelpPageTest : public MainWiringTest, public ::testing::WithParamInterface<HelpTopic> {};

TEST_P(HelpPageTest, TellsTheTopic) {
    build();
    // The command is sent only after startup has shown the main window, as a user would do it.
    ASSERT_TRUE(waitUntilShown());
    route(Command::Help); // no "Справка.chm" in the working folder: the program's own page
    HelpWindow* help = helpWindow();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(help->isVisible());
    // Plain text, so formatting inside a phrase does not hide it and words that stand only in the
    // markup do not count.
    const QString page = named<QTextBrowser>(QStringLiteral("helpBrowser")).toPlainText();
    for (const char* phrase : GetParam().phrases) {
        // An EXPECT, so that one run names all the missing phrases of a topic.
        EXPECT_TRUE(page.contains(QString::fromUtf8(phrase))) << phrase;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Topics, HelpPageTest,
    ::testing::Values(
        HelpTopic{"ListNotSavedOnExit", {"Список не сохраняется при выходе", "Ctrl+S"}},
        HelpTopic{"ClearAndUndo", {"«Очистить» стирает весь список", "Ctrl+Z"}},
        HelpTopic{"SavedListsAreWindows1251", {"Windows-1251", "CR LF", "UTF-8"}},
        HelpTopic{"FieldKeepsTheAbbreviation",
                  {"Сокращение остаётся в поле", "Enter ещё раз", "другая фраза"}},
        HelpTopic{"DigitsAndSigns", {"Цифры, знаки и пробелы", "1.txt", "-.txt", "пустой файл"}},
        HelpTopic{"StoppingAHarvest",
                  {"Как остановить добавление из файла", "Закройте главное окно", "Ctrl+C"}},
        HelpTopic{"TakingBackAHarvest",
                  {"Отменить добавление", "Ctrl+Alt+Z", "после перезапуска", "не похож на текст"}},
        HelpTopic{"CopyingAPhrase", {"Копировать фразу", "Ctrl+C без выделения"}},
        HelpTopic{"Licences",
                  {"OpenCorpora", "CC BY-SA 3.0", "hunspell-ru", "WordNet", "SCOWL", "Qt", "LGPL",
                   "ATTRIBUTION.md"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Each system's page names its own places, and only those.
struct SystemPlaces {
    HelpSystem system;
    std::vector<const char*> own;
    // Pieces of the other system's places that must not be found. Short ones catch more: "APPDATA"
    // also excludes "%APPDATA%\\Вербилон".
    std::vector<const char*> others;
    friend void PrintTo(const SystemPlaces& p, std::ostream* out) {
        *out << (p.system == HelpSystem::Windows ? "Windows" : "Linux");
    }
};

class HelpPlacesTest : public ::testing::TestWithParam<SystemPlaces> {};

TEST_P(HelpPlacesTest, NameTheirOwnSystemsPlaces) {
    // This is the page's source, not its displayed text, which is why the search for leftover
    // comment marks below can find them.
    const QString page = helpPage(GetParam().system);
    for (const char* place : GetParam().own) {
        EXPECT_TRUE(page.contains(QString::fromUtf8(place))) << place;
    }
    for (const char* place : GetParam().others) {
        EXPECT_FALSE(page.contains(QString::fromUtf8(place))) << place;
    }
    EXPECT_FALSE(page.contains(QStringLiteral("<!--"))) << "no marks are left";
}

INSTANTIATE_TEST_SUITE_P(
    Systems, HelpPlacesTest,
    ::testing::Values(SystemPlaces{HelpSystem::Windows,
                                   {"%APPDATA%\\Вербилон", "verbilon.exe", "Документы",
                                    "licences\\Qt"},
                                   {"~/.local", "XDG", "man verbilon-cli", "домашней"}},
                      SystemPlaces{HelpSystem::Linux,
                                   {"~/.local/share/verbilon/Словари", "XDG_CONFIG_HOME",
                                    "man verbilon-cli", "домашней"},
                                   {"APPDATA", "verbilon.exe", "Program Files", "Документы"}}),
    [](const auto& testInfo) {
        // The parameter has no name field, so the test's name is made from the system.
        return std::string(testInfo.param.system == HelpSystem::Windows ? "Windows" : "Linux");
    });

} // namespace
} // namespace verbilon::test
