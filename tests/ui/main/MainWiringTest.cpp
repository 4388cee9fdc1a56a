/*
 * Runs the whole wired program against a temporary folder and checks what the user and the
 * settings file would see. The life tests go through full runs: build, event loop until the main
 * window closes, destroy, and then a look at the file. The shown tests keep one window open and
 * work its bar, list, progress and menus, with file dialogs answered from a queue. Whatever is
 * modal blocks its caller, so the answer to it is set up before the command is given. A small
 * suite at the end checks the command line switch without a window.
 */
#include "engine/Harvest.h"
#include "settings/ProfileFile.h"
#include "support/UiTestSupport.h"
#include "support/WindowWaits.h"
#include "ui/EnterEdit.h"
#include "ui/InformationSwitch.h"
#include "ui/addword/AddWordWindow.h"
#include "ui/help/InfoElement.h"
#include "ui/help/SupportWindow.h"
#include "ui/main/AbbreviationPanel.h"
#include "ui/main/CommandBar.h"
#include "ui/main/FileDialogElement.h"
#include "ui/main/HarvestProgressBar.h"
#include "ui/main/ResultList.h"
#include "ui/settings/SettingsWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolButton>
#include <QWindow>
#include <optional>
#include <set>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace verbilon::test {
namespace {

// The full screen, including any part a desktop keeps for its panels; the expected centred
// positions are worked out from it.
QRect screenArea() {
    return QGuiApplication::primaryScreen()->geometry();
}

// A block of the document is one line here, counted from 0. The point lies just inside the
// viewport's corner, so it hits the topmost line on view.
int firstVisibleLine(const ResultList& list) {
    return list.cursorForPosition(QPoint(2, 2)).blockNumber();
}

// The outer window, frame included, as the settings file holds it. State is 0 for normal, 1 for
// minimised and 2 for maximised.
struct Placement {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int state = 0;
    bool operator==(const Placement&) const = default;
};

// Lets a failed comparison print readably, such as "100,50 600x400 WS 0".
std::ostream& operator<<(std::ostream& out, const Placement& p) {
    return out << p.left << ',' << p.top << ' ' << p.width << 'x' << p.height << " WS " << p.state;
}

class MainWiringLifeTest : public MainWiringTest {
protected:
    // Tests write their settings in UTF-8; the file itself is in CP1251.
    void writeSettings(std::string_view utf8) { writeBytes(settingsFile(), cp(utf8)); }

    // One run of the program: start, wait for the window, let `whileShown` act, close it, end.
    void runOnce(std::function<void()> whileShown = {}) {
        // By the time this returns the widgets are gone and the settings are on disk. So checks on
        // the window belong in whileShown, and checks on the file come after the call.
        build();
        ASSERT_TRUE(runLoop([&] {
            ASSERT_TRUE(waitUntilShown());
            if (whileShown) {
                whileShown();
            }
            mainWindow().close();
        }));
        destroy();
    }

    std::optional<Placement> stored() const {
        const ProfileFile file(settingsFile());
        const std::string section = cp("Форма");
        // All five keys must be there. Without this check a missing key would read as the fallback
        // 0 and pass for a real value.
        for (const char* key : {"Left", "Top", "Width", "Height", "WS"}) {
            if (!file.read().value(section, key)) {
                return std::nullopt;
            }
        }
        return Placement{
            file.read().integer(section, "Left", 0), file.read().integer(section, "Top", 0),
            file.read().integer(section, "Width", 0), file.read().integer(section, "Height", 0),
            file.read().integer(section, "WS", 0)};
    }

    Placement shown() const {
        // The frame's rectangle, not the client area, because that is what the file stores; the
        // two can then be compared directly.
        const QRect outer = mainWindow().frameGeometry();
        return {outer.x(), outer.y(), outer.width(), outer.height(), mainWindow().placementState()};
    }
};

TEST_F(MainWiringLifeTest, TheFirstTimerTickShowsTheWindow) {
    build();
    // Building puts the program together without showing it; the window appears only once events
    // run. The title is set by then.
    EXPECT_FALSE(mainWindow().isVisible());
    EXPECT_EQ(mainWindow().windowTitle(), QStringLiteral("Вербилон"));
    ASSERT_TRUE(waitUntilShown());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));
    EXPECT_EQ(QApplication::focusWidget(), &abbreviationEdit());
}

TEST_F(MainWiringLifeTest, FirstRunIsCentredAtTheBuiltInSize) {
    // On an 800 x 800 screen at the origin this gives left (800 - 650) / 2 = 75 and top (800 -
    // 370) / 2 = 215.
    const QRect area = screenArea();
    const Placement centred{area.x() + (area.width() - 650) / 2,
                            area.y() + (area.height() - 370) / 2, 650, 370, 0};
    runOnce([&] { EXPECT_EQ(shown(), centred); });
    // The settings window was never opened; its values are written all the same, after the
    // placement.
    EXPECT_EQ(readBytes(settingsFile()),
              cp("[Форма]\r\nLeft=" + std::to_string(centred.left) +
                 "\r\nTop=" + std::to_string(centred.top) +
                 "\r\nWidth=650\r\nHeight=370\r\nWS=0\r\n\r\n[Настройки]\r\nсимволы=") +
                  std::string(settings::WordChars.defaultValue) +
                  cp("\r\nприводить к нижнему регистру=0\r\nсогласовывать слова=0\r\n"
                     "без повторов=0\r\nформа фразы=0\r\nсловарная форма=0\r\n"
                     "только знаменательные=0\r\n"));
}

