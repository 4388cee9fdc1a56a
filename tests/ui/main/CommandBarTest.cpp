/*
 * Tests the command bar in a bare host window, without the rest of the program. The fixture
 * connects a counter to each action, and the tests click buttons, the help button's arrow,
 * separators and empty space. They then look at the map of counters, so a command that fires by
 * mistake shows up as well as one that fails to fire. The remaining tests read the order, the look
 * and the geometry of the items.
 */
#include "ui/main/CommandBar.h"

#include "support/CommandBarItems.h"
#include "ui/main/CommandActions.h"
#include "ui/main/DropDownToolButton.h"

#include <QAction>
#include <QCursor>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace verbilon {
namespace {

using test::barItems;
using test::commandName;

class CommandBarTest : public ::testing::Test {
protected:
    CommandBarTest() {
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(&bar);
        // The stretch takes up the spare height of the host, so the bar can keep its own height
        // instead of filling the window.
        layout->addStretch();
        for (const auto& [command, action] : actions.all()) {
            // The name is captured as command = command because C++17 does not let a lambda
            // capture a structured binding directly.
            QObject::connect(action, &QAction::triggered, action,
                             [this, command = command] { ++triggered[command]; });
        }
        host.resize(900, 100);
        host.show();
        // EXPECT and not ASSERT, since a fatal assertion returns from its function and cannot be
        // used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
    }

    // Finds the button by its object name, the command's name followed by "Button"; gives null if
    // there is none.
    QToolButton* button(Command command) const {
        return bar.findChild<QToolButton*>(commandName(command) + QStringLiteral("Button"));
    }
    // Also null when the button is there but is not a DropDownToolButton.
    DropDownToolButton* helpButton() const {
        return qobject_cast<DropDownToolButton*>(button(Command::Help));
    }

    // The order of these members matters. The actions and the bar are given the host's address, so
    // the host is made first. Members are destroyed in reverse, so the bar is gone before the
    // host, which would otherwise delete it as its child.
    QWidget host;
    CommandActions actions{&host};
    CommandBar bar{actions, &host};
    // An entry appears when its command first fires, so an empty map means that nothing was
    // triggered, and its size is the number of different commands that were.
    std::map<Command, int> triggered;
};

TEST_F(CommandBarTest, TheBarReadsAsBeforeFromLeftToRight) {
    QStringList seen;
    for (const QWidget* item : barItems(bar)) {
        const auto* shown = qobject_cast<const QToolButton*>(item);
        seen << (shown ? shown->text() : QStringLiteral("|"));
    }
    EXPECT_EQ(seen.join(QLatin1Char(' ')),
              QStringLiteral("Загрузить... Сохранить... Очистить | Добавить слово... "
                             "Добавить из файла... | Настройки Справка"));
}

struct Entry {
    Command command;
    const char* caption;
    const char* toolTip;
    friend void PrintTo(const Entry& e, std::ostream* out) {
        *out << commandName(e.command).toStdString();
    }
};

class CommandBarButtons : public CommandBarTest, public ::testing::WithParamInterface<Entry> {};

TEST_P(CommandBarButtons, AButtonShowsItsActionAndALeftClickTriggersIt) {
    const Entry entry = GetParam();
    QToolButton* shown = button(entry.command);
    ASSERT_NE(shown, nullptr);
    QAction* action = actions.action(entry.command);
    EXPECT_EQ(shown->defaultAction(), action);
    EXPECT_EQ(action->objectName(), commandName(entry.command) + QStringLiteral("Action"));
    EXPECT_EQ(shown->text(), QString::fromUtf8(entry.caption));
    EXPECT_EQ(shown->toolTip(), QString::fromUtf8(entry.toolTip));
    EXPECT_EQ(shown->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_TRUE(shown->isEnabled());
    const QList<QSize> sizes = shown->icon().availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(16, 16)) && sizes.contains(QSize(32, 32)));

