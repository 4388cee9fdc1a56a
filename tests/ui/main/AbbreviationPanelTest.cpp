/*
 * Checks how a typed abbreviation turns into a line of the result list. The fixture writes its
 * dictionaries first, then builds and shows the whole program, and the tests press Enter in its
 * edit field. What follows is read from the field's own text, the list's text and the message
 * boxes that m_desktop records. One test does without the program: it links its own receiver to a
 * lone panel, to see what the field holds at the moment of sending.
 */
#include "ui/main/AbbreviationPanel.h"

#include "support/UiTestSupport.h"
#include "ui/EnterEdit.h"
#include "ui/main/ResultList.h"

#include <QLabel>
#include <vector>

namespace verbilon::test {
namespace {

class AbbreviationPanelTest : public MainWiringTest {
protected:
    void SetUp() override {
        MainWiringTest::SetUp();
        // One word for each letter leaves the expansion no choice, so the expected phrases can be
        // written out in full.
        writeLetter("Н", {"нос"});
        writeLetter("И", {"игла"});
        build();
        ASSERT_TRUE(waitUntilShown());
        m_edit = mainWindow().findChild<EnterEdit*>(QStringLiteral("abbreviationEdit"));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use m_edit
        // without checking it again.
        ASSERT_NE(m_edit, nullptr);
    }

    std::string list() const { return resultList().listText(); }

