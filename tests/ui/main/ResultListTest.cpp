/*
 * Drives a ResultList directly and checks its text, line count, change announcements, undo,
 * clipboard use, and loading from and saving to files. The fixture owns a temporary folder, a
 * recording desktop that keeps the message boxes the list raises and supplies its yes/no answers,
 * and a counter linked to the list's change event. Tests act through the do... calls or simulated
 * keys, then compare listText(), file bytes, recorded boxes and the counter. The parameterised
 * suites for adding, loading and saving take their cases from tables, while behaviour that needs
 * several stages has a test of its own. Several tests set the counter to zero just before the step
 * they measure, so setup changes are not counted.
 */
#include "ui/main/ResultList.h"

#include "support/EngineTestSupport.h"
#include "support/RecordingDesktop.h"
#include "support/RecordingPump.h"
#include "support/UiTestSupport.h"
#include "ui/elements/EventDelivery.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QTextBlock>
#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

namespace verbilon::test {
namespace {

using namespace std::string_literals;

// A list on its own, with its change notifications counted.
class ResultListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Delivery is switched on before any test acts on the list, so the counter linked next
        // sees changes from the first one on.
        m_delivery.switchOn();
        m_list.onListChanged.link([this](const Value&) { ++m_changes; });
    }

    // Gives the full name as UTF-8 text, the form the list's load and save calls receive. path()
    // builds on it, so both name the same file even when the name is not ASCII.
    std::string fileName(std::string_view utf8) const {
        return (qtPathOf(m_folder.path()) + u'/' + QString::fromUtf8(utf8)).toStdString();
    }
    fs::path path(std::string_view utf8) const {
        return pathOf(QString::fromStdString(fileName(utf8)));
    }

    TempFolder m_folder;
    EventDelivery m_delivery;
    RecordingDesktop m_desktop;
    // Declared after the delivery and the desktop because members are built in declaration order
    // and destroyed in reverse: both exist before the list is constructed from them and outlive
    // it.
    ResultList m_list{m_delivery, m_desktop};
    int m_changes = 0;
};

// What happens to the list, written as steps: "+text" appends a phrase, "type:text" types at the
// end of the list, "enter" and "shift+enter" press Enter there.
struct AddCase {
    // Becomes the last part of the test's name, so it must be unique within its table and hold
    // only characters GoogleTest accepts there.
    const char* name;
    std::vector<std::string> steps;
    std::string expected; // UTF-8, lines separated by CR LF
    // GoogleTest finds this by argument-dependent lookup and prints the case's name in place of a
    // dump of its bytes.
    friend void PrintTo(const AddCase& c, std::ostream* out) { *out << c.name; }
};

class ResultListAddTest : public ResultListTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(ResultListAddTest, AppendsAsTheLastLine) {
    for (const std::string& step : GetParam().steps) {
        if (step.starts_with('+')) {
            // A lone "+" leaves substr(1) empty, which is how a case appends an empty phrase.
            m_list.doAddLine(Value(cp(step.substr(1))));
        } else if (step.starts_with("type:")) {
            // Keys act at the caret, so it is moved to the end first, whatever the earlier steps
            // did to it.
            m_list.moveCursor(QTextCursor::End);
            typeText(&m_list, QString::fromStdString(step.substr(5)));
        } else if (step == "enter" || step == "shift+enter") {
            m_list.moveCursor(QTextCursor::End);
            pressKey(&m_list, Qt::Key_Return, step == "enter" ? Qt::NoModifier : Qt::ShiftModifier);
        }
    }
    EXPECT_EQ(m_list.listText(), cp(GetParam().expected));
    // Only CRs are counted, because a bare LF belongs to its line: "a\nb\r\nc" has one CR and so
    // two lines. An empty expectation gives 1, since an empty list still has one line.
    EXPECT_EQ(m_list.lineCount(),
              1 + static_cast<int>(
                      std::count(GetParam().expected.begin(), GetParam().expected.end(), '\r')));
}

