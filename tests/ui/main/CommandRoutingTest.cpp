/*
 * Runs the whole program and checks that a command ends in its operation, whether given through
 * route(), an item of the help menu or a key. The fixture's outcome() turns what the recording
 * desktop and the windows show into one string, such as "dialog:Загрузить;", which the case tables
 * compare. The settings window and the help menu have to be closed from within, so their callbacks
 * are set up before the command is given. The last tests follow commands further, into the help
 * page, the dictionary files, the saved settings and the progress bar.
 */
#include "engine/Harvest.h"
#include "support/UiTestSupport.h"
#include "support/WindowWaits.h"
#include "ui/EnterEdit.h"
#include "ui/addword/AddWordWindow.h"
#include "ui/help/HelpMenu.h"
#include "ui/help/HelpWindow.h"
#include "ui/help/InfoElement.h"
#include "ui/help/SupportWindow.h"
#include "ui/main/AbbreviationPanel.h"
#include "ui/main/CommandBar.h"
#include "ui/main/DropDownToolButton.h"
#include "ui/main/HarvestProgressBar.h"
#include "ui/main/ResultList.h"
#include "ui/settings/SettingsWindow.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <optional>

namespace verbilon::test {
namespace {

// A whole program, shown, with a line in its list; what each command did is told as one word.
class CommandRoutingTest : public MainWiringTest {
protected:
    void SetUp() override {
        MainWiringTest::SetUp();
        // A harvest lets the window work after every line.
        m_pumpInterval = std::chrono::nanoseconds(0);
        build();
        ASSERT_TRUE(waitUntilShown());
        // Clearing can only be seen if there was something to clear: with an empty list outcome()
        // would report "cleared;" in every case.
        resultList().doAddLine(Value(cp("кот ")));
        // The settings window is modal: close it as soon as it shows, noting that it did.
        whenSettingsShow = [this] {
            whenShown(&settingsWindow(), [this](QWidget* shown) {
                // Read before close(), since the disabled main window is the sign that the
                // settings stand open over it.
                settingsWereModal = !mainWindow().isEnabled();
                shown->close();
            });
        };
    }

    // What the program did, as far as a user would see it.
    std::string outcome() const {
        // The parts are joined in a fixed order, whatever order things happened in. Every effect
        // adds its own part, so an unwanted one spoils the comparison just as a missing one does.
        std::string seen;
        for (const FileDialogRequest& request : m_desktop.dialogRequests) {
            seen += "dialog:" + request.title.toStdString() + ";";
        }
        for (const RecordingDesktop::Box& box : m_desktop.boxes) {
            seen += "box:" + box.caption.toStdString() + ";";
        }
        // No case table expects an "open:" part, so a command that opens something through the
        // desktop fails its case.
        for (const QString& opened : m_desktop.opened) {
            seen += "open:" + opened.toStdString() + ";";
        }
        // The pointer can be null, so it is tested before the window is asked; the support window
        // below is treated the same way.
        if (helpWindow() && helpWindow()->isVisible()) {
            seen += "help;";
        }
        if (resultList().listText().empty()) {
            seen += "cleared;";
        }
        if (addWordWindow().isVisible()) {
            seen += "addword;";
        }
        // The callback has already closed the settings window by now, so a flag must stand in for
        // its visibility.
        if (settingsWereModal) {
            seen += "settings;";
        }
        if (supportWindow() && supportWindow()->isVisible()) {
            seen += "support;";
        }
        return seen;
    }

