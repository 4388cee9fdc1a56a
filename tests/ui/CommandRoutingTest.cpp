/*
 * Drives the main window as a user would, by clicks, keys and routed command numbers, and checks
 * which operation each one ends in. The fixture builds a shown window over a recording desktop,
 * and outcome() turns what was recorded and what is visible into one string to compare with a
 * table. Modal windows and menus need their handler registered before the input that opens them.
 * The later tests go further and compare the dictionary files that adding words and harvesting
 * leave behind.
 */
#include "UiTestSupport.h"
#include "WindowWaits.h"
#include "engine/Harvest.h"
#include "ui/AddWordWindow.h"
#include "ui/CommandBar.h"
#include "ui/DropDownToolButton.h"
#include "ui/EnterEdit.h"
#include "ui/HarvestProgressBar.h"
#include "ui/HelpMenu.h"
#include "ui/InfoElement.h"
#include "ui/ResultList.h"
#include "ui/SettingsWindow.h"
#include "ui/SupportWindow.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace verbilon::test {
namespace {

// A whole program, shown, with a line in its list; what each command did is told as one word.
class CommandRoutingTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        build();
        ASSERT_TRUE(waitUntilShown());
        // Without this line the list would be empty from the start, and outcome() would report
        // "cleared;" for every command.
        window().resultList().doAddLine(Value(cp("кот ")));
        // The settings window is modal: close it as soon as it shows, noting that it did.
        whenSettingsShow = [this] {
            whenShown(&window().settingsWindow(), [this](QWidget* shown) {
                // Modality is read before close(), while the window is still shown.
                settingsWereModal = window().settingsWindow().isShownModally();
                shown->close();
            });
        };
    }

    // What the program did, as far as a user would see it.
    std::string outcome() const {
        // Parts are grouped by kind in a fixed order, not by time: an opened file comes after the
        // dialogs even if it was opened first. Expected strings must follow this order.
        std::string seen;
        for (const FileDialogRequest& request : m_desktop.dialogRequests) {
            seen += "dialog:" + request.title.toStdString() + ";";
        }
        for (const RecordingDesktop::Box& box : m_desktop.boxes) {
            seen += "box:" + box.caption.toStdString() + ";";
        }
        for (const QString& opened : m_desktop.opened) {
            seen += "open:" + opened.toStdString() + ";";
        }
        if (window().resultList().listText().empty()) {
            seen += "cleared;";
        }
        if (window().addWordWindow().isVisible()) {
            seen += "addword;";
        }
        if (settingsWereModal) {
            seen += "settings;";
        }
        // The support window may not exist yet, so the pointer is tested before its visibility.
        if (window().infoElement().supportWindow() &&
            window().infoElement().supportWindow()->isVisible()) {
            seen += "support;";
        }
        return seen;
    }

    DropDownToolButton* helpButton() const {
        // The cast is unchecked: position 8 of the bar must hold the drop-down button.
        return static_cast<DropDownToolButton*>(window().commandBar().button(8));
    }

    // Set in SetUp but run only by a test that expects the settings window, and before the click
    // that opens it.
    std::function<void()> whenSettingsShow;
    bool settingsWereModal = false;
};

struct CommandCase {
    int position;
    const char* outcome;
    friend void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.position; }
};

class CommandBarRouting : public CommandRoutingTest,
                          public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandBarRouting, EachButtonEndsInItsOperation) {
    const int position = GetParam().position;
    if (position == 7) {
        whenSettingsShow();
    }
    QWidget* item = window().commandBar().itemWidget(position);
    ASSERT_NE(item, nullptr);
    // Left of the arrow part, where the help button has one.
    const QPoint point =
        position == 8 ? QPoint(helpButton()->arrowRect().left() / 2, 10) : item->rect().center();
    QTest::mouseClick(item, Qt::LeftButton, {}, point);
    EXPECT_EQ(outcome(), GetParam().outcome);
    // The click on the main part of the help button must open the help file without dropping the
    // menu.
    EXPECT_FALSE(window().helpMenu().menu()->isVisible());
}

