#pragma once

#include "ui/main/Commands.h"
#include "ui/main/DropDownToolButton.h"

#include <QString>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <stdexcept>
#include <vector>

namespace verbilon::test {

// The name a command's controls are known by: its action is the name + "Action", its button the
// name + "Button".
inline QString commandName(Command command) {
    std::vector<CommandRow> rows(std::begin(CommandBarRows), std::end(CommandBarRows));
    rows.insert(rows.end(), std::begin(HelpMenuRows), std::end(HelpMenuRows));
    rows.push_back(HelpMenuCommand);
    rows.insert(rows.end(), std::begin(WindowRows), std::end(WindowRows));
    for (const CommandRow& row : rows) {
        if (!row.separator && row.command == command) {
            return QString::fromLatin1(row.name);
        }
    }
    throw std::logic_error("a command without a row");
}

// The bar's buttons and separators from left to right, as the user sees them.
inline std::vector<QWidget*> barItems(const QWidget& bar) {
    std::vector<QWidget*> items;
    for (QWidget* child : bar.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisibleTo(&bar)) {
            items.push_back(child);
        }
    }
    std::sort(items.begin(), items.end(),
              [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
    return items;
}

// A point of a button's main part, left of its arrow.
inline QPoint mainPart(const DropDownToolButton& button) {
    return QPoint(button.arrowRect().left() / 2, button.height() / 2);
}

// A left click on the arrow part; a menu it opens blocks until it closes.
inline void pressArrow(DropDownToolButton& button) {
    QTest::mousePress(&button, Qt::LeftButton, {}, button.arrowRect().center());
    QTest::mouseRelease(&button, Qt::LeftButton, {}, button.arrowRect().center());
}

} // namespace verbilon::test
