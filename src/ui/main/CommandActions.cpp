/*
 * Turns the tables of command rows into actions, kept by command in m_actions, from which the
 * command bar and the help menu take them. The bar rows must come first: a help menu row whose
 * command is already on the bar makes no second action but only changes the text of the existing
 * one.
 */
#include "ui/main/CommandActions.h"

#include "ui/ResourceImages.h"

#include <QAction>
#include <QWidget>
#include <stdexcept>

namespace verbilon {

namespace {

// "Загрузить (Ctrl+O)": the caption without its "...", and the first of its keys.
QString nameWithKeys(const QAction* action) {
    QString name = action->iconText();
    // Qt drops the "..." only from an icon text it derives itself; one that was set explicitly
    // still has it.
    if (name.endsWith(QStringLiteral("..."))) {
        name.chop(3);
    }
    const QKeySequence keys = action->shortcut();
    return keys.isEmpty()
               ? name
               : QStringLiteral("%1 (%2)").arg(name, keys.toString(QKeySequence::NativeText));
}

} // namespace

CommandActions::CommandActions(QWidget* window) : m_window(window) {
    for (const CommandRow& row : CommandBarRows) {
        if (row.separator) {
            continue;
        }
        QAction* action = make(row);
        // The caption is set as icon text too, which would otherwise lose its "...".
        action->setIconText(action->text());
        action->setIcon(toolBarImage(QString::fromLatin1(row.name)));
        QString tip = nameWithKeys(action);
        if (row.arrow) {
            QAction* arrow = make(*row.arrow);
            arrow->setIconText(arrow->text());
            tip += QLatin1Char('\n') + nameWithKeys(arrow);
        }
        action->setToolTip(tip);
    }
    for (const CommandRow& row : HelpMenuRows) {
        if (row.separator) {
            continue;
        }
        if (const auto onTheBar = m_actions.find(row.command); onTheBar != m_actions.end()) {
            // The icon text and tool tip were set explicitly above and do not follow this change:
            // the button keeps "Справка" while the menu shows "Вызов справки".
            onTheBar->second->setText(QString::fromUtf8(row.caption));
        } else {
            make(row);
        }
    }
    for (const CommandRow& row : WindowRows) {
        QAction* action = make(row);
        action->setToolTip(nameWithKeys(action));
    }
}

QAction* CommandActions::make(const CommandRow& row) {
    auto* action = new QAction(QString::fromUtf8(row.caption), m_window);
    action->setObjectName(QString::fromLatin1(row.name) + QStringLiteral("Action"));
    action->setShortcuts(row.keys.sequences());
    // Otherwise the platform may leave the keys out of a pop-up menu.
    action->setShortcutVisibleInContextMenu(true);
    // Being the parent is not enough: the keys work in the window only once the action is added to
    // it.
    m_window->addAction(action);
    m_actions[row.command] = action;
    return action;
}

QAction* CommandActions::action(Command command) const {
    const auto found = m_actions.find(command);
    if (found == m_actions.end()) {
        // A command missing here is a mistake in the tables, not something the user can cause.
        throw std::logic_error("a command without a row");
    }
    return found->second;
}

} // namespace verbilon