// The rule behind the table: a phrase goes into the last line if that line is empty, and otherwise
// starts a new one. So "+кот ", "+", "+пёс " gives two lines, not three, and it makes no
// difference whether a phrase or the user's Enter left the empty line. Shift+Enter has its own
// case because a Qt text editor would by default insert a line separator inside the same
// paragraph, which would not count as a new line here.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResultListAddTest,
    ::testing::Values(
        AddCase{"FirstPhraseIsTheOnlyLine", {"+кот пёс "}, "кот пёс "},
        AddCase{"SecondPhraseOnANewLine", {"+кот ", "+пёс "}, "кот \r\nпёс "},
        AddCase{"EmptyPhraseStartsAnEmptyLine", {"+кот ", "+"}, "кот \r\n"},
        AddCase{"NextPhraseFillsTheEmptyLine", {"+кот ", "+", "+пёс "}, "кот \r\nпёс "},
        AddCase{"EmptyPhraseIntoEmptyList", {"+"}, ""},
        AddCase{"AfterTextTheUserTyped", {"type:мой", "+кот "}, "мой\r\nкот "},
        AddCase{"IntoTheEmptyLineTheUserLeft", {"type:мой", "enter", "+кот "}, "мой\r\nкот "},
        AddCase{"LineFeedStaysInsideItsLine", {"+a\nb", "+c"}, "a\nb\r\nc"},
        AddCase{"ShiftEnterBreaksTheLineToo", {"type:x", "shift+enter", "type:y"}, "x\r\ny"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(ResultListTest, EveryChangeIsAnnounced) {
    m_list.doAddLine(Value(""));
    EXPECT_EQ(m_changes, 1) << "an empty phrase into an empty list still announces";
    m_list.doAddLine(Value(cp("кот ")));
    EXPECT_EQ(m_changes, 2);
    typeText(&m_list, QStringLiteral("ж"));
    EXPECT_EQ(m_changes, 3) << "the user's own editing announces too";
    m_list.doClearList();
    EXPECT_EQ(m_changes, 4);
    EXPECT_EQ(m_list.listText(), "");
    EXPECT_EQ(m_list.lineCount(), 1);
    m_list.doSaveList(Value(fileName("x.txt")));
    EXPECT_EQ(m_changes, 4) << "saving changes nothing";
}

// The typed "ab" lies between two appended phrases, and undo() must leave all three in place. No
// caret move precedes the typing, so the expected "кот ab" also fixes that the caret stands after
// an appended phrase.
TEST_F(ResultListTest, UndoDoesNotTakeBackThePhrases) {
    m_list.doAddLine(Value(cp("кот ")));
    typeText(&m_list, QStringLiteral("ab"));
    m_list.doAddLine(Value(cp("пёс ")));
    m_list.undo();
    EXPECT_EQ(m_list.listText(), cp("кот ab\r\nпёс "));
}

struct LoadCase {
    const char* name;
    std::string bytes;    // the file
    std::string expected; // the list afterwards, Windows-1251
    // Counts the empty line after the final line end too, so two lines of text give 3 and an empty
    // file gives 1.
    int lineCount;
    friend void PrintTo(const LoadCase& c, std::ostream* out) { *out << c.name; }
};

class ResultListLoadTest : public ResultListTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(ResultListLoadTest, ReplacesTheListByTheFilesLines) {
    // Old content makes a load that appends instead of replacing show up in the text.
    m_list.doAddLine(Value("old"));
    writeBytes(path("list.txt"), GetParam().bytes);
    // Asked whether to load a file with NULs, the user says yes.
    m_desktop.yesNoAnswers = {true};
    m_changes = 0;
    m_list.doLoadList(Value(fileName("list.txt")));
    EXPECT_EQ(m_list.listText(), GetParam().expected);
    EXPECT_EQ(m_list.lineCount(), GetParam().lineCount);
    // A load is announced once as a whole, however many lines it brings, and also when the file is
    // empty.
    EXPECT_EQ(m_changes, 1);
}

// Every non-empty result ends in CR LF, whether or not the file did. A NUL drops the rest of its
// own line, so "ab\0x" loads as "ab" and the next line still follows; a NUL at the start of a line
// ends the whole text. Literals holding NULs need an explicit length or the s suffix, or they
// would stop at the first one. The last case puts CR at offset 1048575 and LF at 1048576, so the
// pair straddles a 1 MiB boundary and must still count as one line end.
INSTANTIATE_TEST_SUITE_P(
    Files, ResultListLoadTest,
    ::testing::Values(
        LoadCase{"TwoLinesWithoutFinalLineEnd", cp("кот\r\nпёс"), cp("кот\r\nпёс\r\n"), 3},
        LoadCase{"FinalLineEndAddsNoLine", cp("кот\r\nпёс\r\n"), cp("кот\r\nпёс\r\n"), 3},
        LoadCase{"EmptyFileEmptiesTheList", "", "", 1},
        // A file without any CR (written on Linux) takes LF as its line end; one with a CR keeps
        // its LFs inside its lines.
        LoadCase{"LineFeedsOnlyEndLines", "a\nb\n\nc\n", "a\r\nb\r\n\r\nc\r\n", 5},
        LoadCase{"Utf8WithLineFeedsFromALinuxEditor",
                 "\xD0\xBA\xD0\xBE\xD1\x82\n\xD1\x91\xD0\xB6\n", cp("кот\r\nёж\r\n"), 3},
        LoadCase{"Utf16WithLineFeeds", "\xFF\xFE\x3A\x04\n\0\x3E\x04"s, cp("к\r\nо\r\n"), 3},
        LoadCase{"LineFeedsBesideACrStayInTheirLines", "a\nb\rc", "a\nb\r\nc\r\n", 3},
        LoadCase{"LoneCarriageReturnEndsALine", "a\rb", "a\r\nb\r\n", 3},
        LoadCase{"NulCutsItsLine", std::string("ab\0x\r\nc", 7), "ab\r\nc\r\n", 3},
        LoadCase{"NulAtALineStartEndsTheText", std::string("a\r\n\0b\r\nc", 8), "a\r\n", 2},
        LoadCase{"Utf8FileIsConverted", "\xD0\xBA\xD0\xBE\xD1\x82\r\n", cp("кот\r\n"), 2},
        LoadCase{"EmptyLinesAreKept", "\r\n\r\nx", "\r\n\r\nx\r\n", 4},
        LoadCase{"Utf16FileIsConverted", "\xFF\xFE\x3A\x04\x3E\x04\x42\x04\r\0\n\0"s, cp("кот\r\n"),
                 2},
        LoadCase{"LinesOfBothEncodingsAreEachConverted", "\xD0\xBA\xD0\xBE\xD1\x82\r\n" + cp("пёс"),
                 cp("кот\r\nпёс\r\n"), 3},
        LoadCase{"CrLfAcrossPartsOfTheFile", std::string((std::size_t{1} << 20) - 1, 'a') + "\r\nb",
                 std::string((std::size_t{1} << 20) - 1, 'a') + "\r\nb\r\n", 3}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// «Очистить» and «Загрузить» do what they did, and Ctrl+Z in the list brings back what was there
// before, in one step.
TEST_F(ResultListTest, ClearAndLoadAreUndoneInOneStep) {
    m_list.doAddLine(Value(cp("кот ")));
    m_list.doAddLine(Value(cp("пёс ")));
    m_list.doClearList();
    EXPECT_EQ(m_list.listText(), "");
    // Sent as a key press, not as a call to undo(), so the list's own key handling is covered as
    // well.
    pressKey(&m_list, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(m_list.listText(), cp("кот \r\nпёс "));

    // Each line ends in CR LF, so the loaded text equals the file byte for byte and the count is
    // 30000 lines plus the empty last one. One undo must take all of them back, and one redo must
    // restore them.
    std::string file;
    for (int i = 0; i < 30000; ++i) {
        file += "line " + std::to_string(i) + "\r\n";
    }
    writeBytes(path("list.txt"), file);
    m_list.doLoadList(Value(fileName("list.txt")));
    EXPECT_EQ(m_list.lineCount(), 30001);
    pressKey(&m_list, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(m_list.listText(), cp("кот \r\nпёс "));
    pressKey(&m_list, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(m_list.listText(), file);
}

// A long load shows its progress and lets the window work between its parts; meanwhile the list
// takes no typing, and a phrase or a command that would change it waits for the end.
TEST_F(ResultListTest, ALongLoadShowsProgressAndKeepsTheWindowWorking) {
    std::string file;
    for (int i = 0; i < 100000; ++i) {
        file += cp("фраза ") + std::to_string(i) + "\r\n";
    }
    writeBytes(path("list.txt"), file);
    // One vector collects all three progress events, so their order relative to each other can be
    // checked too.
    std::vector<std::string> progress;
    m_list.onProgressVisible.link(
        [&](bool visible) { progress.push_back(visible ? "visible 1" : "visible 0"); });
    m_list.onProgressMax.link(
        [&](std::int64_t n) { progress.push_back("max " + std::to_string(n)); });
    m_list.onProgressPos.link(
        [&](std::int64_t n) { progress.push_back("pos " + std::to_string(n)); });
    RecordingPump pump;
    // Runs in the middle of the load. On the first pump it types, appends a phrase and asks for a
    // save; later pumps do nothing, so each of these happens once.
    pump.onPump = [&](int calls) {
        if (calls == 1) {
            typeText(&m_list, QStringLiteral("x"));
            m_list.doAddLine(Value(cp("ёж ")));
            m_list.doSaveList(Value(fileName("saved.txt")));
        }
    };
    m_list.setEventPump(&pump, std::chrono::nanoseconds(0));
    m_changes = 0;
    m_list.doLoadList(Value(fileName("list.txt")));
    EXPECT_GT(pump.calls, 10);
    // Stops the test here if too little was recorded, because the lines below index into the
    // vector.
    ASSERT_GE(progress.size(), 4u);
    EXPECT_EQ(progress[0], "visible 1");
    // The maximum is the file size in whole KiB, rounded down: 2047 bytes would give 1.
    EXPECT_EQ(progress[1], "max " + std::to_string(file.size() >> 10));
    EXPECT_EQ(progress.back(), "visible 0");
    // The typed "x" is nowhere in the text, so it was dropped, while the phrase was kept and added
    // after the last loaded line.
    EXPECT_EQ(m_list.listText(), file + cp("ёж "));
    // The saved file holds the phrase, so the waiting commands ran after the load and in the order
    // they were given. Its extra CR LF comes from saving, which ends the last line as well.
    EXPECT_EQ(readBytes(path("saved.txt")), file + cp("ёж \r\n"));
    EXPECT_FALSE(m_list.isReadOnly());
    // One change for the load and one for the phrase that waited; neither the dropped typing nor
    // the save adds to it.
    EXPECT_EQ(m_changes, 2);
}

// The file has no final line end, yet loading leaves an empty last line, so the phrase becomes the
// third line with no gap before it.
TEST_F(ResultListTest, NextPhraseAfterALoadFillsTheEmptyLastLine) {
    writeBytes(path("list.txt"), cp("кот\r\nпёс"));
    m_list.doLoadList(Value(fileName("list.txt")));
    m_list.doAddLine(Value(cp("ёж ")));
    EXPECT_EQ(m_list.listText(), cp("кот\r\nпёс\r\nёж "));
}

// A name that does not lead to a file is passed over silently: no change, no announcement and no
// box. The next test covers the other outcome, a file that exists but cannot be read, which does
// raise a box.
TEST_F(ResultListTest, LoadingWhatIsNotAFileChangesNothing) {
    m_list.doAddLine(Value("keep"));
    m_changes = 0;
    m_list.doLoadList(Value(fileName("missing.txt")));
    QDir(qtPathOf(m_folder.path())).mkdir(QStringLiteral("folder.txt"));
    m_list.doLoadList(Value(fileName("folder.txt")));
    m_list.doLoadList(Value(""));
    EXPECT_EQ(m_list.listText(), "keep");
    EXPECT_EQ(m_changes, 0);
    EXPECT_TRUE(m_desktop.boxes.empty());
}

TEST_F(ResultListTest, FailedLoadKeepsTheListAndSaysWhy) {
#ifdef _WIN32
    GTEST_SKIP() << "no unreadable file on this system";
#endif
    // A file that exists but whose reading fails.
    const QString unreadable = QStringLiteral("/proc/self/mem");
    if (!QFileInfo(unreadable).isFile()) {
        GTEST_SKIP() << "no unreadable file on this system";
    }
    m_list.doAddLine(Value("keep"));
    m_changes = 0;
    m_list.doLoadList(Value(unreadable.toStdString()));
    EXPECT_EQ(m_list.listText(), "keep");
    EXPECT_EQ(m_changes, 0);
    ASSERT_EQ(m_desktop.boxes.size(), 1u);
    EXPECT_TRUE(m_desktop.boxes[0].text.startsWith(
        QStringLiteral("Не удалось загрузить список из файла \"/proc/self/mem\".")))
        << m_desktop.boxes[0].text.toStdString();
    // The reason in the window's language.
    EXPECT_TRUE(m_desktop.boxes[0].text.endsWith(QStringLiteral("\nошибка ввода-вывода.")))
        << m_desktop.boxes[0].text.toStdString();
    EXPECT_EQ(m_desktop.boxes[0].caption, QStringLiteral("Загрузить"));
}

// The copy key with no selection takes the phrase at the caret, as «Копировать фразу» in the
// context menu takes the one under the mouse; a selection is copied as it stands.
TEST_F(ResultListTest, APhraseIsCopiedWholeWithoutItsTrailingSpace) {
    m_list.doAddLine(Value(cp("кот пёс ")));
    m_list.doAddLine(Value(cp("нос ")));
    m_list.doAddLine(Value(std::string()));
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("before"));
    // Block positions count from the start of the document, so the column is added to the block's
    // own position.
    const auto caretAt = [this](int block, int column) {
        QTextCursor caret(m_list.document()->findBlockByNumber(block));
        caret.setPosition(caret.position() + column);
        m_list.setTextCursor(caret);
    };

    caretAt(0, 2);
    QTest::keyClick(&m_list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), QStringLiteral("кот пёс"));

    caretAt(2, 0);
    // Puts a known text back, so that a copy that does nothing can be told from one that repeats
    // the earlier phrase.
    clipboard->setText(QStringLiteral("before"));
    QTest::keyClick(&m_list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), QStringLiteral("before")) << "an empty line copies nothing";

    // In "кот пёс " the characters from 4 up to 7 are "пёс", so only the selected part may reach
    // the clipboard, not the whole phrase.
    QTextCursor selection(m_list.document()->firstBlock());
    selection.setPosition(4);
    selection.setPosition(7, QTextCursor::KeepAnchor);
    m_list.setTextCursor(selection);
    QTest::keyClick(&m_list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), QStringLiteral("пёс"));

    // The list is shown at a fixed size so that the second line has a real place on screen to
    // click. The selection is still in the first line, so getting "нос" proves that the menu goes
    // by the mouse position.
    m_list.resize(300, 200);
    m_list.show();
    const QPoint over =
        m_list.cursorRect(QTextCursor(m_list.document()->findBlockByNumber(1))).center();
    // Registered before the event is sent, because the clipboard is checked as soon as sendEvent
    // returns: the menu has to open, be used and be closed by then.
    whenShown([] { return QApplication::activePopupWidget(); },
              [](QWidget* menu) {
                  auto* copy = findNamed<QAction>(QStringLiteral("copyPhraseAction"));
                  EXPECT_TRUE(menu->actions().contains(copy));
                  EXPECT_TRUE(copy->isEnabled());
                  copy->trigger();
                  menu->close();
              });
    // cursorRect() gives viewport coordinates, so the event goes to the viewport and not to the
    // list itself.
    QContextMenuEvent event(QContextMenuEvent::Mouse, over, m_list.viewport()->mapToGlobal(over));
    QApplication::sendEvent(m_list.viewport(), &event);
    EXPECT_EQ(clipboard->text(), QStringLiteral("нос"));
}

// A picture loaded by mistake is asked about first, and loaded only when the user says so.
TEST_F(ResultListTest, AFileThatIsNotTextIsLoadedOnlyWhenTheUserSaysSo) {
    // The length is given because the bytes contain NULs, at which a plain literal would be cut.
    writeBytes(path("picture.png"), std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16));
    m_list.doAddLine(Value("keep"));
    // No answer has been set up yet, and the list must stay as it was: only an explicit yes loads
    // the file.
    m_list.doLoadList(Value(fileName("picture.png")));
    EXPECT_EQ(m_list.listText(), "keep");
    ASSERT_EQ(m_desktop.boxes.size(), 1u);
    EXPECT_EQ(m_desktop.boxes[0].caption, QStringLiteral("Загрузить"));
    EXPECT_TRUE(
        m_desktop.boxes[0].text.startsWith(QStringLiteral("Файл «picture.png» не похож на текст")))
        << m_desktop.boxes[0].text.toStdString();

    m_desktop.yesNoAnswers = {true};
    m_list.doLoadList(Value(fileName("picture.png")));
    EXPECT_TRUE(m_list.listText().starts_with("\x89PNG\r\n")) << m_list.listText();
    // The second load asks again; the first answer is not remembered for the file.
    EXPECT_EQ(m_desktop.boxes.size(), 2u);
}

// A sparse file of a hundred gigabytes is refused, not read into memory.
TEST_F(ResultListTest, AFileTooLargeForAListIsRefused) {
    writeBytes(path("big.txt"), "");
    // A gibibyte: MinGW's std::filesystem cannot size a file past 2 GiB.
    fs::resize_file(path("big.txt"), std::uintmax_t{1} << 30);
    m_list.doAddLine(Value("keep"));
    m_list.doLoadList(Value(path("big.txt").string()));
    EXPECT_EQ(m_list.listText(), "keep");
    ASSERT_EQ(m_desktop.boxes.size(), 1u);
    // 1 << 30 bytes is 1024 MiB, sixteen times the limit named in the message. The single box also
    // shows that the user is told, not asked.
    EXPECT_TRUE(
        m_desktop.boxes[0].text.endsWith(QStringLiteral("Файл больше 64 МБ: это не список фраз.")))
        << m_desktop.boxes[0].text.toStdString();
}

struct SaveCase {
    const char* name;
    std::vector<std::string> phrases; // appended in order, Windows-1251
    // Always written first, so each case saves over an existing file and any leftover bytes would
    // show.
    std::string before;               // the file before saving
    std::string expected;             // the file after saving
    friend void PrintTo(const SaveCase& c, std::ostream* out) { *out << c.name; }
};

class ResultListSaveTest : public ResultListTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(ResultListSaveTest, WritesEveryLineWithCrLf) {
    for (const std::string& phrase : GetParam().phrases) {
        m_list.doAddLine(Value(phrase));
    }
    writeBytes(path("out.txt"), GetParam().before);
    m_list.doSaveList(Value(fileName("out.txt")));
    EXPECT_EQ(readBytes(path("out.txt")), GetParam().expected);
    EXPECT_TRUE(m_desktop.boxes.empty());
    // Lists the folder to catch any helper file that a save might leave behind.
    EXPECT_EQ(QDir(qtPathOf(m_folder.path())).entryList(QDir::Files),
              QStringList{QStringLiteral("out.txt")})
        << "nothing is left beside the file";
}

// Each line is written with CR LF after it, except an empty last line, which writes nothing. So
// {"a", ""} gives "a\r\n" and not "a\r\n\r\n", and an empty list gives a file of zero bytes.
INSTANTIATE_TEST_SUITE_P(
    Lists, ResultListSaveTest,
    ::testing::Values(
        SaveCase{"TwoLines", {"a", "b"}, "", "a\r\nb\r\n"},
        SaveCase{"EmptyListGivesEmptyFile", {}, "old\r\nlonger\r\n", ""},
        SaveCase{"NoTraceOfALongerOldFile", {"x"}, "0123456789\r\n", "x\r\n"},
        SaveCase{"EmptyLastLineWritesNoLine", {"a", ""}, "", "a\r\n"},
        SaveCase{"LineFeedInsideALine", {"x\ny"}, "", "x\ny\r\n"},
        SaveCase{"Cyrillic", {"\xEA\xEE\xF2 \xB8\xE6 "}, "", "\xEA\xEE\xF2 \xB8\xE6 \r\n"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The round trip is not exact: the list had no line end after "пёс ", but the file does, so the
// loaded list gains an empty last line. Since such a line writes nothing, saving again would give
// the same file.
TEST_F(ResultListTest, SavedListLoadsBackWithItsLines) {
    m_list.doAddLine(Value(cp("кот ")));
    m_list.doAddLine(Value(cp("пёс ")));
    m_list.doSaveList(Value(fileName("round.txt")));
    m_list.doClearList();
    m_list.doLoadList(Value(fileName("round.txt")));
    EXPECT_EQ(m_list.listText(), cp("кот \r\nпёс \r\n"));
}

TEST_F(ResultListTest, SaveIntoAMissingFolderSaysWhy) {
    m_list.doAddLine(Value("a"));
    m_list.doSaveList(Value(fileName("missing/out.txt")));
    ASSERT_EQ(m_desktop.boxes.size(), 1u);
    EXPECT_TRUE(
        m_desktop.boxes[0].text.startsWith(QStringLiteral("Не удалось сохранить список в файл")));
    EXPECT_EQ(m_desktop.boxes[0].caption, QStringLiteral("Сохранить"));
    // The save must not create the missing folder on its way to failing.
    EXPECT_FALSE(fs::exists(path("missing")));
}

TEST_F(ResultListTest, FailedSaveLeavesTheOldFileWhole) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no file size limit to make a write fail";
#else
    writeBytes(path("out.txt"), "old\r\n");
    std::string line(64 * 1024, 'x');
    m_list.doAddLine(Value(line));
    // Writing more than the file size limit fails, as a full disk would.
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // By default SIGXFSZ ends the process. While it is ignored, the write that passes the limit
    // returns an error instead, and the list has to handle that.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    // Only the soft limit is lowered, so the process may raise it again afterwards. The 64 KiB
    // line cannot fit into 1024 bytes.
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    m_list.doSaveList(Value(fileName("out.txt")));
    // The limit applies to the whole process, so it is lifted right after the save, before the
    // checks run. The signal handler is put back only once the limit is gone.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    // The old bytes must survive, so the target may not be emptied before the new content has been
    // written in full. The folder check that follows makes sure no partial file remains either.
    EXPECT_EQ(readBytes(path("out.txt")), "old\r\n");
    EXPECT_EQ(QDir(qtPathOf(m_folder.path())).entryList(QDir::Files),
              QStringList{QStringLiteral("out.txt")});
    ASSERT_EQ(m_desktop.boxes.size(), 1u);
    EXPECT_TRUE(
        m_desktop.boxes[0].text.startsWith(QStringLiteral("Не удалось сохранить список в файл")));
#endif
}

} // namespace
} // namespace verbilon::test