// An empty outcome means that the command leaves nothing outcome() looks at; the click itself is
// still made. Position 2 shows as "cleared;" because it removes the line added in SetUp.
INSTANTIATE_TEST_SUITE_P(
    Positions, CommandBarRouting,
    ::testing::Values(CommandCase{0, "dialog:Загрузить;"}, CommandCase{1, "dialog:Сохранить;"},
                      CommandCase{2, "cleared;"}, CommandCase{3, ""}, CommandCase{4, "addword;"},
                      CommandCase{5, "dialog:Выберите файл, откуда добавлять слова;"},
                      CommandCase{6, ""}, CommandCase{7, "settings;"},
                      CommandCase{8, "open:Справка.chm;"}));

TEST_F(CommandRoutingTest, RightClicksDoNothing) {
    for (int position = 0; position < window().commandBar().itemCount(); ++position) {
        QWidget* item = window().commandBar().itemWidget(position);
        QTest::mouseClick(item, Qt::RightButton, {}, item->rect().center());
    }
    // Requests, boxes and opened files pile up over the loop, so one check at the end covers all
    // positions.
    EXPECT_EQ(outcome(), "");
}

struct MenuCase {
    int position; // -1: Escape
    const char* outcome;
    friend void PrintTo(const MenuCase& c, std::ostream* out) { *out << c.position; }
};

class HelpMenuRouting : public CommandRoutingTest,
                        public ::testing::WithParamInterface<MenuCase> {};

TEST_P(HelpMenuRouting, TheArrowOpensTheMenuAndItsItemsEndInTheirOperations) {
    const int position = GetParam().position;
    QMenu* menu = window().helpMenu().menu();
    // The Escape row expects an empty outcome, which a menu that never opened would give as well;
    // this flag tells the two apart.
    bool menuOpened = false;
    whenShown([menu] { return static_cast<QWidget*>(menu); },
              [&, position](QWidget*) {
                  menuOpened = true;
                  if (position < 0) {
                      QTest::keyClick(menu, Qt::Key_Escape);
                      return;
                  }
                  QAction* action = menu->actions().at(position);
                  // A click at the item's place goes through the menu's own mouse handling, which
                  // calling the action directly would skip.
                  QTest::mouseClick(menu, Qt::LeftButton, {},
                                    menu->actionGeometry(action).center());
              });
    const QRect arrow = helpButton()->arrowRect();
    QTest::mousePress(helpButton(), Qt::LeftButton, {}, arrow.center());
    QTest::mouseRelease(helpButton(), Qt::LeftButton, {}, arrow.center());
    EXPECT_TRUE(menuOpened);
    EXPECT_EQ(outcome(), GetParam().outcome);
}

// Positions are indexes into the menu's actions. Item 0 ends in the same operation as the main
// part of the help button.
INSTANTIATE_TEST_SUITE_P(Items, HelpMenuRouting,
                         ::testing::Values(MenuCase{0, "open:Справка.chm;"},
                                           MenuCase{1, "box:О программе;"}, MenuCase{3, "support;"},
                                           MenuCase{-1, ""}));