// A run that changes nothing rewrites only the lines of its own keys whose values it writes in
// another form; everything else in the file stays byte for byte.
TEST_F(MainWiringLifeTest, ARunKeepsEveryOtherByteOfTheFile) {
    // "abc" is no number and is written back as 0, and the quotes round the characters go. The
    // keys that were missing are added at the end of their own section, before [Прочее]. "Top =
    // 50" and the lower-case names stay, since their values have not changed, and so does Left=1,
    // which belongs to another section. The last line has no line end and gets none.
    writeSettings("; заметка\r\n[форма]\r\nWS=0\r\nleft=100\r\nTop = 50\r\nWidth=600\r\n"
                  "Height=400\r\nчужой=1\r\n\r\n[Настройки]\r\nбез повторов=abc\r\n"
                  "символы=\"ёЁ№-абв\"\r\n[Прочее]\r\nLeft=1");
    runOnce();
    EXPECT_EQ(readBytes(settingsFile()),
              cp("; заметка\r\n[форма]\r\nWS=0\r\nleft=100\r\nTop = 50\r\nWidth=600\r\n"
                 "Height=400\r\nчужой=1\r\n\r\n[Настройки]\r\nбез повторов=0\r\n"
                 "символы=ёЁ№-абв\r\nприводить к нижнему регистру=0\r\n"
                 "согласовывать слова=0\r\nформа фразы=0\r\nсловарная форма=0\r\n"
                 "только знаменательные=0\r\n[Прочее]\r\nLeft=1"));
}

struct StoredCase {
    const char* name;
    const char* settings; // the "Форма" lines
    // Empty means centred on that axis, for the expected width or height.
    std::optional<int> left, top;
    int width, height, state; // expected
    friend void PrintTo(const StoredCase& c, std::ostream* out) { *out << c.name; }
};

class MainWiringPlacementTest : public MainWiringLifeTest,
                                public ::testing::WithParamInterface<StoredCase> {};

TEST_P(MainWiringPlacementTest, StoredPlacementWinsOverCentring) {
    const StoredCase& c = GetParam();
    // A section the program does not know is put in front, to see at the end that it has been
    // kept.
    writeSettings(std::string("[Другое]\r\nkey=value\r\n[Форма]\r\n") + c.settings);
    const QRect area = screenArea();
    // WidthOnly gives left (800 - 800) / 2 = 0 and top (800 - 370) / 2 = 215. For
    // LargerThanTheScreen the top is (800 - 601) / 2 = 99, rounded down.
    const Placement expected{c.left.value_or(area.x() + (area.width() - c.width) / 2),
                             c.top.value_or(area.y() + (area.height() - c.height) / 2), c.width,
                             c.height, c.state};
    runOnce([&] {
        // A minimised start is iconified once the desktop shows the window.
        static_cast<void>(
            QTest::qWaitFor([&] { return mainWindow().placementState() == c.state; }, 2000));
        EXPECT_EQ(mainWindow().placementState(), c.state);
        // A maximised or minimised window does not stand at its normal placement, so the rectangle
        // on screen is compared for the normal state alone. The stored one is compared in every
        // case.
        if (c.state == 0) {
            EXPECT_EQ(shown(), expected);
        }
    });
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(ProfileFile(settingsFile()).read().value(cp("Другое"), "key"), "value");
}

// A window that sticks out is moved just far enough: left 400 with width 650 would end at 1050, so
// it goes to 800 - 650 = 150, and left 2000 with width 600 goes to 200. A top of -143 becomes 0,
// while a left of -4 is kept. A maximised window has its normal placement moved in the same way.
// WS=3 is no known state and counts as 0.
INSTANTIATE_TEST_SUITE_P(
    Settings, MainWiringPlacementTest,
    ::testing::Values(
        StoredCase{"AllFour", "Left=-4\r\nTop=30\r\nWidth=500\r\nHeight=300\r\n", -4, 30, 500, 300,
                   0},
        StoredCase{"WidthOnly", "Width=800\r\n", std::nullopt, std::nullopt, 800, 370, 0},
        // Centred, its title bar would be off the 800 x 800 test screen: it is shrunk onto it.
        StoredCase{"LargerThanTheScreen", "Width=1001\r\nHeight=601\r\n", 0, std::nullopt, 800, 601,
                   0},
        // Stored at another scale or on a larger screen: moved onto this one, title bar and all.
        StoredCase{"TitleBarAboveTheScreen", "Left=100\r\nTop=-143\r\nWidth=600\r\nHeight=400\r\n",
                   100, 0, 600, 400, 0},
        StoredCase{"CloseBoxOffTheScreen", "Left=400\r\nTop=100\r\nWidth=650\r\nHeight=370\r\n",
                   150, 100, 650, 370, 0},
        StoredCase{"OnAScreenThatIsGone", "Left=2000\r\nTop=100\r\nWidth=600\r\nHeight=400\r\n",
                   200, 100, 600, 400, 0},
        StoredCase{"MaximisedOffTheScreen",
                   "Left=3000\r\nTop=20\r\nWidth=600\r\nHeight=300\r\nWS=2\r\n", 200, 20, 600, 300,
                   2},
        StoredCase{"NamesInOtherCase", "left=40\r\nTOP=50\r\n", 40, 50, 650, 370, 0},
        StoredCase{"Maximised", "Left=10\r\nTop=20\r\nWidth=600\r\nHeight=300\r\nWS=2\r\n", 10, 20,
                   600, 300, 2},
        StoredCase{"Minimised", "Left=10\r\nTop=20\r\nWidth=600\r\nHeight=300\r\nWS=1\r\n", 10, 20,
                   600, 300, 1},
        StoredCase{"OtherStateIsNormal", "Left=10\r\nTop=20\r\nWS=3\r\n", 10, 20, 650, 370, 0}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(MainWiringLifeTest, TenRunsLeaveThePlacementAsItWas) {
    writeSettings("[Форма]\r\nLeft=100\r\nTop=50\r\nWidth=600\r\nHeight=400\r\nWS=0\r\n");
    // Each run is compared with the values first written, not with the run before, so a drift of a
    // single pixel shows in the run that causes it.
    for (int run = 0; run < 10; ++run) {
        runOnce();
        ASSERT_EQ(stored(), (Placement{100, 50, 600, 400, 0})) << "after run " << run + 1;
    }
}

// The user goes between the normal and the maximised window as often as he likes, starting
// maximised, so the window was never normal before it was restored: the normal placement stays.
TEST_F(MainWiringLifeTest, MaximiseAndRestoreCyclesKeepTheNormalPlacement) {
    writeSettings("[Форма]\r\nLeft=100\r\nTop=50\r\nWidth=650\r\nHeight=370\r\nWS=2\r\n");
    const Placement normal{100, 50, 650, 370, 0};
    // Waiting for the state is not enough: the desktop's reports of the new geometry may come a
    // little later, and the short wait lets them in before anything is compared.
    const auto toState = [this](int state) {
        mainWindow().setPlacementState(state);
        EXPECT_TRUE(QTest::qWaitFor([&] { return mainWindow().placementState() == state; }));
        QTest::qWait(20);
    };
    runOnce([&] {
        ASSERT_EQ(mainWindow().placementState(), 2);
        toState(0);
        EXPECT_EQ(shown(), normal);
    });
    ASSERT_EQ(stored(), normal);
    // The first run ended in the normal state and stored WS=0, so the maximised start has to be
    // written again before the cycles.
    writeSettings("[Форма]\r\nLeft=100\r\nTop=50\r\nWidth=650\r\nHeight=370\r\nWS=2\r\n");
    // Each cycle ends maximised, so the next one starts that way. What is stored must be WS=2
    // together with the normal rectangle, not the size of the maximised window.
    for (int cycle = 1; cycle <= 4; ++cycle) {
        runOnce([&] {
            toState(0);
            EXPECT_EQ(shown(), normal) << "cycle " << cycle;
            toState(2);
        });
        ASSERT_EQ(stored(), (Placement{100, 50, 650, 370, 2})) << "after cycle " << cycle;
    }
}

// A stored minimised state starts the window minimised, and restored it stands where it was
// stored. (This desktop activates every window it shows; a real one was seen to restore a window
// that asked to be activated.)
TEST_F(MainWiringLifeTest, StoredMinimisedStartsMinimisedAndRestoresInPlace) {
    writeSettings("[Форма]\r\nLeft=100\r\nTop=50\r\nWidth=600\r\nHeight=300\r\nWS=1\r\n");
    runOnce([&] {
        EXPECT_TRUE(QTest::qWaitFor([&] { return mainWindow().placementState() == 1; }, 2000));
        ASSERT_TRUE(mainWindow().windowHandle());
        // Asks the native window as well, so that the program's own idea of its state is not the
        // only witness.
        EXPECT_TRUE(mainWindow().windowHandle()->windowStates() & Qt::WindowMinimized);
        EXPECT_EQ(mainWindow().placementState(), 1);
        mainWindow().setPlacementState(0);
        mainWindow().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));
        EXPECT_EQ(shown(), (Placement{100, 50, 600, 300, 0}));
    });
    // The window was restored before it closed, so the state stored is 0 and no longer the 1 it
    // started from.
    EXPECT_EQ(stored(), (Placement{100, 50, 600, 300, 0}));
}

