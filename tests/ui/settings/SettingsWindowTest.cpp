/*
 * Drives a real settings window against a settings file in a temporary folder and checks what it
 * reads, shows, offers as options and writes back. A test first puts text into the file or leaves
 * it absent, then builds a window, which takes its values from that file; a second window built
 * later plays the part of a restart. Expected texts are UTF-8 here and Windows-1251 on disk, so
 * they pass through a conversion both ways. Tests that show the window register a callback first,
 * because the showing call returns only after the callback has closed the window.
 */
#include "ui/settings/SettingsWindow.h"

#include "support/FileBytes.h"
#include "support/LayoutFaults.h"
#include "support/TempFolder.h"
#include "support/WindowWaits.h"
#include "text/Cp1251.h"
#include "ui/addword/AddWordWindow.h"
#include "wording/FailureText.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>

namespace verbilon {
namespace {

using test::whenShown;
using ::testing::HasSubstr;

// Shared by the plain tests and, through inheritance, by the parameterised ones below. GoogleTest
// builds a new fixture for each test, so no settings file or window position carries over.
class SettingsWindowTest : public ::testing::Test {
protected:
    SettingsWindowTest() {
        owner.setObjectName(QStringLiteral("owner"));
        owner.setGeometry(300, 300, 300, 200);
    }

    const std::filesystem::path& directory() const { return dir.path(); }
    // Only names the path and creates nothing: a test that does not call writeSettings starts
    // without a file.
    std::filesystem::path settingsFile() const { return directory() / u8"Параметры.ini"; }

    // Writes the settings file from UTF-8 text, stored as Windows-1251 like the program's own.
    void writeSettings(const char* utf8) const {
        test::writeBytes(settingsFile(), text::fromUtf8(utf8));
    }
    // Line ends come back untouched, so expectations can tell \r\n from \n.
    std::string readSettings() const { return text::toUtf8(test::readBytes(settingsFile())); }

    // Reads the file as it is at this moment, so anything written afterwards needs a new window.
    // The returned pointer is local to a test and goes before the fixture's owner, whose address
    // the window was given.
    std::unique_ptr<SettingsWindow> start() {
        return std::make_unique<SettingsWindow>(&owner, ProgramSettings(settingsFile()));
    }

