#include "ui/help/HelpMenu.h"

#include "support/WindowWaits.h"
#include "ui/main/CommandBar.h"
#include "ui/main/DropDownToolButton.h"

#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace verbilon {
namespace {

using test::whenShown;

class HelpMenuTest : public ::testing::Test {
protected:
    HelpMenuTest() {
        delivery.switchOn();
        owner.setObjectName(QStringLiteral("owner"));
        owner.resize(300, 200);
        owner.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&owner));
        menu.onItemClick.link([this](const Value& v) { chosen.push_back(v); });
    }

    // Does what the user does in the open menu, from inside doPopup's loop.
    void whenMenuOpen(std::function<void(QMenu*)> act) {
        whenShown(
            [this] {
                return static_cast<QWidget*>(owner.findChild<QMenu*>(QStringLiteral("helpMenu")));
            },
            [act](QWidget* widget) { act(static_cast<QMenu*>(widget)); });
    }

    static void clickItem(QMenu* open, int position) {
        QTest::mouseClick(open, Qt::LeftButton, {},
                          open->actionGeometry(open->actions().at(position)).center());
    }

    EventDelivery delivery;
    QWidget owner;
    HelpMenu menu{delivery, &owner};
    std::vector<Value> chosen;
};

TEST_F(HelpMenuTest, ItemsKeepTheSeparatorsPosition) {
    const QList<QAction*> actions = owner.findChild<QMenu*>(QStringLiteral("helpMenu"))->actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Вызов справки"));
    EXPECT_EQ(actions[1]->text(), QStringLiteral("О программе"));
    EXPECT_TRUE(actions[2]->isSeparator());
    EXPECT_EQ(actions[3]->text(), QStringLiteral("ПОМОЧЬ АВТОРАМ (реклама)"));
}

class HelpMenuItems : public HelpMenuTest, public ::testing::WithParamInterface<int> {};

TEST_P(HelpMenuItems, ChoosingAnItemReportsItsPositionAfterTheMenuClosed) {
    const int position = GetParam();
    bool openWhenReported = true;
    menu.onItemClick.link([&](const Value& v) {
        openWhenReported = owner.findChild<QMenu*>(QStringLiteral("helpMenu"))->isVisible();
        chosen.push_back(v);
    });
    whenMenuOpen([position](QMenu* open) { clickItem(open, position); });
    menu.doPopup();
    EXPECT_EQ(chosen, std::vector<Value>{Value(position)});
    EXPECT_FALSE(openWhenReported);
}

INSTANTIATE_TEST_SUITE_P(Items, HelpMenuItems, ::testing::Values(0, 1, 3));

TEST_F(HelpMenuTest, EscapeAndTheSeparatorChooseNothing) {
    whenMenuOpen([](QMenu* open) {
        clickItem(open, 2);
        QTest::keyClick(open, Qt::Key_Escape);
    });
    menu.doPopup();
    EXPECT_TRUE(chosen.empty());
    EXPECT_FALSE(owner.findChild<QMenu*>(QStringLiteral("helpMenu"))->isVisible());
}

TEST_F(HelpMenuTest, KeyboardChoosesTheLastItemAsThree) {
    whenMenuOpen([](QMenu* open) {
        QTest::keyClick(open, Qt::Key_Up);
        QTest::keyClick(open, Qt::Key_Return);
    });
    menu.doPopup();
    EXPECT_EQ(chosen, std::vector<Value>{Value(3)});
}

TEST_F(HelpMenuTest, OnlyTheHelpArrowOfTheCommandBarOpensTheMenu) {
    CommandBar bar(delivery, &owner);
    bar.resize(owner.width(), 40);
    bar.show();
    std::vector<Value> clicks;
    bar.onButtonClick.link([&](const Value& v) { clicks.push_back(v); });
    int dropDowns = 0;
    bar.onButtonDropDown.link([&](const Value& v) {
        EXPECT_EQ(v, Value(position(Command::Help)));
        ++dropDowns;
        menu.doPopup();
    });
    auto* help = bar.findChild<DropDownToolButton*>(
        QStringLiteral("commandButton%1").arg(position(Command::Help)));
    ASSERT_NE(help, nullptr);

    QTest::mouseClick(help, Qt::LeftButton, {},
                      QPoint(help->arrowRect().left() / 2, help->height() / 2));
    EXPECT_EQ(clicks, std::vector<Value>{Value(position(Command::Help))});
    EXPECT_EQ(dropDowns, 0);

    whenMenuOpen([](QMenu* open) { QTest::keyClick(open, Qt::Key_Escape); });
    QTest::mousePress(help, Qt::LeftButton, {}, help->arrowRect().center());
    EXPECT_TRUE(chosen.empty());

    whenMenuOpen([](QMenu* open) { clickItem(open, position(HelpItem::Support)); });
    QTest::mousePress(help, Qt::LeftButton, {}, help->arrowRect().center());
    EXPECT_EQ(chosen, std::vector<Value>{Value(position(HelpItem::Support))});
    EXPECT_EQ(dropDowns, 2);
    EXPECT_EQ(clicks.size(), 1u);
}

} // namespace
} // namespace verbilon
