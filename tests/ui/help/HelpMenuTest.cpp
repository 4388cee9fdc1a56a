/*
 * Opens the real help menu and chooses from it with mouse and keyboard. doPopup runs a loop of its
 * own and returns once the menu is closed, so each test that opens it queues its input with
 * whenMenuOpen first and checks the outcome after the call. The fixture listens to all command
 * actions and notes which were triggered and whether the menu was still visible then.
 */
#include "ui/help/HelpMenu.h"

#include "support/CommandBarItems.h"
#include "support/WindowWaits.h"
#include "ui/main/CommandActions.h"

#include <QAction>
#include <QMenu>
#include <QStyleOptionMenuItem>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace verbilon {
namespace {

using test::whenShown;

// What the menu draws for an item: its text, and after a tab its keys.
struct DrawnMenu : QMenu {
    using QMenu::initStyleOption;
};

class HelpMenuTest : public ::testing::Test {
protected:
    HelpMenuTest() {
        owner.resize(300, 200);
        owner.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&owner));
        for (const auto& [command, action] : actions.all()) {
            // The command is copied into the lambda, which runs long after the loop's own variable
            // is gone.
            QObject::connect(action, &QAction::triggered, action, [this, command = command] {
                chosen.push_back(command);
                // Once true it stays true, so a single early trigger is enough to fail the check.
                openWhenTriggered = openWhenTriggered || menu()->isVisible();
            });
        }
    }

    // Found by name among the owner's children, so it works only while the menu has the owner as
    // its parent.
    QMenu* menu() const { return owner.findChild<QMenu*>(QStringLiteral("helpMenu")); }

    // Does what the user does in the open menu, from inside doPopup's loop.
    void whenMenuOpen(std::function<void(QMenu*)> act) {
        whenShown([this] { return static_cast<QWidget*>(menu()); },
                  [act](QWidget* widget) { act(static_cast<QMenu*>(widget)); });
    }

    void clickItem(QMenu* open, Command command) const {
        // The item's rectangle is in the menu's coordinates, which is what mouseClick expects.
        QTest::mouseClick(open, Qt::LeftButton, {},
                          open->actionGeometry(actions.action(command)).center());
    }

    // The order of these members matters: the actions need the owner and the menu needs both, and
    // they are destroyed in reverse.
    QWidget owner;
    CommandActions actions{&owner};
    HelpMenu helpMenu{actions, &owner};
    std::vector<Command> chosen;
    bool openWhenTriggered = false;
};

TEST_F(HelpMenuTest, ItemsShowTheirKeysWithTheSeparatorBetween) {
    QStringList drawn;
    for (QAction* action : menu()->actions()) {
        QStyleOptionMenuItem option;
        // Through a pointer to the protected member: the menu is no DrawnMenu.
        (menu()->*(&DrawnMenu::initStyleOption))(&option, action);
        // The option's text is what gets painted, keys included; a separator is noted as "-".
        drawn << (action->isSeparator() ? QStringLiteral("-") : option.text);
    }
    EXPECT_EQ(drawn, (QStringList{QStringLiteral("Вызов справки\tF1"),
                                  QStringLiteral("О программе\tCtrl+Shift+A"), QStringLiteral("-"),
                                  QStringLiteral("ПОМОЧЬ АВТОРАМ (реклама)\tCtrl+Shift+H")}));
}

class HelpMenuItems : public HelpMenuTest, public ::testing::WithParamInterface<Command> {};

// An action that opens a dialog of its own must not start while the menu is still up, so the
// trigger has to come after the hiding.
TEST_P(HelpMenuItems, ChoosingAnItemTriggersItsActionOnceTheMenuIsHidden) {
    const Command command = GetParam();
    whenMenuOpen([this, command](QMenu* open) { clickItem(open, command); });
    helpMenu.doPopup(owner.mapToGlobal(QPoint(10, 10)));
    EXPECT_EQ(chosen, std::vector<Command>{command});
    EXPECT_FALSE(openWhenTriggered);
}

INSTANTIATE_TEST_SUITE_P(Items, HelpMenuItems,
                         ::testing::Values(Command::Help, Command::About, Command::Support));

TEST_F(HelpMenuTest, EscapeAndTheSeparatorChooseNothing) {
    whenMenuOpen([](QMenu* open) {
        // Item 2 is the separator. The click on it must leave the menu open and choose nothing;
        // Escape then closes it.
        QTest::mouseClick(open, Qt::LeftButton, {},
                          open->actionGeometry(open->actions()[2]).center());
        QTest::keyClick(open, Qt::Key_Escape);
    });
    helpMenu.doPopup(owner.mapToGlobal(QPoint(10, 10)));
    EXPECT_TRUE(chosen.empty());
    EXPECT_FALSE(menu()->isVisible());
}

TEST_F(HelpMenuTest, OpensAtThePlaceGivenAndTheKeyboardChoosesTheLastItem) {
    const QPoint place = owner.mapToGlobal(QPoint(40, 30));
    QPoint shownAt;
    whenMenuOpen([&](QMenu* open) {
        shownAt = open->pos();
        // In a menu just opened no item is current, so Up goes round to the last one, which is
        // Support.
        QTest::keyClick(open, Qt::Key_Up);
        QTest::keyClick(open, Qt::Key_Return);
    });
    helpMenu.doPopup(place);
    EXPECT_EQ(shownAt, place);
    EXPECT_EQ(chosen, std::vector<Command>{Command::Support});
}

} // namespace
} // namespace verbilon
