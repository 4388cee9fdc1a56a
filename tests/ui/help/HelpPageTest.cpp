#include "support/UiTestSupport.h"

#include <QTextBrowser>

namespace verbilon::test {
namespace {

// The program's own help page, opened the way a user opens it, answers what surprises users.
struct HelpTopic {
    const char* name;
    std::vector<const char*> phrases;
    friend void PrintTo(const HelpTopic& t, std::ostream* out) { *out << t.name; }
};

class HelpPageTest : public MainWiringTest, public ::testing::WithParamInterface<HelpTopic> {};

TEST_P(HelpPageTest, TellsTheTopic) {
    build();
    ASSERT_TRUE(waitUntilShown());
    route(Command::Help); // no "Справка.chm" in the working folder: the program's own page
    HelpWindow* help = helpWindow();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(help->isVisible());
    const QString page = named<QTextBrowser>(QStringLiteral("helpBrowser")).toPlainText();
    for (const char* phrase : GetParam().phrases) {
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
                  {"Как остановить добавление из файла", "Закройте главное окно", "Ctrl+C"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
} // namespace verbilon::test
