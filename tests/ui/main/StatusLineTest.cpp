/*
 * Drives the program's main window through adding words, harvesting files and taking a harvest
 * back, then compares what the status line says with the message boxes recorded and the letter
 * files on disk. The fixture starts each of its tests with a shown, active window and a hidden
 * line. Its helpers hand a file to the harvest and read the line back, a hidden line counting as
 * empty text. Most tests run one command and check straight after it returns. The start-up test at
 * the end uses no fixture and makes its own folder and windows.
 */
#include "support/UiTestSupport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QStatusBar>

namespace verbilon::test {
namespace {

// A whole program, shown, whose status line tells what adding words did.
class StatusLineTest : public MainWiringTest {
protected:
    // The window must be active, since the tests send keys and compare the focus widget. The
    // hidden line at the start means any text seen later comes from the test's own actions.
    void SetUp() override {
        MainWiringTest::SetUp();
        build();
        ASSERT_TRUE(waitUntilShown());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));
        ASSERT_FALSE(statusLine().isVisible());
    }

    QStatusBar& statusLine() const { return named<QStatusBar>("statusLine"); }
    // A message still held by a hidden line is not reported, so comparing with QString() passes
    // both for a hidden line and for a shown one without text.
    QString told() const {
        return statusLine().isVisible() ? statusLine().currentMessage() : QString();
    }

    // The dialog's answer is queued before the command is routed, because callers check the
    // outcome as soon as this returns.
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
    // Taken before Return is pressed, so that the later comparison shows whether the news moved
    // the focus.
    QWidget* focus = QApplication::focusWidget();
    pressKey(wordEdit, Qt::Key_Return);

    EXPECT_EQ(told(), QStringLiteral("Добавлено слово «кот»"));
    EXPECT_EQ(readBytes(dictionary() / fs::path(u8"к.txt")), cp("кот\r\n"));
    EXPECT_TRUE(m_desktop.boxes.empty());
    EXPECT_EQ(QApplication::focusWidget(), focus) << "the line takes no focus";

    // Typed after a success, so the empty line checked below also shows that the news of «кот»
    // does not outlive a failure.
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
    // GoogleTest prints a failing parameter through this; the word count alone identifies the
    // case.
    friend void PrintTo(const HarvestCase& c, std::ostream* out) { *out << c.words; }
};

class HarvestCount : public StatusLineTest, public ::testing::WithParamInterface<HarvestCase> {};

TEST_P(HarvestCount, AHarvestEndsWithTheFileAndTheWordsAdded) {
    std::string text;
    for (int k = 0; k < GetParam().words; ++k) {
        // Every tenth word ends a line: 23 words make two lines of ten and a last one of three
        // with no line end. With 0 words the file is empty. The word is the same throughout, so
        // the count told includes repeats.
        text += cp(k % 10 == 9 ? "нос\r\n" : "нос ");
    }
    writeBytes(file("книга.txt"), text);
    harvest(file("книга.txt"));

    EXPECT_EQ(told(), QString::fromUtf8(GetParam().told));
    EXPECT_TRUE(m_desktop.boxes.empty());
    EXPECT_FALSE(progressBar().isVisible());
    EXPECT_EQ(QApplication::focusWidget(), &abbreviationEdit());
}

// The counts cover the Russian plural forms: 0 слов, 1 слово, and 23 or 81234 слова, as they end
// in 3 and 4. The last also needs a no-break space between the thousands.
INSTANTIATE_TEST_SUITE_P(
    Counts, HarvestCount,
    ::testing::Values(HarvestCase{0, "Из файла книга.txt добавлено 0 слов"},
                      HarvestCase{1, "Из файла книга.txt добавлено 1 слово"},
                      HarvestCase{23, "Из файла книга.txt добавлено 23 слова"},
                      HarvestCase{81234, "Из файла книга.txt добавлено 81\u00A0234 слова"}));

// The settings window's boxes for a clean harvest, ticked as a user does: the line tells the
// words left out, and only then.
TEST_F(StatusLineTest, ACleanHarvestTellsTheWordsLeftOut) {
    // Five words go in: видели and кошек are filed under their base forms, and the other three
    // make up the count left out.
    writeBytes(file("book.txt"), cp("Мы видели Москву и кошек.\r\n"));
    for (const char* box : {"baseFormBox", "contentOnlyBox"}) {
        auto* check = settingsWindow().findChild<QCheckBox*>(QString::fromLatin1(box));
        // Clicks near the left edge at mid-height, where the tick box is drawn, as the middle of a
        // wide widget can lie beyond its label.
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(5, check->height() / 2));
    }
    harvest(file("book.txt"));
    EXPECT_EQ(told(), QStringLiteral("Из файла book.txt добавлено 2 слова, пропущено 3 слова"));
    EXPECT_EQ(readBytes(dictionary() / fs::path(u8"в.txt")), cp("видеть\r\n"));
    EXPECT_EQ(readBytes(dictionary() / fs::path(u8"к.txt")), cp("кошка\r\n"));
}

TEST_F(StatusLineTest, WordsNotStoredKeepTheirBoxAndTheLineCountsTheOthers) {
    // The set holds every letter of the three words and the slash, so "/etc" is read as one word
    // and fails only when it is filed.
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
    // The first harvest leaves a message that the failed one must replace; нет.txt is never
    // created.
    writeBytes(file("one.txt"), cp("нос"));
    harvest(file("one.txt"));
    ASSERT_EQ(told(), QStringLiteral("Из файла one.txt добавлено 1 слово"));

    harvest(file("нет.txt"));
    EXPECT_EQ(told(), QStringLiteral("Не удалось прочитать файл нет.txt"));
    EXPECT_TRUE(m_desktop.boxes.empty());
}

