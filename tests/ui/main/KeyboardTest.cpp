/*
 * Works the whole program from the keyboard and checks where the focus goes. Every test starts
 * with the main window active and the focus in the abbreviation field. The window suites then open
 * something by its shortcut, close it in one of several ways, and type a letter to prove that the
 * field has the focus again. Windows that are modal hold up the key press that opens them, so
 * their closing is arranged beforehand. The remaining tests cover the keys that end the program
 * and the round of the Tab key.
 */
#include "support/UiTestSupport.h"
#include "ui/QtDesktopServices.h"

#include <QMenu>
#include <QPushButton>

namespace verbilon::test {
namespace {

// A whole program, shown and active, with the focus in the abbreviation field; the user works it
// from the keyboard.
class KeyboardTest : public MainWiringTest {
protected:
    // The letter file is there before the program is built, so that к has a word to expand to. If
    // one of the assertions fails, the test body does not run, and no key is sent to a window that
    // is not ready.
    void SetUp() override {
        MainWiringTest::SetUp();
        writeLetter("К", {"кот"});
        build(desktop());
        ASSERT_TRUE(waitUntilShown());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));
        ASSERT_EQ(QApplication::focusWidget(), &abbreviationEdit());
    }

    // Called from SetUp, when the derived fixture is fully constructed, so an override may return
    // one of its own members.
    virtual DesktopServices& desktop() { return m_desktop; }

    // The keys go where the focus is, as a keyboard's do.
    static void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    // The next abbreviation goes into the field, not into the list.
    void typingGoesToTheField() {
        // The list is compared with its text from before the key, since a letter that went astray
        // would land there. The field must hold exactly «к» afterwards, so this suits a field in
        // which nothing has been typed yet.
        const std::string list = resultList().listText();
        typeText(QApplication::focusWidget(), QStringLiteral("к"));
        EXPECT_EQ(abbreviationEdit().text(), QStringLiteral("к"));
        EXPECT_EQ(resultList().listText(), list);
    }
};

// How the user closes the settings window.
enum class SettingsClose { CloseButton, TabAndSpace, Escape, CloseBox };

class SettingsFocus : public KeyboardTest, public ::testing::WithParamInterface<SettingsClose> {};

TEST_P(SettingsFocus, TheFocusComesBackToTheFieldAfterTheSettingsWindow) {
    SettingsWindow* settings = &settingsWindow();
    bool shown = false;
    // Arranged before the key is pressed: the settings window runs its own loop inside that key
    // press, and the lines after it are not reached until something here has closed the window.
    whenShown(settings, [&](QWidget*) {
        shown = true;
        // The keys below go to the application's focus widget, which belongs to this window only
        // once it is active.
        EXPECT_TRUE(becomesActive(settings));
        auto* closeButton = &named<QPushButton>("closeButton");
        switch (GetParam()) {
        case SettingsClose::CloseButton:
            QTest::mouseClick(closeButton, Qt::LeftButton);
            break;
        case SettingsClose::TabAndSpace:
            // One Tab from where the focus starts must reach the close button; Space then presses
            // it.
            key(Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), closeButton);
            key(Qt::Key_Space);
            break;
        case SettingsClose::Escape:
            key(Qt::Key_Escape);
            break;
        case SettingsClose::CloseBox:
            settings->close();
            break;
        }
    });
    key(Qt::Key_Comma, Qt::ControlModifier); // modal until closed
    EXPECT_TRUE(shown);
    EXPECT_FALSE(settings->isVisible());
    EXPECT_TRUE(becomesActive(&mainWindow()));
    EXPECT_EQ(QApplication::focusWidget(), &abbreviationEdit());
    typingGoesToTheField();
}

// The enum's value is the index, so the names have to stay in the order of SettingsClose:
// TabAndSpace is 1 and gives names[1].
std::string wayName(const ::testing::TestParamInfo<SettingsClose>& way) {
    static const char* const names[] = {"CloseButton", "TabAndSpace", "Escape", "CloseBox"};
    return names[static_cast<int>(way.param)];
}

INSTANTIATE_TEST_SUITE_P(Ways, SettingsFocus,
                         ::testing::Values(SettingsClose::CloseButton, SettingsClose::TabAndSpace,
                                           SettingsClose::Escape, SettingsClose::CloseBox),
                         wayName);

// One window with the shortcut that opens it; window is the object name it is looked up by.
// PrintTo makes a failure show the case's name instead of its raw bytes.
struct WindowCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* window;
    friend void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.name; }
};