TEST_F(CommandRoutingTest, ConventionalKeysReachTheirCommands) {
    window().form().activateWindow();
    // Qt matches window shortcuts against the active window, so the keys wait until activation is
    // confirmed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window().form()));
    QTest::keyClick(&window().form(), Qt::Key_F1);
    QTest::keyClick(&window().form(), Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(&window().form(), Qt::Key_S, Qt::ControlModifier);
    // F1 was pressed first, yet its part stands last because outcome() lists dialogs before opened
    // files.
    EXPECT_EQ(outcome(), "dialog:Загрузить;dialog:Сохранить;open:Справка.chm;");
}

TEST_F(CommandRoutingTest, TheAddWordWindowFilesWordsIntoTheDictionary) {
    // Routed numbers match the bar positions: 4 opens the window for adding words, 5 starts a
    // harvest.
    window().commandRouter().doRoute(Value(std::int32_t{4}));
    EnterEdit* edit = window().addWordWindow().wordEdit();
    typeText(edit, QStringLiteral("кот"));
    EXPECT_TRUE(pressKey(edit, Qt::Key_Return));
    // The word goes to the file of its first letter, as one line ended by CRLF.
    EXPECT_EQ(readBytes(dictionary() / fs::path(u8"к.txt")), cp("кот\r\n"));
    // After Enter the field is empty and the window still open, ready for the next word.
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_TRUE(window().addWordWindow().isVisible());
}

TEST_F(CommandRoutingTest, SettingsSteerAHarvestAndSurviveARestart) {
    writeBytes(file("text.txt"), cp("Кот кит\r\n"));
    SettingsWindow& settings = window().settingsWindow();
    // The size is taken after conversion to the one-byte encoding, so it counts characters; in
    // UTF-8 each Russian letter would count twice.
    EXPECT_EQ(text::fromUtf8(settings.wordCharsEdit()->text().toStdString()).size(), 118u);
    settings.wordCharsEdit()->setText(QStringLiteral("КОТкот"));
    settings.lowerCaseBox()->setChecked(true);

    // The answer must be queued before the command, which asks for its file through the dialog.
    m_desktop.dialogAnswers.push_back(
        FileDialogAnswer{QString::fromStdU16String(file("text.txt").u16string()), {}});
    window().commandRouter().doRoute(Value(std::int32_t{5}));
    // и is no word character, so кит gives к and т; the box files Кот in small letters.
    EXPECT_EQ(readBytes(dictionary() / fs::path(u8"к.txt")), cp("кот\r\nк\r\n"));
    EXPECT_EQ(readBytes(dictionary() / fs::path(u8"т.txt")), cp("т\r\n"));

    // The settings reference above belongs to the window destroyed here, so the checks below ask
    // the new window for its own.
    destroy();
    build();
    EXPECT_EQ(window().settingsWindow().wordCharsEdit()->text(), QStringLiteral("КОТкот"));
    EXPECT_TRUE(window().settingsWindow().lowerCaseBox()->isChecked());
}

TEST_F(CommandRoutingTest, AHarvestStartedDuringAHarvestRunsInsideIt) {
    writeBytes(file("outer.txt"), cp("Кот\r\nКлён\r\n"));
    writeBytes(file("inner.txt"), cp("кит\r\n"));
    const auto answer = [this](std::string_view name) {
        return FileDialogAnswer{QString::fromStdU16String(file(name).u16string()), {}};
    };
    // Answers are used in order: the outer command asks first and gets outer.txt, the nested one
    // gets inner.txt.
    m_desktop.dialogAnswers = {answer("outer.txt"), answer("inner.txt")};
    window().harvest().setPumpInterval(std::chrono::nanoseconds(0));
    // The user starts the second harvest while the first lets the window work after its first line.
    QTimer::singleShot(0, &window().form(),
                       [this] { window().commandRouter().doRoute(Value(std::int32_t{5})); });
    // The zero timer fires only when events are processed, which first happens inside this call.
    // The second harvest therefore starts and ends within the first.
    window().commandRouter().doRoute(Value(std::int32_t{5}));

    // The order of lines proves the nesting: кит from the inner file stands between the two words
    // of the outer file. Harvests run one after the other would leave it first or last.
    EXPECT_EQ(readBytes(dictionary() / fs::path(u8"К.txt")), cp("Кот\r\nкит\r\nКлён\r\n"));
    // Both harvests reported to the one bar: it is hidden and keeps the inner file's range.
    EXPECT_FALSE(window().progressBar().isVisible());
    EXPECT_EQ(window().progressBar().rangeMaximum(), 1);
}

} // namespace
} // namespace verbilon::test