    // The help button's arrow triggers another command, HelpMenu, so for Help the click must aim
    // at the main part.
    const QPoint point =
        entry.command == Command::Help ? test::mainPart(*helpButton()) : shown->rect().center();
    QTest::mouseClick(shown, Qt::RightButton, {}, point);
    EXPECT_TRUE(triggered.empty());
    QTest::mouseClick(shown, Qt::LeftButton, {}, point);
    // Comparing the whole map proves three things at once: the right command fired, it fired once,
    // and no other did.
    EXPECT_EQ(triggered, (std::map<Command, int>{{entry.command, 1}}));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CommandBarButtons,
    ::testing::Values(Entry{Command::Load, "Загрузить...", "Загрузить (Ctrl+O)"},
                      Entry{Command::Save, "Сохранить...", "Сохранить (Ctrl+S)"},
                      Entry{Command::Clear, "Очистить", "Очистить (Ctrl+L)"},
                      Entry{Command::AddWord, "Добавить слово...", "Добавить слово (Ctrl+D)"},
                      Entry{Command::Harvest, "Добавить из файла...", "Добавить из файла (Ctrl+I)"},
                      Entry{Command::Settings, "Настройки", "Настройки (Ctrl+,)"},
                      Entry{Command::Help, "Справка", "Справка (F1)\nМеню справки (Shift+F1)"}));

TEST_F(CommandBarTest, TheArrowTriggersTheMenuActionWithTheMenuAtThePointer) {
    ASSERT_NE(helpButton(), nullptr);
    // The height is one past the button's last row, so this is the first point below its left
    // edge, in screen coordinates.
    const QPoint underTheButton = helpButton()->mapToGlobal(QPoint(0, helpButton()->height()));
    EXPECT_EQ(bar.menuPlace(Command::Help), underTheButton);

    // Stays empty if the signal never comes, and an empty optional equals no point, so the
    // comparison below then fails.
    std::optional<QPoint> placeWhilePressed;
    // The place is taken inside the signal because it depends on the moment: with the arrow
    // pressed it is the pointer, otherwise the point under the button.
    QObject::connect(actions.action(Command::HelpMenu), &QAction::triggered, &bar,
                     [&] { placeWhilePressed = bar.menuPlace(Command::Help); });
    test::pressArrow(*helpButton());
    EXPECT_EQ(triggered, (std::map<Command, int>{{Command::HelpMenu, 1}}));
    EXPECT_EQ(placeWhilePressed, QCursor::pos());

    QTest::mouseClick(helpButton(), Qt::RightButton, {}, helpButton()->arrowRect().center());
    EXPECT_EQ(triggered.size(), 1u);
    // Help is the only button with an arrow.
    EXPECT_EQ(bar.findChildren<DropDownToolButton*>().size(), 1);
}

TEST_F(CommandBarTest, SeparatorsAndTheEmptyPartOfTheBarTriggerNothing) {
#ifdef _WIN32
    GTEST_SKIP() << "the offscreen platform on Windows has no Windows fonts: the bar is full";
#endif
    const std::vector<QWidget*> items = barItems(bar);
    for (QWidget* item : items) {
        if (!qobject_cast<QToolButton*>(item)) {
            QTest::mouseClick(item, Qt::LeftButton, {}, item->rect().center());
        }
    }
    const QRect last = items.back()->geometry();
    // The click below lands 20 pixels past the last item, so the bar must reach further than that
    // or the click would miss it.
    ASSERT_LT(last.right() + 20, bar.width());
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(last.right() + 20, bar.height() / 2));
    EXPECT_TRUE(triggered.empty());
}

TEST_F(CommandBarTest, FortyPixelsHighWithItsItemsSideBySide) {
    EXPECT_EQ(bar.height(), 40);
    // Holds the first column that the next item may use. An item covering columns 0 to 99 sets it
    // to 100, so neighbours may touch or leave a gap but not overlap.
    int left = -1;
    for (const QWidget* item : barItems(bar)) {
        const QRect area = item->geometry();
        EXPECT_EQ(area.top(), 0) << item->objectName().toStdString();
        EXPECT_EQ(area.height(), bar.height()) << item->objectName().toStdString();
        EXPECT_GE(area.left(), left);
        left = area.right() + 1;
    }
}

} // namespace
} // namespace verbilon
