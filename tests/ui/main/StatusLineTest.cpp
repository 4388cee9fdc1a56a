#include "support/UiTestSupport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QStatusBar>

namespace verbilon::test {
namespace {

// A whole program, shown, whose status line tells what adding words did.
class StatusLineTest : public MainWiringTest {
protected:
    void SetUp() override {
        MainWiringTest::SetUp();
        build();
        ASSERT_TRUE(waitUntilShown());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));
        ASSERT_FALSE(statusLine().isVisible());
    }

    QStatusBar& statusLine() const { return named<QStatusBar>("statusLine"); }
    QString told() const {
        return statusLine().isVisible() ? statusLine().currentMessage() : QString();
    }

    void harvest(const fs::path& input) {
        m_desktop.dialogAnswers.push_back(FileDialogAnswer{qtPathOf(input), {}});
        route(Command::Harvest);
    }
};

TEST_F(StatusLineTest, AWordAddedIsToldAsFiledAndAFailureOnlyInItsBox) {
    settingsWindow().findChild<QCheckBox*>(QStringLiteral("lowerCaseBox"))->setChecked(true);
    route(Command::AddWord);
    auto* wordEdit = addWordWindow().findChild<QLineEdit*>(QStringLiteral("wordEdit"));
    typeText(wordEdit, QStringLiteral("Кот"));
    QWidget* focus = QApplication::focusWidget();
    pressKey(wordEdit, Qt::Key_Return);

    EXPECT_EQ(told(), QStringLiteral("Добавлено слово «кот»"));
    EXPECT_EQ(readBytes(dictionary() / fs::path(u8"к.txt")), cp("кот\r\n"));
    EXPECT_TRUE(m_desktop.boxes.empty());
    EXPECT_EQ(QApplication::focusWidget(), focus) << "the line takes no focus";

    wordEdit->setText(QStringLiteral("/etc"));
    pressKey(wordEdit, Qt::Key_Return);
    ASSERT_EQ(m_desktop.boxes.size(), 1u);
    EXPECT_EQ(m_desktop.boxes[0].text, QStringLiteral("Не удалось добавить в словарь слово «/etc»: "
                                                      "символ «/» не может стоять в имени файла."));
    EXPECT_EQ(told(), QString()) << "nothing was added";
}

struct HarvestCase {
    int words;
    const char* told;
    friend void PrintTo(const HarvestCase& c, std::ostream* out) { *out << c.words; }
};

class HarvestCount : public StatusLineTest, public ::testing::WithParamInterface<HarvestCase> {};

TEST_P(HarvestCount, AHarvestEndsWithTheFileAndTheWordsAdded) {
    std::string text;
    for (int k = 0; k < GetParam().words; ++k) {
        text += cp(k % 10 == 9 ? "нос\r\n" : "нос ");
    }
    writeBytes(file("книга.txt"), text);
    harvest(file("книга.txt"));

    EXPECT_EQ(told(), QString::fromUtf8(GetParam().told));
    EXPECT_TRUE(m_desktop.boxes.empty());
    EXPECT_FALSE(progressBar().isVisible());
    EXPECT_EQ(QApplication::focusWidget(), &abbreviationEdit());
}

INSTANTIATE_TEST_SUITE_P(
    Counts, HarvestCount,
    ::testing::Values(HarvestCase{0, "Из файла книга.txt добавлено 0 слов"},
                      HarvestCase{1, "Из файла книга.txt добавлено 1 слово"},
                      HarvestCase{23, "Из файла книга.txt добавлено 23 слова"},
                      HarvestCase{81234, "Из файла книга.txt добавлено 81\u00A0234 слова"}));

// The settings window's boxes for a clean harvest, ticked as a user does: the line tells the
// words left out, and only then.
TEST_F(StatusLineTest, ACleanHarvestTellsTheWordsLeftOut) {
    writeBytes(file("book.txt"), cp("Мы видели Москву и кошек.\r\n"));
    for (const char* box : {"baseFormBox", "contentOnlyBox"}) {
        auto* check = settingsWindow().findChild<QCheckBox*>(QString::fromLatin1(box));
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(5, check->height() / 2));
    }
    harvest(file("book.txt"));
    EXPECT_EQ(told(), QStringLiteral("Из файла book.txt добавлено 2 слова, пропущено 3 слова"));
    EXPECT_EQ(readBytes(dictionary() / fs::path(u8"в.txt")), cp("видеть\r\n"));
    EXPECT_EQ(readBytes(dictionary() / fs::path(u8"к.txt")), cp("кошка\r\n"));
}

TEST_F(StatusLineTest, WordsNotStoredKeepTheirBoxAndTheLineCountsTheOthers) {
    settingsWindow()
        .findChild<QLineEdit*>(QStringLiteral("wordCharsEdit"))
        ->setText(QStringLiteral("Нинвакор/etc"));
    writeBytes(file("book.txt"), cp("Нива /etc норка\r\n"));
    harvest(file("book.txt"));

    ASSERT_EQ(m_desktop.boxes.size(), 1u);
    EXPECT_EQ(m_desktop.boxes[0].text,
              QStringLiteral("Не удалось добавить в словарь 1 слово из 3. Причина: символ «/» не "
                             "может стоять в имени файла."));
    EXPECT_EQ(told(), QStringLiteral("Из файла book.txt добавлено 2 слова"));
}

TEST_F(StatusLineTest, AFileThatCannotBeReadIsToldSoAndTheLastNewsGoes) {
    writeBytes(file("one.txt"), cp("нос"));
    harvest(file("one.txt"));
    ASSERT_EQ(told(), QStringLiteral("Из файла one.txt добавлено 1 слово"));

    harvest(file("нет.txt"));
    EXPECT_EQ(told(), QStringLiteral("Не удалось прочитать файл нет.txt"));
    EXPECT_TRUE(m_desktop.boxes.empty());
}

} // namespace
} // namespace verbilon::test