struct ExtremeCase {
    const char* name;
    const char* settings;
    Placement
        expected; // a width or height of 0: whatever the desktop made of it, below the default
    friend void PrintTo(const ExtremeCase& c, std::ostream* out) { *out << c.name; }
};

class MainWiringExtremeTest : public MainWiringLifeTest,
                              public ::testing::WithParamInterface<ExtremeCase> {};

// The extremes of a 32-bit value, read from the file, go into the placement arithmetic clamped to
// the window systems' 16-bit range, the window comes onto the 800 x 800 screen, and a second run
// keeps what the first stored.
TEST_P(MainWiringExtremeTest, ExtremeValuesAreClampedNotWrapped) {
    writeSettings(std::string("[Форма]\r\n") + GetParam().settings);
    runOnce();
    // The optional is checked before it is used; it is empty if the run left out any of the five
    // keys.
    const auto first = stored();
    ASSERT_TRUE(first);
    const Placement& expected = GetParam().expected;
    // At the edge of the range, a desktop may still shift the window by its frame.
    EXPECT_NEAR(first->left, expected.left, 8);
    EXPECT_NEAR(first->top, expected.top, 8);
    // A size of 0 in the table is no expected value but a mark for a range: from 0 up to, not
    // including, the built-in 650 or 370.
    if (expected.width > 0) {
        EXPECT_EQ(first->width, expected.width);
    } else {
        EXPECT_GE(first->width, 0);
        EXPECT_LT(first->width, 650);
    }
    if (expected.height > 0) {
        EXPECT_EQ(first->height, expected.height);
    } else {
        EXPECT_GE(first->height, 0);
        EXPECT_LT(first->height, 370);
    }
    // The tolerance above is for the first run's shift. From then on nothing may move, so the
    // second run is compared exactly.
    runOnce();
    EXPECT_EQ(stored(), first);
}

