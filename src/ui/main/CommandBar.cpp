/*
 * Builds the bar in one pass over CommandBarRows: separators become sunken lines, the other rows
 * flat tool buttons that show the actions of CommandActions. A row with an arrow gets a
 * DropDownToolButton that holds a second action. menuPlace() finds such a button again by its
 * object name, so the constructor and the search must both take the name from buttonName().
 */
#include "ui/main/CommandBar.h"

#include "ui/main/CommandActions.h"
#include "ui/main/DropDownToolButton.h"

#include <QAction>
#include <QCursor>
#include <QFrame>
#include <QHBoxLayout>

namespace verbilon {

namespace {

constexpr int Height = 40;

QWidget* makeSeparator(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setObjectName(QStringLiteral("commandSeparator"));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setContentsMargins(3, 4, 3, 4);
    return line;
}

// The row named "help" gives "helpButton".
QString buttonName(const CommandRow& row) {
    return QString::fromLatin1(row.name) + QStringLiteral("Button");
}

} // namespace

CommandBar::CommandBar(const CommandActions& actions, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("commandBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    for (const CommandRow& item : CommandBarRows) {
        if (item.separator) {
            QWidget* separator = makeSeparator(this);
            row->addWidget(separator);
            separator->setFixedHeight(Height);
            continue;
        }
        QToolButton* button = nullptr;
        if (item.arrow) {
            auto* withArrow = new DropDownToolButton(this);
            withArrow->setArrowAction(actions.action(item.arrow->command));
            button = withArrow;
        } else {
            button = new QToolButton(this);
        }
        button->setObjectName(buttonName(item));
        // The button takes its caption, image, tool tip and enabled state from the action and
        // follows their changes.
        button->setDefaultAction(actions.action(item.command));
        button->setIconSize(QSize(16, 16));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        // Tab reaches the buttons; a click leaves the focus where the user typed.
        button->setFocusPolicy(Qt::TabFocus);
        row->addWidget(button);
        button->setFixedHeight(Height);
    }
    // Takes up the spare width, so the buttons stay together at the left.
    row->addStretch();
    setFixedHeight(Height);
    // A window narrower than the buttons cuts the row off at the right instead of growing.
    setMinimumWidth(1);
}

// Expects the command of the bar row, such as Command::Help. The arrow's own Command::HelpMenu has
// no row on the bar and gives the pointer's position.
QPoint CommandBar::menuPlace(Command command) const {
    for (const CommandRow& item : CommandBarRows) {
        if (!item.separator && item.command == command) {
            const auto* button = findChild<const DropDownToolButton*>(buttonName(item));
            // The search gives null for a button without an arrow. With the arrow up, as when the
            // menu is opened by its keys, the place is the button's bottom left corner, 40 pixels
            // below its top.
            if (button && !button->isArrowDown()) {
                return button->mapToGlobal(QPoint(0, button->height()));
            }
        }
    }
    return QCursor::pos();
}

} // namespace verbilon
