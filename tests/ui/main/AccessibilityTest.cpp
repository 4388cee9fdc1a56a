/*
 * Asks Qt's accessibility interface what a screen reader would learn about the program's windows
 * and fields. A table pairs each object name with the role and name expected of that widget. A
 * separate test goes from a field to the label that describes it.
 */
#include "support/UiTestSupport.h"

#include <QAccessible>
#include <QLabel>

namespace verbilon::test {
namespace {

// What assistive technology reads of a control or window, through Qt's accessibility interface.
struct AccessibleCase {
    // Also serves as the suffix of the test's name, so it must be unique in the table and hold
    // only letters, digits and underscores.
    const char* objectName;
    QAccessible::Role role;
    const char* name;
    friend void PrintTo(const AccessibleCase& c, std::ostream* out) { *out << c.objectName; }
};

class AccessibilityTest : public MainWiringTest,
                          public ::testing::WithParamInterface<AccessibleCase> {
protected:
    void SetUp() override {
        MainWiringTest::SetUp();
        build();
    }
};

TEST_P(AccessibilityTest, ReadsTheNameAndRole) {
    const AccessibleCase& c = GetParam();
    QWidget& widget = named<QWidget>(QString::fromLatin1(c.objectName));
    // Qt keeps the interface in its own cache, so the test must not delete it.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&widget);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), c.role);
    EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8(c.name));
}

// Fields are expected to be called by their label's words without the colon: "Слово" here, against
// "Слово:" on the label.
INSTANTIATE_TEST_SUITE_P(
    Controls, AccessibilityTest,
    ::testing::Values(
        AccessibleCase{"mainWindow", QAccessible::Window, "Вербилон"},
        AccessibleCase{"abbreviationEdit", QAccessible::EditableText, "Слово"},
        AccessibleCase{"resultList", QAccessible::EditableText, "Список фраз"},
        AccessibleCase{"addWordWindow", QAccessible::Dialog, "Добавить слово в словарь"},
        AccessibleCase{"wordEdit", QAccessible::EditableText, "Новое слово"},
        AccessibleCase{"settingsWindow", QAccessible::Dialog, "Настройки"},
        AccessibleCase{"wordCharsEdit", QAccessible::EditableText, "Символы в словах"},
        AccessibleCase{"lowerCaseBox", QAccessible::CheckBox, "Приводить к нижнему регистру"},
        AccessibleCase{"noRepeatBox", QAccessible::CheckBox, "Без повторов"},
        AccessibleCase{"supportWindow", QAccessible::Dialog, "Реклама"}),
    [](const auto& testInfo) { return std::string(testInfo.param.objectName); });

// A label that names a field is its buddy, so that a screen reader tells them together.
TEST_F(MainWiringTest, LabelsNameTheirFields) {
    build();
    for (const auto& [field, label] :
         {std::pair{"abbreviationEdit", "Слово:"}, std::pair{"wordCharsEdit", "Символы в словах:"},
          std::pair{"shapeBox", "Форма фразы:"}}) {
        QWidget& edit = named<QWidget>(QString::fromLatin1(field));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&edit);
        ASSERT_NE(accessible, nullptr);
        // Asked of the field, this gives the widgets that label it, which Qt finds by their buddy
        // setting. Without a buddy the list would be empty.
        const auto labelledBy = accessible->relations(QAccessible::Label);
        // Must be fatal, because the next line reads the first element.
        ASSERT_EQ(labelledBy.size(), 1) << field;
        EXPECT_EQ(labelledBy[0].first->text(QAccessible::Name), QString::fromUtf8(label));
    }
}

} // namespace
} // namespace verbilon::test