// The tops lie one step beyond the 32-bit range and are expected at the opposite end: -2147483649
// puts the window at the bottom, 800 - 300 = 500, and 2147483648 puts it at the top, 0. The width
// of 2147483647 ends as the screen's 800.
INSTANTIATE_TEST_SUITE_P(
    Settings, MainWiringExtremeTest,
    ::testing::Values(
        ExtremeCase{"MostNegative",
                    "Left=-2147483648\r\nTop=-2147483649\r\nWidth=2147483647\r\nHeight=300\r\n",
                    {0, 500, 800, 300, 0}},
        ExtremeCase{"MostPositive",
                    "Left=2147483647\r\nTop=2147483648\r\nWidth=-2147483648\r\nHeight="
                    "-1\r\n",
                    {768, 0, 0, 0, 0}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(MainWiringLifeTest, TenRunsFromNoSettingsFileStayCentred) {
    runOnce();
    const auto first = stored();
    ASSERT_TRUE(first);
    // The first run finds no file and centres the window; the other nine find the placement it
    // stored. Both ways must lead to the same place.
    for (int run = 1; run < 10; ++run) {
        runOnce();
        ASSERT_EQ(stored(), first) << "after run " << run + 1;
    }
}

TEST_F(MainWiringLifeTest, WhereTheUserLeavesTheWindowIsStored) {
    runOnce([&] {
        // move() places the frame and resize() sets the client area, so the position is stored as
        // given while the size grows by the frame.
        mainWindow().move(33, 44);
        mainWindow().resize(700, 500);
    });
    const auto placement = stored();
    ASSERT_TRUE(placement);
    EXPECT_EQ(placement->left, 33);
    EXPECT_EQ(placement->top, 44);
    // The client area was set; what is stored is the outer frame around it.
    const int frameWidth = placement->width - 700;
    // The frame adds as much to the height as to the width. With 2 pixels on each side, 704 x 504
    // would be stored and both differences would be 4.
    EXPECT_EQ(placement->height - 500, frameWidth);
    // The next run has to take the frame off again, or the client area would grow with every
    // start.
    runOnce([&] {
        EXPECT_EQ(mainWindow().size(), QSize(700, 500));
        EXPECT_EQ(mainWindow().pos(), QPoint(33, 44));
    });
}

TEST_F(MainWiringLifeTest, CloseHidesTheChildWindowsAndEndsTheProgram) {
    build();
    AddWordWindow& addWord = addWordWindow();
    SupportWindow& support = *supportWindow();
    ASSERT_TRUE(runLoop([&] {
        ASSERT_TRUE(waitUntilShown());
        // Neither of these windows is modal, so both calls return and both windows are open when
        // the main window closes.
        route(Command::AddWord);
        route(Command::Support);
        ASSERT_TRUE(addWord.isVisible());
        ASSERT_TRUE(support.isVisible());
        mainWindow().close();
        EXPECT_FALSE(addWord.isVisible());
        EXPECT_FALSE(support.isVisible());
        // Once closed, the window's parts no longer act on commands.
        route(Command::AddWord);
        EXPECT_FALSE(addWord.isVisible());
    }));
}

TEST_F(MainWiringLifeTest, CloseWhileTheSettingsWindowIsOpenEndsTheProgramAndSavesBoth) {
    build();
    SettingsWindow& settings = settingsWindow();
    bool routeReturned = false;
    ASSERT_TRUE(runLoop([&] {
        ASSERT_TRUE(waitUntilShown());
        // Set up before the command, since route() does not return while the settings window is
        // open. The box is ticked first, so that the close has a change to save.
        whenShown(&settings, [&](QWidget*) {
            settings.findChild<QCheckBox*>(QStringLiteral("lowerCaseBox"))->setChecked(true);
            mainWindow().close();
        });
        route(Command::Settings); // modal until the close
        // Set inside the event loop: it shows that the close ended the settings window's own loop
        // and that control came back through route().
        routeReturned = true;
        EXPECT_FALSE(settings.isVisible());
        // A modal window blocks the others while it is open; the main window must not be left
        // blocked.
        EXPECT_TRUE(mainWindow().isEnabled());
    }));
    EXPECT_TRUE(routeReturned);
    destroy();
    // Both halves of the file are looked at: the placement of the main window and the box ticked
    // in the settings window.
    EXPECT_TRUE(stored());
    EXPECT_EQ(ProfileFile(settingsFile())
                  .read()
                  .value(cp("Настройки"), cp("приводить к нижнему регистру")),
              "1");
}

// The close stops the harvest after the line it is filing: the words of the lines filed so far
// are on disk, the settings are saved, and the program ends at once rather than at the end of the
// file.
TEST_F(MainWiringLifeTest, HarvestRunningAtCloseStopsAfterItsLine) {
    // Enough lines that a harvest running to the end of the file could not be mistaken for one
    // that stopped: it would leave 200000 words instead of one.
    constexpr int lines = 200000;
    std::string text;
    for (int i = 0; i < lines; ++i) {
        text += cp("Кот\r\n");
    }
    writeBytes(file("text.txt"), text);
    // Events run after every line (and every block read), so that the close arrives after the
    // first line.
    m_pumpInterval = std::chrono::nanoseconds(0);
    build();
    SettingsWindow& settings = settingsWindow();
    // Кот consists of these letters alone, so each line gives one word; with the lower-case box
    // ticked it is filed as кот in к.txt.
    settings.findChild<QLineEdit*>(QStringLiteral("wordCharsEdit"))->setText(QStringLiteral("Кот"));
    settings.findChild<QCheckBox*>(QStringLiteral("lowerCaseBox"))->setChecked(true);
    m_desktop.dialogAnswers.push_back(
        FileDialogAnswer{QString::fromStdU16String(file("text.txt").u16string()), {}});
    bool harvestReturned = false;
    ASSERT_TRUE(runLoop([&] {
        ASSERT_TRUE(waitUntilShown());
        QObject::connect(
            &progressBar(), &QProgressBar::valueChanged, &mainWindow(), [&](int value) {
                // The first line is done when the bar reaches 1. The close is queued rather than
                // called from inside the signal, so it arrives as an event while the harvest lets
                // events run, as a click on the close box would.
                if (value == 1) {
                    QTimer::singleShot(0, &mainWindow(), [&] { mainWindow().close(); });
                }
            });
        route(Command::Harvest);
        // Shows that the harvest command returned by itself before the loop was over.
        harvestReturned = true;
    }));
    EXPECT_TRUE(harvestReturned);
    EXPECT_FALSE(mainWindow().isVisible());
    // Exactly one word: the first line was filed completely, and the second was not begun.
    EXPECT_EQ(readBytes(dictionary() / fs::path(u8"к.txt")), cp("кот\r\n"));
    destroy();
    EXPECT_EQ(ProfileFile(settingsFile())
                  .read()
                  .value(cp("Настройки"), cp("приводить к нижнему регистру")),
              "1");
}

// A settings file over a mebibyte is read: the user's values hold, and are saved into it again,
// all the rest kept. One whose keys are too many to read is said to be so and left as it is.
TEST_F(MainWiringLifeTest, ASettingsFileOverAMebibyteKeepsItsValues) {
    // A single comment line of 1048576 semicolons takes the file past a mebibyte while adding no
    // key.
    const std::string other = "[Other]\r\n" + std::string(1 << 20, ';') + "\r\n";
    writeBytes(settingsFile(), other + cp("[Настройки]\r\nсимволы=абв\r\n"));
    runOnce();
    EXPECT_TRUE(m_desktop.boxes.empty());
    const std::string after = readBytes(settingsFile());
    // The foreign section has to stay at the head of the file byte for byte, with the program's
    // sections after it.
    EXPECT_TRUE(after.starts_with(other));
    EXPECT_NE(after.find(cp("\r\n[Форма]\r\nLeft=")), std::string::npos);
    EXPECT_NE(after.find(cp("\r\n[Настройки]\r\nсимволы=абв\r\n")), std::string::npos);

    std::string manyKeys = cp("[Настройки]\r\nсимволы=абв\r\n");
    // A line takes about 50 bytes, so the loop ends after some 20000 keys. The size is close to
    // that of the first file; the number of keys is what differs.
    for (int i = 0; manyKeys.size() <= (1 << 20); ++i) {
        manyKeys += "key" + std::to_string(i) + "=" + std::string(40, 'v') + "\r\n";
    }
    writeBytes(settingsFile(), manyKeys);
    runOnce();
    // The first run showed no box, so this one comes from the second.
    ASSERT_EQ(m_desktop.boxes.size(), 1u);
    EXPECT_TRUE(m_desktop.boxes[0].text.startsWith(QStringLiteral("Файл настроек")))
        << m_desktop.boxes[0].text.toStdString();
    // Compared inside EXPECT_TRUE, so a failure does not print a mebibyte of text twice.
    EXPECT_TRUE(readBytes(settingsFile()) == manyKeys);
}

#ifndef _WIN32
// Something under the settings file's name that is no regular file: the program starts with the
// built-in values, without waiting, and ends normally, leaving it as it was.
struct SettingsNotAFileCase {
    const char* name;
    void (*make)(const fs::path& path);
    fs::file_type type;
    friend void PrintTo(const SettingsNotAFileCase& c, std::ostream* out) { *out << c.name; }
};

class SettingsNotAFileTest : public MainWiringLifeTest,
                             public ::testing::WithParamInterface<SettingsNotAFileCase> {};

TEST_P(SettingsNotAFileTest, BuiltInValuesHoldAndTheProgramEnds) {
    // Opening a FIFO for reading normally waits until someone opens it for writing. Nobody does
    // here, so a program that waited for it would never show its window.
    GetParam().make(settingsFile());
    const QRect area = screenArea();
    const Placement centred{area.x() + (area.width() - 650) / 2,
                            area.y() + (area.height() - 370) / 2, 650, 370, 0};
    runOnce([&] {
        // The default placement and the default options together show that nothing was taken from
        // the path.
        EXPECT_EQ(shown(), centred);
        const SettingsWindow& options = settingsWindow();
        EXPECT_EQ(options.findChild<QLineEdit*>(QStringLiteral("wordCharsEdit"))->text(),
                  QString::fromStdString(text::toUtf8(settings::WordChars.defaultValue)));
        EXPECT_FALSE(options.findChild<QCheckBox*>(QStringLiteral("lowerCaseBox"))->isChecked());
    });
    EXPECT_EQ(fs::status(settingsFile()).type(), GetParam().type);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SettingsNotAFileTest,
    ::testing::Values(SettingsNotAFileCase{"Folder",
                                           [](const fs::path& path) { fs::create_directory(path); },
                                           fs::file_type::directory},
                      SettingsNotAFileCase{
                          "Fifo",
                          [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0); },
                          fs::file_type::fifo}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });
#endif

// Starts each test with the window on screen and two words under Н, so that «н» can be expanded
// and has a second word to change to.
class MainWiringShownTest : public MainWiringTest {
protected:
    void SetUp() override {
        MainWiringTest::SetUp();
        writeLetter("Н", {"нос", "нож"});
        build();
        ASSERT_TRUE(waitUntilShown());
    }
    // The height without the frame, which is what the regions inside the window add up to.
    int clientHeight() const { return mainWindow().height(); }
    // The rectangle is relative to the parent widget. The name must be that of an existing child,
    // as the result is used unchecked.
    QRect regionOf(const char* name) const {
        return mainWindow().findChild<QWidget*>(QString::fromLatin1(name))->geometry();
    }
};

TEST_F(MainWiringShownTest, CommandCaptionsFitTheBarAtTheWindowsFont) {
#ifdef _WIN32
    GTEST_SKIP() << "the offscreen platform on Windows has no Windows fonts to measure";
#endif
    // Items of the bar that are not tool buttons have no caption to measure and are passed over.
    // The 40 is the fixed height of the bar.
    for (const QWidget* item : commandBarItems()) {
        if (const auto* button = qobject_cast<const QToolButton*>(item)) {
            const std::string name = button->objectName().toStdString();
            EXPECT_LE(button->sizeHint().height(), 40) << name;
            EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), button->width())
                << name;
        }
    }
}