// «Отменить добавление» stands in the line while the last harvest can be taken back, also after
// a restart, and puts every letter file back as it was.
TEST_F(StatusLineTest, AHarvestIsTakenBackFromTheLineAlsoAfterARestart) {
    // К.txt exists beforehand and П.txt does not, so taking back must restore the one to its old
    // bytes and remove the other.
    writeLetter("К", {"кабан"});
    const fs::path letter = dictionary() / fs::path(u8"К.txt");
    const std::string before = readBytes(letter);
    writeBytes(file("book.txt"), cp("Кот Кит Пёс\r\n"));
    harvest(file("book.txt"));
    ASSERT_NE(readBytes(letter), before);
    EXPECT_TRUE(named<QToolButton>("undoFilingButton").isVisible());

    // The second window can know of the harvest only from what was kept outside the first. The
    // button is looked up again because the old one went with its window.
    destroy();
    build();
    ASSERT_TRUE(waitUntilShown());
    auto& undo = named<QToolButton>("undoFilingButton");
    ASSERT_TRUE(undo.isVisible());
    EXPECT_EQ(undo.text(), QStringLiteral("Отменить добавление"));
    QTest::mouseClick(&undo, Qt::LeftButton);

    EXPECT_EQ(readBytes(letter), before);
    EXPECT_FALSE(fs::exists(dictionary() / fs::path(u8"П.txt")));
    EXPECT_TRUE(told().startsWith(QStringLiteral("Добавление отменено"))) << told().toStdString();
    EXPECT_FALSE(undo.isVisible());
    EXPECT_FALSE(commandAction(Command::UndoFiling).isEnabled());
    EXPECT_TRUE(m_desktop.boxes.empty());
}

// A letter file changed after the harvest (here by hand) is not taken back, nor is any other.
TEST_F(StatusLineTest, AFileChangedSinceIsSaidAndNothingIsTakenBack) {
    writeBytes(file("book.txt"), cp("Кот Пёс\r\n"));
    harvest(file("book.txt"));
    const fs::path letter = dictionary() / fs::path(u8"К.txt");
    // Only К.txt is changed, yet П.txt must keep its word too: the undo is all or nothing.
    writeBytes(letter, readBytes(letter) + cp("кит\r\n"));

    pressKey(&abbreviationEdit(), Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_EQ(m_desktop.boxes.size(), 1u);
    EXPECT_EQ(
        m_desktop.boxes[0].text,
        QStringLiteral("Добавление не отменено: файл словаря «К.txt» изменился после него (в "
                       "него добавлены или из него удалены слова). Словарь остался как был."));
    EXPECT_EQ(readBytes(letter), cp("Кот\r\nкит\r\n"));
    EXPECT_EQ(readBytes(dictionary() / fs::path(u8"П.txt")), cp("Пёс\r\n"));
}

// A picture chosen by mistake is asked about first; no answer, no words.
TEST_F(StatusLineTest, AFileThatIsNotTextIsHarvestedOnlyWhenTheUserSaysSo) {
    // The zero bytes are built separately, since a string literal passed without a length would
    // end at the first one.
    writeBytes(file("picture.png"),
               std::string("\x89PNG\r\n\x1A\n", 8) + std::string(3, '\0') + "\rIHDR\r\n");
    harvest(file("picture.png"));
    ASSERT_EQ(m_desktop.boxes.size(), 1u);
    EXPECT_EQ(m_desktop.boxes[0].caption, QStringLiteral("Добавить из файла"));
    EXPECT_TRUE(
        m_desktop.boxes[0].text.startsWith(QStringLiteral("Файл «picture.png» не похож на текст")));
    EXPECT_FALSE(fs::exists(dictionary() / "I.txt"));
    EXPECT_EQ(told(), QString());

    // The first harvest had no answer queued and filed nothing. With a yes, the two words are PNG
    // and IHDR.
    m_desktop.yesNoAnswers = {true};
    harvest(file("picture.png"));
    EXPECT_EQ(readBytes(dictionary() / "I.txt"), "IHDR\r\n");
    EXPECT_EQ(told(), QStringLiteral("Из файла picture.png добавлено 2 слова"));
}

// Started without its dictionary folder (as from inside a zip), the window says so once, with
// the folder it will make, before the first abbreviation asks about each letter.
TEST(StatusLineStartTest, AMissingDictionaryFolderIsToldAtStart) {
    TempFolder folder;
    RecordingDesktop desktop;
    RandomSource random(1);
    auto window =
        std::make_unique<MainWiring>(DataFolders::portable(folder.path()), desktop, random);
    auto& line = named<QStatusBar>("statusLine");
    const QString dictionary =
        QDir::toNativeSeparators(qtPathOf(folder.path() / fs::path(u8"Словари")));
    EXPECT_TRUE(line.currentMessage().startsWith(QStringLiteral("Папки словаря нет")))
        << line.currentMessage().toStdString();
    EXPECT_TRUE(line.currentMessage().contains(dictionary));
    EXPECT_TRUE(line.currentMessage().contains(QStringLiteral("распакуйте")));
    // Without this, the old window would live until the assignment below, and two status lines of
    // one name would exist while the new one is built. The reference `line` must not be used from
    // here on.
    window.reset();

    fs::create_directory(folder.path() / fs::path(u8"Словари"));
    window = std::make_unique<MainWiring>(DataFolders::portable(folder.path()), desktop, random);
    EXPECT_EQ(named<QStatusBar>("statusLine").currentMessage(), QString());
}

} // namespace
} // namespace verbilon::test