    // Calling this only sets up the closing. It must come before the command that opens the
    // settings, because that command does not return while the modal window is open.
    std::function<void()> whenSettingsShow;
    bool settingsWereModal = false;
};

struct CommandCase {
    Command command;
    const char* outcome;
    friend void PrintTo(const CommandCase& c, std::ostream* out) {
        *out << commandName(c.command).toStdString();
    }
};

class CommandBarRouting : public CommandRoutingTest,
                          public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandBarRouting, EachButtonEndsInItsOperation) {
    const Command command = GetParam().command;
    if (command == Command::Settings) {
        whenSettingsShow();
    }
    route(command);
    EXPECT_EQ(outcome(), GetParam().outcome);
    // The help button's main part must open the help window and leave the menu shut.
    EXPECT_FALSE(helpMenu().isVisible());
}

// No answer is queued in dialogAnswers, so a dialog case is expected to show its request and
// nothing after it.
INSTANTIATE_TEST_SUITE_P(
    Commands, CommandBarRouting,
    ::testing::Values(
        CommandCase{Command::Load, "dialog:Загрузить;"},
        CommandCase{Command::Save, "dialog:Сохранить;"}, CommandCase{Command::Clear, "cleared;"},
        CommandCase{Command::AddWord, "addword;"},
        CommandCase{Command::Harvest, "dialog:Выберите файл, откуда добавлять слова;"},
        CommandCase{Command::Settings, "settings;"}, CommandCase{Command::Help, "help;"}));

// Right clicks go to all items, left clicks only to those that are not buttons. The empty outcome
// also means that the fixture's line is still in the list.
TEST_F(CommandRoutingTest, SeparatorsAndRightClicksDoNothing) {
    for (QWidget* item : commandBarItems()) {
        QTest::mouseClick(item, Qt::RightButton, {}, item->rect().center());
        if (!qobject_cast<QToolButton*>(item)) {
            QTest::mouseClick(item, Qt::LeftButton, {}, item->rect().center());
        }
    }
    EXPECT_EQ(outcome(), "");
}

struct MenuCase {
    std::optional<Command> item; // none: Escape
    const char* outcome;
    friend void PrintTo(const MenuCase& c, std::ostream* out) {
        *out << (c.item ? commandName(*c.item).toStdString() : "Escape");
    }
};

class HelpMenuRouting : public CommandRoutingTest,
                        public ::testing::WithParamInterface<MenuCase> {};

TEST_P(HelpMenuRouting, TheArrowOpensTheMenuAndItsItemsEndInTheirOperations) {
    const std::optional<Command> item = GetParam().item;
    QMenu* menu = &helpMenu();
    // Checked straight after pressArrow() returns, so the callback has to run within that call.
    bool menuOpened = false;
    whenShown([menu] { return static_cast<QWidget*>(menu); },
              [&, item](QWidget*) {
                  menuOpened = true;
                  if (!item) {
                      // Escape closes the menu without choosing, and the matching case expects an
                      // empty outcome.
                      QTest::keyClick(menu, Qt::Key_Escape);
                      return;
                  }
                  // Clicks the middle of the item's own area, as a user would, instead of
                  // triggering the action directly.
                  QTest::mouseClick(menu, Qt::LeftButton, {},
                                    menu->actionGeometry(&commandAction(*item)).center());
              });
    pressArrow(helpButton());
    EXPECT_TRUE(menuOpened);
    EXPECT_EQ(outcome(), GetParam().outcome);
}

INSTANTIATE_TEST_SUITE_P(Items, HelpMenuRouting,
                         ::testing::Values(MenuCase{Command::Help, "help;"},
                                           MenuCase{Command::About, "box:О программе;"},
                                           MenuCase{Command::Support, "support;"},
                                           MenuCase{std::nullopt, ""}));

struct KeyCase {
    // Used as the suffix of the test's name, so it must be unique and hold only letters, digits
    // and underscores: "CtrlComma", not "Ctrl+,".
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* outcome;
    friend void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }
};

class CommandKeys : public CommandRoutingTest, public ::testing::WithParamInterface<KeyCase> {};