TEST_F(MainWiringShownTest, RegionsStackWithFixedHeights) {
    for (const QSize size : {QSize(642, 343), QSize(900, 600), QSize(300, 200)}) {
        // The regions are laid out while events are processed, so their rectangles are read after
        // that.
        mainWindow().resize(size);
        QApplication::processEvents();
        // Read back from the window, which need not have taken on exactly the size asked for. The
        // bar takes 0 to 40 and the panel 40 to 70; the list has the rest, 273 pixels at a height
        // of 343.
        const int w = mainWindow().width();
        EXPECT_EQ(regionOf("commandBar"), QRect(0, 0, w, 40));
        EXPECT_EQ(regionOf("abbreviationPanel"), QRect(0, 40, w, 30));
        EXPECT_EQ(regionOf("resultList"), QRect(0, 70, w, clientHeight() - 70));
        EXPECT_FALSE(progressBar().isVisible());
    }
}

TEST_F(MainWiringShownTest, TabMovesTheFocusOnAndShiftTabBack) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));
    ResultList& list = resultList();
    // Gives the list some text, so that a Tab typed into it instead of moving the focus would
    // show.
    list.doAddLine(Value(cp("кот ")));
    list.setFocus();
    ASSERT_EQ(QApplication::focusWidget(), &list);

    QTest::keyClick(&list, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &commandButton(Command::Load));
    EXPECT_EQ(list.listText(), cp("кот ")) << "Tab inserts nothing";

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), &list);
    EXPECT_EQ(list.listText(), cp("кот "));
}