class EscapeCloses : public KeyboardTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(EscapeCloses, EscapeClosesTheWindowAndTheFocusComesBack) {
    const WindowCase& c = GetParam();
    key(c.key, c.modifiers);
    // Unlike the settings window these are not modal: the key press returns with the window open,
    // so the test can look it up and go on in a straight line.
    QWidget* window = findNamed<QWidget>(QString::fromLatin1(c.window));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    ASSERT_TRUE(becomesActive(window));
    key(Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(becomesActive(&mainWindow()));
    EXPECT_EQ(QApplication::focusWidget(), &abbreviationEdit());
    typingGoesToTheField();
}

INSTANTIATE_TEST_SUITE_P(
    Windows, EscapeCloses,
    ::testing::Values(WindowCase{"AddWord", Qt::Key_D, Qt::ControlModifier, "addWordWindow"},
                      WindowCase{"Help", Qt::Key_F1, Qt::NoModifier, "helpWindow"},
                      WindowCase{"Support", Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier,
                                 "supportWindow"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

class CloseKeys : public KeyboardTest, public ::testing::WithParamInterface<Qt::Key> {};

TEST_P(CloseKeys, CloseTheMainWindowAsItsCloseBoxDoes) {
    // A second window is open so that the close has something to take along. It takes the
    // activation with it, so the main window must be made active again before the shortcut is
    // sent.
    key(Qt::Key_D, Qt::ControlModifier);
    ASSERT_TRUE(addWordWindow().isVisible());
    mainWindow().activateWindow();
    ASSERT_TRUE(becomesActive(&mainWindow()));
    // The key is sent from inside the event loop, because it is the loop's end that is awaited;
    // the limit keeps a shortcut that does nothing from hanging the test.
    ASSERT_TRUE(runLoop([this] { key(GetParam(), Qt::ControlModifier); }, 5000))
        << "the program ends";
    EXPECT_FALSE(mainWindow().isVisible());
    EXPECT_FALSE(addWordWindow().isVisible());
    // The settings file is looked for after the program has been taken down.
    destroy();
    EXPECT_TRUE(fs::exists(settingsFile()));
}

INSTANTIATE_TEST_SUITE_P(Keys, CloseKeys, ::testing::Values(Qt::Key_Q, Qt::Key_W),
                         [](const auto& testInfo) {
                             return std::string(testInfo.param == Qt::Key_Q ? "CtrlQ" : "CtrlW");
                         });

// The real boxes and file dialogs; no document opens, so help is the program's own window.
class RealDialogs : public QtDesktopServices {
public:
    bool openDocument(const QString&) override { return false; }
};

struct AwayCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // A window the key shows, closed as by its close box; else a modal dialog, closed by Escape.
    const char* window;
    friend void PrintTo(const AwayCase& c, std::ostream* out) { *out << c.name; }
};

// Swaps the recording desktop for the real one, so that true Qt dialogs take the focus away and
// give it back.
class FocusComesBack : public KeyboardTest, public ::testing::WithParamInterface<AwayCase> {
protected:
    DesktopServices& desktop() override { return m_realDialogs; }
    RealDialogs m_realDialogs;
};

TEST_P(FocusComesBack, AfterEveryWindowAndDialogTheFieldHasTheFocus) {
    const AwayCase& c = GetParam();
    // A window lets the key press return and is closed afterwards. A modal dialog may not, so its
    // Escape is arranged before the key.
    if (c.window) {
        key(c.key, c.modifiers);
        QWidget* window = findNamed<QWidget>(QString::fromLatin1(c.window));
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(becomesActive(window));
        window->close();
    } else {
        bool shown = false;
        // The dialog does not exist yet and cannot be named, so it is found as whatever modal
        // widget becomes active.
        whenShown([] { return QApplication::activeModalWidget(); },
                  [&shown](QWidget* away) {
                      shown = true;
                      QTest::keyClick(away, Qt::Key_Escape);
                  });
        key(c.key, c.modifiers);
        // The wait allows for a box that comes up only after the key press has returned.
        EXPECT_TRUE(QTest::qWaitFor([&shown] { return shown; }));
    }
    EXPECT_TRUE(becomesActive(&mainWindow()));
    ASSERT_EQ(QApplication::focusWidget(), &abbreviationEdit());
    typingGoesToTheField();
}

INSTANTIATE_TEST_SUITE_P(
    Away, FocusComesBack,
    ::testing::Values(AwayCase{"AddWordWindow", Qt::Key_D, Qt::ControlModifier, "addWordWindow"},
                      AwayCase{"HelpWindow", Qt::Key_F1, Qt::NoModifier, "helpWindow"},
                      AwayCase{"SupportWindow", Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier,
                               "supportWindow"},
                      AwayCase{"About", Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier,
                               nullptr},
                      AwayCase{"LoadDialog", Qt::Key_O, Qt::ControlModifier, nullptr},
                      AwayCase{"SaveDialog", Qt::Key_S, Qt::ControlModifier, nullptr},
                      AwayCase{"HarvestDialog", Qt::Key_I, Qt::ControlModifier, nullptr}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(KeyboardTest, TabReachesEveryCommandButtonAndSpacePressesIt) {
    QStringList order;
    // The round has nine stops: the list, seven buttons and the field. The tenth Tab is there to
    // show that it closes and begins again at the list. Tab has to leave the list too, although
    // text can be typed into it.
    for (int k = 0; k < 10; ++k) {
        key(Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(order,
              (QStringList{QStringLiteral("resultList"), QStringLiteral("loadButton"),
                           QStringLiteral("saveButton"), QStringLiteral("clearButton"),
                           QStringLiteral("addwordButton"), QStringLiteral("harvestButton"),
                           QStringLiteral("settingsButton"), QStringLiteral("helpButton"),
                           QStringLiteral("abbreviationEdit"), QStringLiteral("resultList")}));

    // Puts a line into the list first, so that Space on the clear button has something to remove.
    typeText(&abbreviationEdit(), QStringLiteral("к"));
    pressKey(&abbreviationEdit(), Qt::Key_Return);
    ASSERT_EQ(resultList().listText(), cp("кот "));
    commandButton(Command::Clear).setFocus(Qt::TabFocusReason);
    key(Qt::Key_Space);
    EXPECT_EQ(resultList().listText(), "");
}

} // namespace
} // namespace verbilon::test
