#include "ui/main/CommandBar.h"

#include "ui/main/DropDownToolButton.h"

#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <vector>

namespace verbilon {
namespace {

class CommandBarTest : public ::testing::Test {
protected:
    CommandBarTest() {
        delivery.switchOn();
        bar.onButtonClick.link([this](const Value& v) { clicks.push_back(v); });
        bar.onButtonDropDown.link([this](const Value& v) { dropDowns.push_back(v); });
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(&bar);
        layout->addStretch();
        host.resize(900, 100);
        host.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
    }

    // The bar's items as a user finds them, by name.
    QWidget* item(int position) const {
        if (auto* button =
                bar.findChild<QWidget*>(QStringLiteral("commandButton%1").arg(position))) {
            return button;
        }
        return bar.findChild<QWidget*>(QStringLiteral("commandSeparator%1").arg(position));
    }
    int itemCount() const {
        static const QRegularExpression names(QStringLiteral("^command(Button|Separator)[0-9]+$"));
        return static_cast<int>(bar.findChildren<QWidget*>(names).size());
    }
    QToolButton* button(Command command) const {
        return bar.findChild<QToolButton*>(
            QStringLiteral("commandButton%1").arg(position(command)));
    }
    DropDownToolButton* helpButton() const {
        return qobject_cast<DropDownToolButton*>(button(Command::Help));
    }
    // A point of the help button's main part, left of its arrow.
    QPoint helpMainPart() const {
        return QPoint(helpButton()->arrowRect().left() / 2, helpButton()->height() / 2);
    }

    EventDelivery delivery;
    QWidget host;
    CommandBar bar{delivery, &host};
    std::vector<Value> clicks;
    std::vector<Value> dropDowns;
};

struct Entry {
    int position;
    const char* caption; // empty for a separator
    friend void PrintTo(const Entry& e, std::ostream* out) { *out << e.position; }
};

class CommandBarEntries : public CommandBarTest, public ::testing::WithParamInterface<Entry> {};

TEST_P(CommandBarEntries, LeftClickReportsPositionRightClickNothing) {
    const Entry entry = GetParam();
    ASSERT_EQ(itemCount(), 9);
    QWidget* widget = item(entry.position);
    ASSERT_NE(widget, nullptr);
    const QPoint point = entry.position == 8 ? helpMainPart() : widget->rect().center();

    QTest::mouseClick(widget, Qt::RightButton, {}, point);
    EXPECT_TRUE(clicks.empty());

    QTest::mouseClick(widget, Qt::LeftButton, {}, point);
    auto* button = qobject_cast<QToolButton*>(widget);
    if (*entry.caption == '\0') {
        EXPECT_EQ(button, nullptr);
        EXPECT_TRUE(clicks.empty());
    } else {
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(clicks, std::vector<Value>{Value(entry.position)});
        EXPECT_EQ(button->text(), QString::fromUtf8(entry.caption));
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        EXPECT_TRUE(button->toolTip().isEmpty());
        EXPECT_TRUE(button->isEnabled());
        const QList<QSize> sizes = button->icon().availableSizes();
        EXPECT_TRUE(sizes.contains(QSize(16, 16)) && sizes.contains(QSize(32, 32)));
    }
    EXPECT_TRUE(dropDowns.empty());
}

INSTANTIATE_TEST_SUITE_P(AllPositions, CommandBarEntries,
                         ::testing::Values(Entry{0, "Загрузить..."}, Entry{1, "Сохранить..."},
                                           Entry{2, "Очистить"}, Entry{3, ""},
                                           Entry{4, "Добавить слово..."},
                                           Entry{5, "Добавить из файла..."}, Entry{6, ""},
                                           Entry{7, "Настройки"}, Entry{8, "Справка"}));

TEST_F(CommandBarTest, ArrowPartReportsDropDownOnlyOnHelp) {
    ASSERT_NE(helpButton(), nullptr);
    const QRect arrow = helpButton()->arrowRect();
    ASSERT_TRUE(arrow.isValid());
    QTest::mousePress(helpButton(), Qt::LeftButton, {}, arrow.center());
    QTest::mouseRelease(helpButton(), Qt::LeftButton, {}, arrow.center());
    EXPECT_EQ(dropDowns, std::vector<Value>{Value(position(Command::Help))});
    EXPECT_TRUE(clicks.empty());

    QTest::mouseClick(helpButton(), Qt::RightButton, {}, arrow.center());
    EXPECT_EQ(dropDowns.size(), 1u);
    for (int k = 0; k < itemCount(); ++k) {
        EXPECT_EQ(qobject_cast<DropDownToolButton*>(item(k)) != nullptr,
                  k == position(Command::Help));
    }
}

TEST_F(CommandBarTest, EmptyPartOfTheBarAndSwitchedOffDeliveryFireNothing) {
#ifdef _WIN32
    GTEST_SKIP() << "the offscreen platform on Windows has no Windows fonts: the bar is full";
#endif
    const QRect last = item(itemCount() - 1)->geometry();
    ASSERT_LT(last.right() + 20, bar.width());
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(last.right() + 20, bar.height() / 2));
    EXPECT_TRUE(clicks.empty());

    delivery.switchOff();
    QTest::mouseClick(button(Command::Load), Qt::LeftButton);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(CommandBarTest, FortyPixelsHighWithItsItemsSideBySide) {
    EXPECT_EQ(bar.height(), 40);
    for (int position = 0; position < itemCount(); ++position) {
        const QRect area = item(position)->geometry();
        EXPECT_EQ(area.top(), 0) << position;
        EXPECT_EQ(area.height(), bar.height()) << position;
        if (position > 0) {
            EXPECT_GT(area.left(), item(position - 1)->geometry().left()) << position;
        }
    }
}

} // namespace
} // namespace verbilon