class ProgressBarVisibleTest : public MainWiringShownTest,
                               public ::testing::WithParamInterface<bool> {};

TEST_P(ProgressBarVisibleTest, TheRegionsFollowAtOnce) {
    HarvestProgressBar& bar = progressBar();
    const bool visible = GetParam();
    // Set to the opposite first, so that the call being tested is a real change in both cases. No
    // events are processed in between: the layout must already be right when the call returns.
    bar.doSetVisible(!visible);
    bar.doSetVisible(visible);
    EXPECT_EQ(bar.isVisible(), visible);
    const int listBottom = visible ? clientHeight() - 25 : clientHeight();
    // QRect::bottom() is the last row inside the rectangle, one less than top plus height, hence
    // the + 1. A visible bar takes the lowest 25 pixels from the list.
    EXPECT_EQ(regionOf("resultList").bottom() + 1, listBottom);
    if (visible) {
        EXPECT_EQ(bar.geometry(), QRect(0, clientHeight() - 25, mainWindow().width(), 25));
    }
}

INSTANTIATE_TEST_SUITE_P(Shown, ProgressBarVisibleTest, ::testing::Bool(),
                         [](const auto& testInfo) { return testInfo.param ? "Shown" : "Hidden"; });

TEST_F(MainWiringShownTest, ProgressBarKeepsItsFillInsideTheRange) {
    HarvestProgressBar& bar = progressBar();
    EXPECT_EQ(bar.toolTip(), QStringLiteral("Прогресс добавления слов"));
    EXPECT_EQ(bar.toolTipDuration(), 5000);
    EXPECT_EQ(bar.palette().color(QPalette::Highlight), QColor(128, 0, 0));
    EXPECT_EQ(bar.maximum(), 100);
    // Positions are held to the range: 5 of 3 is drawn as 3, and -2 as 0.
    bar.doSetMax(3);
    bar.doSetPosition(5);
    EXPECT_EQ(bar.value(), 3);
    bar.doSetPosition(-2);
    EXPECT_EQ(bar.value(), 0);
    // Qt draws a bar whose minimum and maximum are both 0 as busy, so an empty harvest must leave
    // the bar some range.
    bar.doSetMax(0);
    EXPECT_GT(bar.maximum(), bar.minimum()) << "an empty range is an empty bar, not a busy one";
    EXPECT_EQ(bar.value(), 0);
    // Counts past Qt's int range (a text of billions of lines) are drawn to scale.
    bar.doSetMax(std::int64_t{6} << 31);
    // The position is half the maximum, so whatever scale the bar uses, twice its value must come
    // close to its maximum; the 2 allows for rounding.
    bar.doSetPosition(std::int64_t{3} << 31);
    EXPECT_NEAR(bar.value() * 2.0, bar.maximum(), 2.0);
}

TEST_F(MainWiringShownTest, NewestLineIsTheFirstVisibleLine) {
    ResultList& list = resultList();
    EnterEdit* edit = &abbreviationEdit();
    typeText(edit, QStringLiteral("н"));
    pressKey(edit, Qt::Key_Return);
    // Lines count from 0. The second phrase must be at the top although both would fit, so the
    // list has to scroll beyond its last line.
    EXPECT_EQ(firstVisibleLine(list), 0);
    pressKey(edit, Qt::Key_Return);
    EXPECT_EQ(firstVisibleLine(list), 1) << "also when all lines would fit";
    for (int k = 0; k < 40; ++k) {
        pressKey(edit, Qt::Key_Return);
    }
    // 2 phrases and 40 more make 42 lines, the newest of which is number 41.
    EXPECT_EQ(list.lineCount(), 42);
    EXPECT_EQ(firstVisibleLine(list), 41);

    // The user's own typing is a change too: the view follows it, then keeps the caret's line in
    // view. Typing at the end leaves the newest line on top...
    list.moveCursor(QTextCursor::End);
    // The view is scrolled away first, so that the typing has to bring it back.
    list.verticalScrollBar()->setValue(0);
    typeText(&list, QStringLiteral("ж"));
    EXPECT_EQ(firstVisibleLine(list), 41);
    // ...and typing above it leaves the line being edited in sight.
    list.moveCursor(QTextCursor::Start);
    typeText(&list, QStringLiteral("ж"));
    EXPECT_EQ(list.textCursor().blockNumber(), 0);
    EXPECT_TRUE(list.viewport()->rect().contains(list.cursorRect()));
    EXPECT_EQ(firstVisibleLine(list), 0);

    list.doClearList();
    EXPECT_EQ(firstVisibleLine(list), 0);
}

// The settings window's phrase options steer the next expansion at once.
TEST_F(MainWiringShownTest, TheShapeChosenShapesTheNextPhrase) {
    // These files are written while the program is already running; the expansion below has to
    // find them all the same.
    writeLetter("Б", {"большой"});
    writeLetter("И", {"идея"});
    ResultList& list = resultList();
    EnterEdit* edit = &abbreviationEdit();
    typeText(edit, QStringLiteral("би"));
    pressKey(edit, Qt::Key_Return);
    auto* shapes = settingsWindow().findChild<QComboBox*>(QStringLiteral("shapeBox"));
    // From here on the adjective agrees with the noun: the first line has большой идея as stored,
    // the second большая идея.
    shapes->setCurrentIndex(1);
    pressKey(edit, Qt::Key_Return);
    EXPECT_EQ(list.listText(), cp("большой идея \r\nбольшая идея "));
    // Б has no noun to head the name: its word stays; И's noun goes into the genitive.
    shapes->setCurrentIndex(2);
    pressKey(edit, Qt::Key_Return);
    // The list separates its lines with line ends, so the text after the last one is the newest
    // phrase. Either number of the genitive is accepted: идеи for one, идей for several.
    const std::string last = list.listText().substr(list.listText().rfind('\n') + 1);
    EXPECT_TRUE(last == cp("большой идеи ") || last == cp("большой идей ")) << text::toUtf8(last);
}