    EnterEdit* m_edit = nullptr;
};

TEST_F(AbbreviationPanelTest, EnterPutsCapitalsBackAndAppendsThePhrase) {
    typeText(m_edit, QStringLiteral("нии"));
    EXPECT_TRUE(pressKey(m_edit, Qt::Key_Return)) << "Enter must go no further";
    EXPECT_EQ(m_edit->text(), QStringLiteral("НИИ"));
    // The letters Н, И, И give one word each, a repeated letter repeats its word, and a space
    // follows every word, the last one too.
    EXPECT_EQ(list(), cp("нос игла игла "));

    // The keypad's Enter does the same, and a second Enter gives a second line.
    EXPECT_TRUE(pressKey(m_edit, Qt::Key_Enter, Qt::KeypadModifier));
    EXPECT_EQ(m_edit->text(), QStringLiteral("НИИ"));
    EXPECT_EQ(list(), cp("нос игла игла \r\nнос игла игла "));
    EXPECT_TRUE(m_desktop.boxes.empty());
}

// The box shows the capitals before the phrase is asked for, so a message box the expansion
// shows stands over the capitals.
TEST(AbbreviationPanelAlone, TheBoxShowsTheCapitalsBeforeSendingThem) {
    EventDelivery delivery;
    AbbreviationPanel panel(delivery);
    QString shownWhenSent;
    std::vector<Value> sent;
    panel.onAbbreviation.link([&](const Value& v) {
        // Read inside the handler: after the key press it would be too late to tell whether the
        // capitals came before or after the sending.
        shownWhenSent = panel.edit()->text();
        sent.push_back(v);
    });
    delivery.switchOn();
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    typeText(panel.edit(), QStringLiteral("нИи"));
    EXPECT_TRUE(pressKey(panel.edit(), Qt::Key_Return));
    EXPECT_EQ(shownWhenSent, QStringLiteral("НИИ"));
    EXPECT_EQ(sent, std::vector<Value>{Value(cp("НИИ"))});
}

TEST_F(AbbreviationPanelTest, EnterInAnEmptyBoxAddsNothing) {
    EXPECT_TRUE(pressKey(m_edit, Qt::Key_Return));
    EXPECT_EQ(m_edit->text(), QString());
    // A list without text still counts as one line, so 1 here agrees with the empty text below.
    EXPECT_EQ(resultList().lineCount(), 1);
    EXPECT_EQ(list(), "");
    EXPECT_TRUE(m_desktop.boxes.empty());
}

TEST_F(AbbreviationPanelTest, CaretStaysWhereItStood) {
    typeText(m_edit, QStringLiteral("ини"));
    // Typing leaves the caret at 3, and QLineEdit::setText would put it at the end again, so
    // position 1 shows that the change to capitals keeps the caret.
    m_edit->setCursorPosition(1);
    pressKey(m_edit, Qt::Key_Return);
    EXPECT_EQ(m_edit->text(), QStringLiteral("ИНИ"));
    EXPECT_EQ(m_edit->cursorPosition(), 1);

    // With a selection the caret goes to where the selection began.
    m_edit->setSelection(2, -2);
    pressKey(m_edit, Qt::Key_Return);
    EXPECT_FALSE(m_edit->hasSelectedText());
    // The selection covers positions 0 to 2 and was made from right to left, so 0 is its left end.
    EXPECT_EQ(m_edit->cursorPosition(), 0);
}

TEST_F(AbbreviationPanelTest, MissingLetterIsReportedAndItsFileCreated) {
    // Only Н has a dictionary here: Ж must give a message and no word, while the rest of the
    // abbreviation is still expanded to "нос ".
    typeText(m_edit, QStringLiteral("жн"));
    pressKey(m_edit, Qt::Key_Return);
    ASSERT_EQ(m_desktop.boxes.size(), 1u);
    EXPECT_EQ(m_desktop.boxes[0].text,
              QStringLiteral("Программе не удалось найти словарь \"Ж\". Сейчас он будет "
                             "автоматически создан, после этого вы сможете добавлять в него "
                             "слова."));
    EXPECT_EQ(m_desktop.boxes[0].caption, QStringLiteral("Словарь не найден"));
    EXPECT_FALSE(m_desktop.boxes[0].information);
    EXPECT_TRUE(fs::is_regular_file(dictionary() / fs::path(u8"Ж.txt")));
    EXPECT_EQ(list(), cp("нос "));
}

TEST_F(AbbreviationPanelTest, RowLayoutFollowsTheWindowWidth) {
    QLabel* label = &named<QLabel>("abbreviationLabel");
    EXPECT_EQ(label->text(), QStringLiteral("Слово:"));
    mainWindow().resize(900, 400);
    QApplication::processEvents();
    const int panelWidth = abbreviationPanel().width();
    EXPECT_EQ(panelWidth, 900);
    EXPECT_EQ(label->geometry().topLeft(), QPoint(5, 5));
    EXPECT_EQ(m_edit->x(), 5 + label->width() + 5);
    EXPECT_EQ(m_edit->y(), 5);
    EXPECT_EQ(m_edit->height(), 20);
    // QRect::right() is the last column inside the rectangle, hence the + 1; the field ends 5
    // pixels before the panel's edge.
    EXPECT_EQ(m_edit->geometry().right() + 1, panelWidth - 5);
}

struct Capitals {
    const char* typed;
    const char* shown;
    // GoogleTest calls this to show the parameter in its messages.
    friend void PrintTo(const Capitals& c, std::ostream* out) { *out << c.typed; }
};

class AbbreviationCapitalsTest : public AbbreviationPanelTest,
                                 public ::testing::WithParamInterface<Capitals> {};

TEST_P(AbbreviationCapitalsTest, ConvertsOnlySmallLetters) {
    typeText(m_edit, QString::fromUtf8(GetParam().typed));
    pressKey(m_edit, Qt::Key_Return);
    EXPECT_EQ(m_edit->text(), QString::fromUtf8(GetParam().shown));
}

// Besides letters of several alphabets, the rows pin down what must stay: digits, signs and the
// spaces at both ends. The last row expects a question mark for ß but leaves € alone.
INSTANTIATE_TEST_SUITE_P(Letters, AbbreviationCapitalsTest,
                         ::testing::Values(Capitals{"ёжик", "ЁЖИК"}, Capitals{"a1-b", "A1-B"},
                                           Capitals{" ні ", " НІ "}, Capitals{"ўґєїђ", "ЎҐЄЇЂ"},
                                           Capitals{"ß€", "?€"}));

} // namespace
} // namespace verbilon::test