    // Picks a phrase shape as a user does: the list's arrow keys on the focused box.
    static void chooseShape(SettingsWindow& window, int index) {
        // Controls are found by object name. Renaming one in the window makes findChild return
        // null, and the next line would then crash instead of failing an expectation.
        auto* box = window.findChild<QComboBox*>(QStringLiteral("shapeBox"));
        box->setFocus();
        // The limit of four presses ends the loop if the keys do not move the selection. From 0 to
        // 2 it takes two Down presses. An index that is not reached is not reported here; the
        // caller's expectations show it.
        for (int presses = 0; presses < 4 && box->currentIndex() != index; ++presses) {
            QTest::keyClick(box, box->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
        }
    }

    // Declared before the owner so that it is destroyed after it.
    test::TempFolder dir;
    QWidget owner;
};

TEST_F(SettingsWindowTest, FirstStartShowsTheBuiltInCharactersAndAClearBox) {
    const auto window = start();
    EXPECT_EQ(window->harvestOptions().wordChars, std::string(settings::WordChars.defaultValue));
    // 33 Russian letters in two cases and 26 Latin ones in two cases: 66 + 52 = 118. The size
    // counts bytes, one per letter in Windows-1251; in UTF-8 the same set would take 184.
    EXPECT_EQ(window->harvestOptions().wordChars.size(), 118u);
    EXPECT_EQ(window->harvestOptions().lowerCase, false);
    EXPECT_EQ(window->phraseOptions().shape, PhraseShape::Random);
    EXPECT_EQ(window->phraseOptions().noRepeats, false);
    EXPECT_EQ(window->harvestOptions().baseForm, false);
    EXPECT_EQ(window->harvestOptions().contentOnly, false);
    // Building the window must not show it, since the options are needed without it.
    EXPECT_FALSE(window->isVisible());
}

TEST_F(SettingsWindowTest, StoredValuesReplaceTheBuiltInOnes) {
    // The same key in another section must be ignored, section and key names match in either case,
    // and the blanks around the value are dropped: " абв-где " becomes "абв-где". The keys also
    // stand in another order than the one the window writes.
    writeSettings("[Прочее]\r\nсимволы=нет\r\n[НАСТРОЙКИ]\r\nСимволы= абв-где \r\n"
                  "приводить к нижнему регистру=2\r\nСогласовывать слова=1\r\n"
                  "без повторов=0\r\nсловарная форма=1\r\nтолько знаменательные=0\r\n");
    const auto window = start();
    EXPECT_EQ(window->harvestOptions().wordChars, text::fromUtf8("абв-где"));
    // The file holds 2: a number other than 0 and 1 still switches the box on.
    EXPECT_EQ(window->harvestOptions().lowerCase, true);
    // The file has no shape key, so the older agreement key decides.
    EXPECT_EQ(window->phraseOptions().shape, PhraseShape::Agree);
    EXPECT_EQ(window->phraseOptions().noRepeats, false);
    EXPECT_EQ(window->harvestOptions().baseForm, true);
    EXPECT_EQ(window->harvestOptions().contentOnly, false);
}

// A key that is present but empty differs from a missing one: it must not bring back the 118
// built-in characters.
TEST_F(SettingsWindowTest, AnEmptyStoredSetStaysEmpty) {
    writeSettings("[Настройки]\r\nсимволы=\r\nприводить к нижнему регистру=abc\r\n");
    const auto window = start();
    EXPECT_EQ(window->harvestOptions().wordChars, std::string());
    // The stored "abc" is not a number and reads as off.
    EXPECT_EQ(window->harvestOptions().lowerCase, false);
}

// The shape a file gives: files from before the choice keep only the agreement box's key.
struct StoredShapeCase {
    const char* name;
    const char* file; // UTF-8, stored as Windows-1251
    // The number as the file stores it; the test turns it into the enum with phraseShapeOf.
    int shape;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
    // instead of the raw bytes of the struct.
    friend void PrintTo(const StoredShapeCase& c, std::ostream* out) { *out << c.name; }
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the fixture's own.
class SettingsWindowShapeTest : public SettingsWindowTest,
                                public ::testing::WithParamInterface<StoredShapeCase> {};

TEST_P(SettingsWindowShapeTest, TheStoredShapeIsShown) {
    writeSettings(GetParam().file);
    // The temporary window lives until the end of the full expression, long enough for its options
    // to be read.
    EXPECT_EQ(start()->phraseOptions().shape, phraseShapeOf(GetParam().shape));
}

// The shape key wins wherever it stands, and by being there, not by its value: shape 0 beside
// agreement 1 gives 0. Without it, agreement 1 gives shape 1. Numbers outside the known shapes,
// such as 7 and -1, fall back to 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsWindowShapeTest,
    ::testing::Values(
        StoredShapeCase{"Nothing", "[Настройки]\r\n", 0},
        StoredShapeCase{"OnlyTheOldAgreement", "[Настройки]\r\nсогласовывать слова=1\r\n", 1},
        StoredShapeCase{"TheShapeBeforeTheOldKey",
                        "[Настройки]\r\nформа фразы=2\r\nсогласовывать слова=1\r\n", 2},
        StoredShapeCase{"RandomOverTheOldKey",
                        "[Настройки]\r\nсогласовывать слова=1\r\nформа фразы=0\r\n", 0},
        StoredShapeCase{"AnUnknownShapeIsRandom", "[Настройки]\r\nформа фразы=7\r\n", 0},
        StoredShapeCase{"ANegativeShapeIsRandom", "[Настройки]\r\nформа фразы=-1\r\n", 0}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(SettingsWindowTest, SavedValuesSurviveARestart) {
    // A section that is not the window's own, to see that saving leaves it alone.
    writeSettings("[Форма]\r\nLeft=7\r\n");
    {
        // The inner scope destroys this window before the file is read, so the second one can
        // learn the values only from the disk.
        const auto window = start();
        window->findChild<QLineEdit*>(QStringLiteral("wordCharsEdit"))
            ->setText(QStringLiteral("ёж-"));
        window->findChild<QCheckBox*>(QStringLiteral("lowerCaseBox"))->setChecked(true);
        chooseShape(*window, 2);
        auto* contentOnly = window->findChild<QCheckBox*>(QStringLiteral("contentOnlyBox"));
        contentOnly->setFocus();
        QTest::keyClick(contentOnly, Qt::Key_Space);
        // The option follows the box at once, before anything is saved.
        EXPECT_EQ(window->harvestOptions().contentOnly, true);
        // An empty optional means that everything was written.
        EXPECT_EQ(window->saveSettings(), std::nullopt);
    }
    const std::string saved = readSettings();
    EXPECT_THAT(saved, HasSubstr("[Форма]\r\nLeft=7\r\n"));
    // Shape 2 is stored with agreement 0: the older key is 1 only for shape 1, so it does not
    // claim agreement for the other shapes.
    EXPECT_THAT(saved, HasSubstr("[Настройки]\r\nсимволы=ёж-\r\n"
                                 "приводить к нижнему регистру=1\r\nсогласовывать слова=0\r\n"
                                 "без повторов=0\r\nформа фразы=2\r\n"
                                 "словарная форма=0\r\nтолько знаменательные=1\r\n"));
    const auto again = start();
    EXPECT_EQ(again->harvestOptions().wordChars, text::fromUtf8("ёж-"));
    EXPECT_EQ(again->harvestOptions().lowerCase, true);
    EXPECT_EQ(again->phraseOptions().shape, PhraseShape::Institution);
    EXPECT_EQ(again->phraseOptions().noRepeats, false);
    EXPECT_EQ(again->harvestOptions().baseForm, false);
    EXPECT_EQ(again->harvestOptions().contentOnly, true);
}

// A start followed by a save: the file keeps every byte that is not one of the window's four keys;
// those take the form the window writes.
struct SavedFileCase {
    const char* name;
    const char* before; // UTF-8, stored as Windows-1251; null: no file
    const char* after;
    friend void PrintTo(const SavedFileCase& c, std::ostream* out) { *out << c.name; }
};

class SettingsWindowFileTest : public SettingsWindowTest,
                               public ::testing::WithParamInterface<SavedFileCase> {};

TEST_P(SettingsWindowFileTest, AStartAndASaveRewriteOnlyItsOwnKeys) {
    const SavedFileCase& c = GetParam();
    if (c.before) {
        writeSettings(c.before);
    }
    // Nothing is changed between start and save, so a difference in the file comes from the save
    // alone.
    EXPECT_EQ(start()->saveSettings(), std::nullopt);
    EXPECT_EQ(readSettings(), c.after);
}

// A changed value replaces only the value: "без повторов = abc" becomes "без повторов = 0" with
// its blanks kept, while quotes and trailing blanks around the character set go. Missing keys are
// added after the section's last key, before the blank line that follows. Added lines end in \r\n
// even among \n lines, and a last line without an end gets one first. A new section is set off by
// a blank line, except in a new file. Agreement 1 without a shape is saved as shape 1 too.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsWindowFileTest,
    ::testing::Values(
        SavedFileCase{
            "NoFile", nullptr,
            "[Настройки]\r\nсимволы=ёйцукенгшщзхъфывапролджэячсмитьбюЁЙЦУКЕНГШЩЗХЪФЫВАПРОЛ"
            "ДЖЭЯЧСМИТЬБЮqwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM\r\n"
            "приводить к нижнему регистру=0\r\nсогласовывать слова=0\r\n"
            "без повторов=0\r\nформа фразы=0\r\n"
            "словарная форма=0\r\nтолько знаменательные=0\r\n"},
        SavedFileCase{
            "SectionAddedAfterALastLineWithoutEnd", "[Форма]\r\nLeft=7",
            "[Форма]\r\nLeft=7\r\n\r\n[Настройки]\r\nсимволы=ёйцукенгшщзхъфывапролджэ"
            "ячсмитьбюЁЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮqwertyuiopasdfghjklzxcvbnmQWERTYUIOPASD"
            "FGHJKLZXCVBNM\r\nприводить к нижнему регистру=0\r\nсогласовывать слова=0\r\n"
            "без повторов=0\r\nформа фразы=0\r\n"
            "словарная форма=0\r\nтолько знаменательные=0\r\n"},
        SavedFileCase{"OthersKeptOddValuesRewritten",
                      "; заметка\r\n[Форма]\r\nLeft=7\r\n\r\n[настройки]\r\nбез повторов = abc\r\n"
                      "чужой=да\r\nСИМВОЛЫ=  \"ёЁ№-абв\" \r\nприводить к нижнему регистру=2\r\n\r\n"
                      "[Прочее]\r\nk=v",
                      "; заметка\r\n[Форма]\r\nLeft=7\r\n\r\n[настройки]\r\nбез повторов = 0\r\n"
                      "чужой=да\r\nСИМВОЛЫ=  ёЁ№-абв\r\nприводить к нижнему регистру=1\r\n"
                      "согласовывать слова=0\r\nформа фразы=0\r\nсловарная форма=0\r\n"
                      "только знаменательные=0\r\n\r\n[Прочее]\r\nk=v"},
        SavedFileCase{"UnchangedValuesKeepTheirLines",
                      "[Настройки]\nсимволы=абв\nсогласовывать слова=1\nбез повторов=1\n"
                      "приводить к нижнему регистру=0",
                      "[Настройки]\nсимволы=абв\nсогласовывать слова=1\nбез повторов=1\n"
                      "приводить к нижнему регистру=0\r\nформа фразы=1\r\n"
                      "словарная форма=0\r\nтолько знаменательные=0\r\n"},
        SavedFileCase{"AnEmptySetStaysEmpty", "[Настройки]\r\nсимволы=\r\n",
                      "[Настройки]\r\nсимволы=\r\nприводить к нижнему регистру=0\r\n"
                      "согласовывать слова=0\r\nбез повторов=0\r\nформа фразы=0\r\n"
                      "словарная форма=0\r\nтолько знаменательные=0\r\n"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(SettingsWindowTest, AFileThatCannotBeWrittenIsReportedAndKept) {
    writeSettings("[Настройки]\r\nсимволы=абв\r\n");
    // Replaces all permissions by reading for the owner, so the start can still load the file but
    // the save cannot open it for writing.
    std::filesystem::permissions(settingsFile(), std::filesystem::perms::owner_read);
    const auto window = start();
    window->findChild<QCheckBox*>(QStringLiteral("lowerCaseBox"))->setChecked(true);
    const auto failure = window->saveSettings();
    // ASSERT, not EXPECT: the next statement dereferences the optional.
    ASSERT_TRUE(failure.has_value());
    EXPECT_THAT(wording::profileFailureText(wording::Language::Russian, *failure),
                HasSubstr("Параметры.ini"));
    // The failed save must not leave the file truncated or half written.
    EXPECT_EQ(readSettings(), "[Настройки]\r\nсимволы=абв\r\n");
}

// A line break would split the key's line: that value is refused and reported, the others are
// written.
TEST_F(SettingsWindowTest, ACharacterSetWithALineBreakIsNotWrittenButTheBoxesAre) {
    const auto window = start();
    // Written as it stands, this value would end its line after "аб" and open a section of its
    // own.
    window->findChild<QLineEdit*>(QStringLiteral("wordCharsEdit"))
        ->setText(QStringLiteral("аб\r\n[Форма]"));
    chooseShape(*window, 1);
    const auto failure = window->saveSettings();
    ASSERT_TRUE(failure.has_value());
    // The message names the key whose value was refused.
    EXPECT_THAT(wording::profileFailureText(wording::Language::Russian, *failure),
                HasSubstr("символы"));
    // The file did not exist before, so the refusal of one key does not keep the section from
    // being created. The character set's key is left out altogether, not written empty.
    EXPECT_EQ(readSettings(), "[Настройки]\r\nприводить к нижнему регистру=0\r\n"
                              "согласовывать слова=1\r\nбез повторов=0\r\nформа фразы=1\r\n"
                              "словарная форма=0\r\nтолько знаменательные=0\r\n");
}

TEST_F(SettingsWindowTest, ModalWhileShownEnterDoesNotCloseItEscapeDoes) {
    // Declared before the window that takes it, so it outlives that window.
    EventDelivery delivery;
    AddWordWindow addWord(delivery, &owner);
    owner.show();
    addWord.doShowWindow();
    // The second window must really be on the screen before the settings open, or its being
    // disabled and enabled again would prove little.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&addWord));
    const auto window = start();

    // Set inside the callback and checked after it; otherwise a callback that never ran would let
    // the test pass unnoticed.
    bool checked = false;
    // Registered before doShowSettings, which returns only when the window is closed. The callback
    // must therefore end by closing it.
    whenShown(window.get(), [&](QWidget*) {
        checked = true;
        EXPECT_FALSE(owner.isEnabled()) << "the other windows wait";
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Настройки"));
        EXPECT_EQ(window->frameGeometry(), QRect(35, 105, 400, 210));
        EXPECT_FALSE(owner.isEnabled());
        EXPECT_FALSE(addWord.isEnabled());
        EXPECT_TRUE(window->isEnabled());
        EXPECT_TRUE(window->findChild<QLineEdit*>(QStringLiteral("wordCharsEdit"))->isEnabled());

        // A dialog commonly takes Return or the keypad's Enter as a press of its default button.
        // Both keys are tried in the field, and Return on a check box as well.
        QTest::keyClick(window->findChild<QLineEdit*>(QStringLiteral("wordCharsEdit")),
                        Qt::Key_Return);
        QTest::keyClick(window->findChild<QLineEdit*>(QStringLiteral("wordCharsEdit")),
                        Qt::Key_Enter, Qt::KeypadModifier);
        QTest::keyClick(window->findChild<QCheckBox*>(QStringLiteral("lowerCaseBox")),
                        Qt::Key_Return);
        // Lets a close that was only queued take effect before visibility is checked.
        QApplication::processEvents();
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(owner.isEnabled()) << "the other windows wait";

        // Escape closes the window and so lets doShowSettings return.
        QTest::keyClick(window->findChild<QCheckBox*>(QStringLiteral("lowerCaseBox")),
                        Qt::Key_Escape);
    });
    window->doShowSettings();
    EXPECT_TRUE(checked);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(owner.isEnabled());
    EXPECT_TRUE(owner.isEnabled());
    EXPECT_TRUE(addWord.isEnabled());
    // The other window is only disabled meanwhile, not hidden.
    EXPECT_TRUE(addWord.isVisible());
}

TEST_F(SettingsWindowTest, TheCloseBoxEndsItAndAMovedWindowComesBackThere) {
    owner.show();
    const auto window = start();
    whenShown(window.get(), [&](QWidget*) {
        // Changed while shown and checked after closing: the close box keeps the change, with no
        // save involved.
        window->findChild<QCheckBox*>(QStringLiteral("lowerCaseBox"))->click();
        // QWidget::move places the frame's corner, which is why the frame's geometry is compared
        // later, not the inner one.
        window->move(80, 160);
        window->close();
    });
    window->doShowSettings();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->harvestOptions().lowerCase, true);

    // Starts as (0, 0), so a second callback that did not run fails the comparison with (80, 160).
    QPoint reopened;
    whenShown(window.get(), [&](QWidget*) {
        reopened = window->frameGeometry().topLeft();
        window->close();
    });
    window->doShowSettings();
    EXPECT_EQ(reopened, QPoint(80, 160));
}

// The settings stand one below the other in the order of the tab chain, the harvest's first;
// «Закрыть» closes the window at its bottom right.
TEST_F(SettingsWindowTest, ControlsTopToBottomAndTabOrder) {
    owner.show();
    const auto window = start();
    std::vector<QWidget*> focusOrder;
    whenShown(window.get(), [&](QWidget*) {
        // QApplication::focusWidget is null unless a window of the program is active, and the Tab
        // presses below go to that widget.
        EXPECT_TRUE(test::becomesActive(window.get()));
        std::vector<int> tops;
        for (const char* name : {"wordCharsEdit", "lowerCaseBox", "baseFormBox", "contentOnlyBox",
                                 "shapeBox", "noRepeatBox", "closeButton"}) {
            // y() is relative to the parent widget, so these numbers compare only while the
            // controls share one parent.
            tops.push_back(window->findChild<QWidget*>(QString::fromLatin1(name))->y());
        }
        EXPECT_TRUE(std::is_sorted(tops.begin(), tops.end())) << ::testing::PrintToString(tops);
        EXPECT_EQ(window->findChild<QLineEdit*>(QStringLiteral("wordCharsEdit"))->x(), 5);
        const QRect close =
            window->findChild<QPushButton*>(QStringLiteral("closeButton"))->geometry();
        // QRect::right is the last column inside the rectangle, hence the extra 1: in a window 400
        // wide the last column is 399, and a margin of 5 puts the button's edge at 394.
        EXPECT_EQ(close.right(), window->width() - 1 - 5);
        EXPECT_EQ(close.bottom(), window->height() - 1 - 5);
        // The focus is noted before each of the seven presses and once more after the loop. The
        // eighth entry shows that the chain closes on the first control.
        for (int i = 0; i < 7; ++i) {
            focusOrder.push_back(QApplication::focusWidget());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        focusOrder.push_back(QApplication::focusWidget());
        window->close();
    });
    window->doShowSettings();
    // The closed window still exists, so its controls can be looked up. The close button comes
    // second in the chain although it stands lowest.
    EXPECT_EQ(focusOrder, (std::vector<QWidget*>{
                              window->findChild<QLineEdit*>(QStringLiteral("wordCharsEdit")),
                              window->findChild<QPushButton*>(QStringLiteral("closeButton")),
                              window->findChild<QCheckBox*>(QStringLiteral("lowerCaseBox")),
                              window->findChild<QCheckBox*>(QStringLiteral("baseFormBox")),
                              window->findChild<QCheckBox*>(QStringLiteral("contentOnlyBox")),
                              window->findChild<QComboBox*>(QStringLiteral("shapeBox")),
                              window->findChild<QCheckBox*>(QStringLiteral("noRepeatBox")),
                              window->findChild<QLineEdit*>(QStringLiteral("wordCharsEdit"))}));
}

// Every control of the window, those of settings added later too, stands apart from the others
// and whole, at the desktop's scales: the font one and a half and two times as large.
class SettingsWindowScaleTest : public SettingsWindowTest,
                                public ::testing::WithParamInterface<double> {
protected:
    // Runs before the test body builds the window, which therefore lays itself out with the scaled
    // font.
    void SetUp() override {
        QFont scaled = m_font;
        // Scales the size in points, so the application font must have one; 9 points at 1.5 become
        // 13.5.
        scaled.setPointSizeF(m_font.pointSizeF() * GetParam());
        QApplication::setFont(scaled);
    }
    // The application font belongs to the whole process; without this the tests that follow would
    // run scaled.
    void TearDown() override { QApplication::setFont(m_font); }

    // Copied while the fixture is built, before SetUp replaces the application's font.
    const QFont m_font = QApplication::font();
};

TEST_P(SettingsWindowScaleTest, NoControlOverlapsAnotherOrIsCut) {
    const auto window = start();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Comparing with an empty list, not just testing for emptiness, makes a failure print the
    // faults found.
    EXPECT_EQ(test::layoutFaults(*window), std::vector<std::string>{});
    // A window without controls would have no faults either; this keeps the check above from
    // passing on nothing.
    EXPECT_GE(window->findChildren<QWidget*>().size(), 7);
    // The longest shape is shown whole in the closed box.
    auto* shapes = window->findChild<QComboBox*>(QStringLiteral("shapeBox"));
    for (int i = 0; i < shapes->count(); ++i) {
        shapes->setCurrentIndex(i);
        EXPECT_EQ(test::layoutFaults(*window), std::vector<std::string>{}) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, SettingsWindowScaleTest, ::testing::Values(1.0, 1.5, 2.0),
                         [](const auto& testInfo) {
                             // Test names may not hold a dot, so the factor is multiplied by ten:
                             // 1.5 gives "Scale15".
                             return "Scale" + std::to_string(static_cast<int>(testInfo.param * 10));
                         });

} // namespace
} // namespace verbilon