// Typed where the user types: into the abbreviation box, which has the focus.
TEST_P(CommandKeys, EveryCommandHasAKey) {
    const KeyCase& c = GetParam();
    // Keyboard focus and window shortcuts need an active window, so the test waits for that before
    // it looks up the focus widget.
    mainWindow().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));
    QWidget* focus = QApplication::focusWidget();
    ASSERT_EQ(focus, &abbreviationEdit());
    // The comma is the key of the settings, whose modal window must be closed from a callback set
    // up beforehand.
    if (c.key == Qt::Key_Comma) {
        whenSettingsShow();
    }
    bool menuOpened = false;
    QMenu* menu = &helpMenu();
    if (c.key == Qt::Key_F1 && c.modifiers == Qt::ShiftModifier) {
        // Opened by its key, the menu stands under its button wherever the mouse pointer is.
        QCursor::setPos(mainWindow().mapToGlobal(QPoint(5, mainWindow().height() - 5)));
        whenShown(
            [menu] { return static_cast<QWidget*>(menu); },
            [&](QWidget*) {
                menuOpened = true;
                // Brought to screen coordinates, since the geometry of a popup menu is given in
                // them too.
                const QRect button(helpButton().mapToGlobal(QPoint(0, 0)), helpButton().size());
                // QRect::bottom() is the last row inside the button, so + 1 is the first row below
                // it.
                EXPECT_EQ(menu->geometry().top(), button.bottom() + 1);
                // The button's columns are stretched over 10000 rows, so only the horizontal
                // position counts here: the menu may be shifted sideways but must share some
                // columns with its button.
                EXPECT_TRUE(
                    menu->geometry().intersects(QRect(button.left(), 0, button.width(), 10000)));
                menu->close();
            });
    }
    // Sent to the edit field and not to the main window, to prove that the field does not swallow
    // the shortcut.
    QTest::keyClick(focus, c.key, c.modifiers);
    std::string seen = outcome();
    // outcome() does not look at the menu, so its part is added here.
    if (menuOpened) {
        seen += "menu;";
    }
    EXPECT_EQ(seen, c.outcome);
    EXPECT_TRUE(abbreviationEdit().text().isEmpty()) << "the key typed nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, CommandKeys,
    ::testing::Values(KeyCase{"CtrlO", Qt::Key_O, Qt::ControlModifier, "dialog:Загрузить;"},
                      KeyCase{"CtrlS", Qt::Key_S, Qt::ControlModifier, "dialog:Сохранить;"},
                      KeyCase{"CtrlL", Qt::Key_L, Qt::ControlModifier, "cleared;"},
                      KeyCase{"CtrlD", Qt::Key_D, Qt::ControlModifier, "addword;"},
                      KeyCase{"CtrlI", Qt::Key_I, Qt::ControlModifier,
                              "dialog:Выберите файл, откуда добавлять слова;"},
                      KeyCase{"CtrlComma", Qt::Key_Comma, Qt::ControlModifier, "settings;"},
                      KeyCase{"F1", Qt::Key_F1, Qt::NoModifier, "help;"},
                      KeyCase{"ShiftF1", Qt::Key_F1, Qt::ShiftModifier, "menu;"},
                      KeyCase{"CtrlShiftA", Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier,
                              "box:О программе;"},
                      KeyCase{"CtrlShiftH", Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier,
                              "support;"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(CommandRoutingTest, TheHelpPageListsEveryKey) {
    QFile page(QStringLiteral(":/help/help.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    // Collects the actions from the same row tables that name the program's commands, so a command
    // added to one of those tables is checked against the page without a change here.
    QList<QAction*> actions{findNamed<QAction>(QStringLiteral("anotherWordAction"))};
    for (const CommandRow& row : CommandBarRows) {
        if (!row.separator) {
            actions << &commandAction(row.command);
            // Commands on the bar must have a key. The other actions may lack one and are then
            // passed over in the loop below.
            EXPECT_FALSE(actions.last()->shortcuts().isEmpty()) << row.caption;
        }
    }
    for (const CommandRow& row : HelpMenuRows) {
        if (!row.separator) {
            actions << &commandAction(row.command);
        }
    }
    actions << &commandAction(Command::HelpMenu);
    for (const CommandRow& row : WindowRows) {
        actions << &commandAction(row.command);
    }
    for (const QAction* action : actions) {
        if (action->shortcuts().isEmpty()) {
            continue;
        }
        // An action can have several shortcuts, and the page is searched for the last one.
        // PortableText spells it the same on every platform, as in "Ctrl+O", while the native form
        // would vary.
        const QString keys = action->shortcuts().last().toString(QKeySequence::PortableText);
        EXPECT_TRUE(html.contains(keys)) << keys.toStdString();
    }
}

TEST_F(CommandRoutingTest, TheAddWordWindowFilesWordsIntoTheDictionary) {
    route(Command::AddWord);
    EnterEdit* edit = &named<EnterEdit>("wordEdit");
    typeText(edit, QStringLiteral("кот"));
    EXPECT_TRUE(pressKey(edit, Qt::Key_Return));
    EXPECT_EQ(readBytes(dictionary() / fs::path(u8"к.txt")), cp("кот\r\n"));
    // The window is ready for the next word: the field is emptied and the window stays open.
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_TRUE(addWordWindow().isVisible());
}

TEST_F(CommandRoutingTest, SettingsSteerAHarvestAndSurviveARestart) {
    writeBytes(file("text.txt"), cp("Кот кит\r\n"));
    SettingsWindow& settings = settingsWindow();
    EXPECT_EQ(
        text::fromUtf8(
            settings.findChild<QLineEdit*>(QStringLiteral("wordCharsEdit"))->text().toStdString())
            .size(),
        118u);
    // Both cases are listed, so К and к each count as word characters.
    settings.findChild<QLineEdit*>(QStringLiteral("wordCharsEdit"))
        ->setText(QStringLiteral("КОТкот"));
    settings.findChild<QCheckBox*>(QStringLiteral("lowerCaseBox"))->setChecked(true);

    // Must be queued before the command, which asks for the file while it runs.
    m_desktop.dialogAnswers.push_back(
        FileDialogAnswer{QString::fromStdU16String(file("text.txt").u16string()), {}});
    route(Command::Harvest);
    // и is no word character, so кит gives к and т; the box files Кот in small letters.
    EXPECT_EQ(readBytes(dictionary() / fs::path(u8"к.txt")), cp("кот\r\nк\r\n"));
    EXPECT_EQ(readBytes(dictionary() / fs::path(u8"т.txt")), cp("т\r\n"));

    // Taking the program down and building it again stands for a restart. The settings reference
    // from above belongs to the old program, so the window is looked up anew below.
    destroy();
    build();
    EXPECT_EQ(settingsWindow().findChild<QLineEdit*>(QStringLiteral("wordCharsEdit"))->text(),
              QStringLiteral("КОТкот"));
    EXPECT_TRUE(
        settingsWindow().findChild<QCheckBox*>(QStringLiteral("lowerCaseBox"))->isChecked());
}

TEST_F(CommandRoutingTest, AHarvestStartedDuringAHarvestRunsInsideIt) {
    writeBytes(file("outer.txt"), cp("Кот\r\nКлён\r\n"));
    writeBytes(file("inner.txt"), cp("кит\r\n"));
    const auto answer = [this](std::string_view name) {
        return FileDialogAnswer{QString::fromStdU16String(file(name).u16string()), {}};
    };
    // The outer harvest asks for its file first, so its answer stands first.
    m_desktop.dialogAnswers = {answer("outer.txt"), answer("inner.txt")};
    // The user starts the second harvest while the first lets the window work after its first line.
    bool started = false;
    QObject::connect(&progressBar(), &QProgressBar::valueChanged, &mainWindow(), [&](int value) {
        // The inner harvest also brings the shared bar to 1, and without the flag that would start
        // yet another harvest.
        if (value == 1 && !started) {
            started = true;
            // The timer puts the command off until the running harvest next handles events, so the
            // second harvest does not start in the middle of the bar's signal.
            QTimer::singleShot(0, &mainWindow(), [this] { route(Command::Harvest); });
        }
    });
    route(Command::Harvest);

    // The order of the words shows the nesting: Кот is filed, then the inner harvest runs to its
    // end with кит, and only then does the outer one go on to Клён. кит joins the file К.txt
    // although it starts with a small letter.
    EXPECT_EQ(readBytes(dictionary() / fs::path(u8"К.txt")), cp("Кот\r\nкит\r\nКлён\r\n"));
    // Both harvests reported to the one bar: it is hidden and keeps the inner file's range.
    EXPECT_FALSE(progressBar().isVisible());
    // inner.txt has one line and outer.txt two, so 1 can only come from the inner harvest.
    EXPECT_EQ(progressBar().maximum(), 1);
}

} // namespace
} // namespace verbilon::test