// «Другое слово» replaces the word at the caret (on its key) or under the mouse (in the context
// menu) with another word of its letter; the adjectives agree with a new noun.
TEST_F(MainWiringShownTest, AnotherWordReplacesTheWordAtTheCaretOrUnderTheMouse) {
    writeLetter("Б", {"большой", "белый"});
    writeLetter("И", {"идея", "изделие"});
    ResultList& list = resultList();
    EnterEdit* edit = &abbreviationEdit();
    settingsWindow().findChild<QComboBox*>(QStringLiteral("shapeBox"))->setCurrentIndex(1);
    typeText(edit, QStringLiteral("би"));
    pressKey(edit, Qt::Key_Return);
    // The words are picked by chance, so the test accepts each possible phrase. The endings show
    // the agreement: идея calls for большая or белая, изделие for большое or белое.
    const std::set<std::string> phrases = {cp("большая идея "), cp("белая идея "),
                                           cp("большое изделие "), cp("белое изделие ")};
    const std::string first = list.listText();
    ASSERT_TRUE(phrases.count(first)) << text::toUtf8(first);

    // The caret at the end of the noun; its key.
    list.setFocus();
    QTextCursor caret = list.textCursor();
    // In CP1251 a character is one byte, so the length in bytes is also a caret position. One less
    // is in front of the closing blank, at the end of the noun.
    caret.setPosition(static_cast<int>(first.size()) - 1);
    list.setTextCursor(caret);
    QTest::keyClick(&list, Qt::Key_R, Qt::ControlModifier);
    const std::string second = list.listText();
    ASSERT_TRUE(phrases.count(second)) << text::toUtf8(second);
    // From the blank on is the noun, which must differ. The adjective may change its ending with
    // the gender, as in большая and большое, so its first three letters are compared.
    EXPECT_NE(second.substr(second.find(' ')), first.substr(first.find(' ')));
    EXPECT_EQ(second.substr(0, 3), first.substr(0, 3)) << "the same adjective";

    // The mouse over the adjective; the context menu.
    const QRect start = list.cursorRect(QTextCursor(list.document()->firstBlock()));
    // A few pixels to the right of the line's start, so that the point lies on the first word
    // rather than at its edge.
    const QPoint over = start.center() + QPoint(4, 0);
    // Arranged before the event is sent: the menu runs inside sendEvent(), which returns once the
    // menu has closed. Triggering the action from code does not close the menu, so that is done
    // here too.
    whenShown([] { return QApplication::activePopupWidget(); },
              [&](QWidget* menu) {
                  auto* action = findNamed<QAction>(QStringLiteral("anotherWordAction"));
                  EXPECT_TRUE(menu->actions().contains(action));
                  EXPECT_EQ(action->text(), QStringLiteral("Другое слово"));
                  action->trigger();
                  menu->close();
              });
    QContextMenuEvent event(QContextMenuEvent::Mouse, over, list.viewport()->mapToGlobal(over));
    QApplication::sendEvent(list.viewport(), &event);
    const std::string third = list.listText();
    ASSERT_TRUE(phrases.count(third)) << text::toUtf8(third);
    // The other way round from before: the adjective is replaced and the noun stays.
    EXPECT_NE(third.substr(0, 3), second.substr(0, 3)) << "the other adjective";
    EXPECT_EQ(third.substr(third.find(' ')), second.substr(second.find(' ')));

    // Over no word, the entry is there but off.
    list.doAddLine(Value(std::string()));
    const QPoint empty = list.cursorRect(QTextCursor(list.document()->lastBlock())).center();
    whenShown([] { return QApplication::activePopupWidget(); },
              [&](QWidget* menu) {
                  EXPECT_FALSE(
                      findNamed<QAction>(QStringLiteral("anotherWordAction"))->isEnabled());
                  menu->close();
              });
    QContextMenuEvent outside(QContextMenuEvent::Mouse, empty, list.viewport()->mapToGlobal(empty));
    QApplication::sendEvent(list.viewport(), &outside);
    // Being off holds for that menu alone; afterwards the entry must be on again.
    EXPECT_TRUE(findNamed<QAction>(QStringLiteral("anotherWordAction"))->isEnabled());

    // A line the user typed: its words are those between blanks.
    list.doClearList();
    // Two blanks, to see that the replacement leaves the spacing alone. With two words under Н,
    // the other one for нос can only be нож.
    typeText(&list, QStringLiteral("нос  x"));
    caret = list.textCursor();
    caret.setPosition(1);
    list.setTextCursor(caret);
    QTest::keyClick(&list, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(list.listText(), cp("нож  x"));
    // Undone in one step.
    QTest::keyClick(&list, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(list.listText(), cp("нос  x"));
}

TEST_F(MainWiringShownTest, CommandsReachTheListThroughItsDialogs) {
    // The last line has no line end. It gets one on loading, so the list and the saved copy both
    // end with one.
    writeBytes(file("list.txt"), cp("кот\r\nпёс"));
    const QString listFile = QString::fromStdU16String(file("list.txt").u16string());
    const QString savedFile = QString::fromStdU16String(file("saved.txt").u16string());
    const QStringList filters{QStringLiteral("Текстовые файлы (*.txt)"), QStringLiteral("Все (*)")};

    m_desktop.dialogAnswers.push_back(FileDialogAnswer{listFile, filters[1]});
    route(Command::Load);
    ASSERT_EQ(m_desktop.dialogRequests.size(), 1u);
    EXPECT_EQ(m_desktop.dialogRequests[0].kind, FileDialogRequest::Kind::Open);
    EXPECT_EQ(m_desktop.dialogRequests[0].title, QStringLiteral("Загрузить"));
    EXPECT_EQ(m_desktop.dialogRequests[0].filters, filters);
    EXPECT_EQ(m_desktop.dialogRequests[0].selectedFilter, filters[0]);
    EXPECT_EQ(resultList().listText(), cp("кот\r\nпёс\r\n"));
    EXPECT_EQ(firstVisibleLine(resultList()), 2);

    // No answer is left in the queue, so this dialog is cancelled. It still shows which filter the
    // first one left selected.
    route(Command::Load); // cancelled
    EXPECT_EQ(m_desktop.dialogRequests[1].selectedFilter, filters[1]) << "the last one confirmed";

    m_desktop.dialogAnswers.push_back(FileDialogAnswer{savedFile, filters[0]});
    route(Command::Save);
    EXPECT_EQ(m_desktop.dialogRequests[2].kind, FileDialogRequest::Kind::Save);
    EXPECT_EQ(m_desktop.dialogRequests[2].title, QStringLiteral("Сохранить"));
    EXPECT_EQ(m_desktop.dialogRequests[2].filters, filters);
    EXPECT_TRUE(m_desktop.dialogRequests[2].confirmOverwrite);
    EXPECT_EQ(readBytes(file("saved.txt")), cp("кот\r\nпёс\r\n"));

    route(Command::Clear);
    EXPECT_EQ(resultList().listText(), "");
    // None of the commands, the cancelled one included, gave rise to a message.
    EXPECT_TRUE(m_desktop.boxes.empty());
}

TEST_F(MainWiringShownTest, HarvestDialogFeedsTheHarvestAndItsBar) {
    writeBytes(file("text.txt"), cp("Нива\r\n\r\nнорка"));
    // The characters cover both words of the text, with Н in capital and in small, since Нива
    // needs the one and норка the other.
    settingsWindow()
        .findChild<QLineEdit*>(QStringLiteral("wordCharsEdit"))
        ->setText(QStringLiteral("Нинвакор"));
    m_desktop.dialogAnswers.push_back(
        FileDialogAnswer{QString::fromStdU16String(file("text.txt").u16string()), {}});
    // Collects each value the bar takes on, because the bar is hidden again by the time the
    // command returns.
    std::vector<int> positions;
    QObject::connect(&progressBar(), &QProgressBar::valueChanged, &progressBar(),
                     [&](int value) { positions.push_back(value); });
    route(Command::Harvest);

    const FileDialogRequest& request = m_desktop.dialogRequests.at(0);
    EXPECT_EQ(request.title, QStringLiteral("Выберите файл, откуда добавлять слова"));
    EXPECT_EQ(request.filters, (QStringList{QStringLiteral("Текстовые файлы (*.txt)"),
                                            QStringLiteral("Все файлы (*)")}));
    EXPECT_FALSE(request.confirmOverwrite);
    // The new words follow the old ones in the order of the text and keep their case; a word with
    // a small н goes into the same Н.txt.
    EXPECT_EQ(readBytes(dictionary() / fs::path(u8"Н.txt")), cp("нос\r\nнож\r\nНива\r\nнорка\r\n"));
    EXPECT_FALSE(progressBar().isVisible());
    // The empty line counts as well: three lines make a maximum of 3, and the bar must have got
    // there.
    EXPECT_EQ(progressBar().maximum(), 3);
    ASSERT_FALSE(positions.empty());
    EXPECT_EQ(positions.back(), 3);
}

// Right after a harvest of real prose, whose И is mostly the conjunction, a shaped phrase typed at
// once is made of the harvested words in the forms its shape asks for.
TEST_F(MainWiringShownTest, AShapedPhraseRightAfterAHarvestUsesTheHarvestedWords) {
    std::string text;
    // Three of the five words under И in each line are the conjunction, and the useful ones stand
    // in the plural, so a phrase needs both choosing and reshaping.
    for (int i = 0; i < 20'000; ++i) {
        text += cp("И ночью, и днём новой невесте нравились интересные истории, и не только.\r\n");
    }
    writeBytes(file("text.txt"), text);
    m_desktop.dialogAnswers.push_back(
        FileDialogAnswer{QString::fromStdU16String(file("text.txt").u16string()), {}});
    route(Command::Harvest);
    // И, и, и, интересные, истории a line.
    ASSERT_EQ(fs::file_size(dictionary() / fs::path(u8"И.txt")), 20'000u * 30);
    settingsWindow().findChild<QComboBox*>(QStringLiteral("shapeBox"))->setCurrentIndex(1);
    EnterEdit* edit = &abbreviationEdit();
    typeText(edit, QStringLiteral("нии"));
    pressKey(edit, Qt::Key_Return);
    const std::string phrase = resultList().listText();
    // One answer is expected although Н and И hold many words: an adjective for each of the first
    // two letters and a noun for the last. They were harvested as новой, интересные and истории
    // and must come out agreeing in the nominative singular.
    EXPECT_EQ(phrase, cp("новая интересная история ")) << text::toUtf8(phrase);
}

struct SwitchCase {
    std::vector<const char*> arguments; // after the program name
    bool informationOnly;
    friend void PrintTo(const SwitchCase& c, std::ostream* out) {
        // Each argument is printed in brackets, so the blank in " /ih" can be seen in a failure.
        for (const char* argument : c.arguments) {
            *out << '[' << argument << ']';
        }
    }
};

class InformationSwitchTest : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(InformationSwitchTest, OnlyTheExactFirstArgument) {
    // The program name takes the first place, as it does in main(), so the switch is looked for in
    // the second.
    std::vector<const char*> argv{"verbilon"};
    argv.insert(argv.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    EXPECT_EQ(showsInformationOnly(static_cast<int>(argv.size()), argv.data()),
              GetParam().informationOnly);
}

// The switch must match as a whole and in its case, so "/IH", "/ihx" and a leading blank do not
// count. What follows it is ignored, and in second place it has no effect.
INSTANTIATE_TEST_SUITE_P(Arguments, InformationSwitchTest,
                         ::testing::Values(SwitchCase{{"/ih"}, true},
                                           SwitchCase{{"/ih", "more"}, true}, SwitchCase{{}, false},
                                           SwitchCase{{"/IH"}, false}, SwitchCase{{"/ihx"}, false},
                                           SwitchCase{{" /ih"}, false},
                                           SwitchCase{{"x", "/ih"}, false}));

} // namespace
} // namespace verbilon::test
