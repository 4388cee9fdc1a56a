/*
 * Types into the real add-word window and watches what leaves it through onWordEntered, which the
 * fixture links to a list of received values. The remaining tests follow the window's life: where
 * it opens, what survives closing, and which window becomes active afterwards. They depend on real
 * activation by the desktop, so each step that moves the focus waits with becomesActive before
 * going on.
 */
#include "ui/addword/AddWordWindow.h"

#include "support/Typing.h"
#include "support/WindowWaits.h"
#include "text/Cp1251.h"
#include "ui/EnterEdit.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace verbilon {
namespace {

class AddWordWindowTest : public ::testing::Test {
protected:
    AddWordWindowTest() {
        // Outputs stay silent while delivery is off, so without this no typed word would reach the
        // list.
        delivery.switchOn();
        owner.setObjectName(QStringLiteral("owner"));
        owner.setGeometry(300, 300, 300, 200);
        owner.show();
        owner.activateWindow();
        // An EXPECT, because the ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(test::becomesActive(&owner));
        window.onWordEntered.link([this](const Value& v) { words.push_back(v); });
    }

    void showWindow() {
        window.doShowWindow();
        ASSERT_TRUE(test::becomesActive(&window));
    }

    EventDelivery delivery;
    QWidget owner;
    // Declared after its owner and so destroyed before it: the window leaves its parent's list of
    // children first, and the parent does not try to delete a member of the fixture.
    AddWordWindow window{delivery, &owner};
    std::vector<Value> words;
};

TEST_F(AddWordWindowTest, OpensHiddenThenAtItsPlaceWithFixedSize) {
    EXPECT_FALSE(window.isVisible());
    showWindow();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Добавить слово в словарь"));
    // The frame is measured, so the 400 by 60 pixels include the title bar.
    EXPECT_EQ(window.frameGeometry(), QRect(35, 105, 400, 60));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_FALSE(window.windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(window.findChild<EnterEdit*>(QStringLiteral("wordEdit"))->geometry().topLeft(),
              QPoint(5, 5));
    // The box has the focus without a click, so the user can type at once.
    EXPECT_EQ(QApplication::focusWidget(),
              window.findChild<EnterEdit*>(QStringLiteral("wordEdit")));
}

struct Typed {
    const char* text;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    friend void PrintTo(const Typed& t, std::ostream* out) { *out << '"' << t.text << '"'; }
};

// WithParamInterface adds the parameter to the existing fixture, which is itself not
// parameterised.
class AddWordWindowEnter : public AddWordWindowTest, public ::testing::WithParamInterface<Typed> {};

TEST_P(AddWordWindowEnter, SendsTheTextAsTypedAndEmptiesTheBox) {
    showWindow();
    const QString typed = QString::fromUtf8(GetParam().text);
    test::typeText(window.findChild<EnterEdit*>(QStringLiteral("wordEdit")), typed);
    QTest::keyClick(window.findChild<EnterEdit*>(QStringLiteral("wordEdit")), GetParam().key,
                    GetParam().modifiers);
    // One value for one key press, in Windows-1251 and untrimmed: "два слова " keeps its last
    // space, and an empty box still sends an empty text.
    EXPECT_EQ(words, std::vector<Value>{Value(text::fromUtf8(GetParam().text))});
    EXPECT_TRUE(window.findChild<EnterEdit*>(QStringLiteral("wordEdit"))->text().isEmpty());
    EXPECT_TRUE(window.isVisible());
}

// Key_Return is the main key and Key_Enter with the keypad modifier the one on the number pad;
// both must send.
INSTANTIATE_TEST_SUITE_P(Words, AddWordWindowEnter,
                         ::testing::Values(Typed{"кот", Qt::Key_Return, Qt::NoModifier},
                                           Typed{"два слова ", Qt::Key_Return, Qt::NoModifier},
                                           Typed{"", Qt::Key_Return, Qt::NoModifier},
                                           Typed{"Ёж", Qt::Key_Enter, Qt::KeypadModifier}));

TEST_F(AddWordWindowTest, TextReplacedWhileTheWordIsFiledStays) {
    showWindow();
    // This link takes the place of the fixture's: if both handlers ran, the list would hold two
    // values below.
    window.onWordEntered.link([this](const Value& v) {
        words.push_back(v);
        // Runs while the key press is still being handled. The emptying of the box must not wipe
        // out a text put there by the handler.
        window.findChild<EnterEdit*>(QStringLiteral("wordEdit"))->setText(QStringLiteral("ещё"));
    });
    test::typeText(window.findChild<EnterEdit*>(QStringLiteral("wordEdit")), QStringLiteral("кот"));
    QTest::keyClick(window.findChild<EnterEdit*>(QStringLiteral("wordEdit")), Qt::Key_Return);
    EXPECT_EQ(words.size(), 1u);
    EXPECT_EQ(window.findChild<EnterEdit*>(QStringLiteral("wordEdit"))->text(),
              QStringLiteral("ещё"));
}

TEST_F(AddWordWindowTest, ClosingHidesKeepsTheTextAndActivatesTheOwnerAgain) {
    showWindow();
    test::typeText(window.findChild<EnterEdit*>(QStringLiteral("wordEdit")), QStringLiteral("мыш"));
    // Closing only hides the window; the same object is shown again below, with its text and
    // place.
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(test::becomesActive(&owner));
    EXPECT_TRUE(words.empty());

    // The place (35, 105) belongs to the first opening. Later ones must keep where the user left
    // the window.
    window.move(60, 150); // the user moved it
    showWindow();
    window.doShowWindow(); // again while shown: still one window, in front
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.findChild<EnterEdit*>(QStringLiteral("wordEdit"))->text(),
              QStringLiteral("мыш"));
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(60, 150));
    EXPECT_EQ(QApplication::activeWindow(), &window);
}

TEST_F(AddWordWindowTest, ClosingGivesTheFocusBackToWhicheverWindowWasActive) {
    // A window that is not the owner: the focus must return to the one active before the opening,
    // not to a fixed parent.
    QWidget other;
    other.setObjectName(QStringLiteral("other"));
    other.setGeometry(650, 300, 100, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(test::becomesActive(&other));
    showWindow();
    window.close();
    EXPECT_TRUE(test::becomesActive(&other));
}

} // namespace
} // namespace verbilon
