/*
 * Fills a pop-up menu once from HelpMenuRows with the actions that CommandActions holds, and runs
 * it at a given point on request.
 */
#include "ui/help/HelpMenu.h"

#include "ui/main/CommandActions.h"

#include <QMenu>

namespace verbilon {

HelpMenu::HelpMenu(const CommandActions& actions, QWidget* owner)
    : m_owner(owner), m_menu(new QMenu(owner)) {
    m_menu->setObjectName(QStringLiteral("helpMenu"));
    for (const CommandRow& item : HelpMenuRows) {
        if (item.separator) {
            m_menu->addSeparator();
        } else {
            // The menu does not take ownership: the action stays with its window and outlives the
            // menu.
            m_menu->addAction(actions.action(item.command));
        }
    }
}

HelpMenu::~HelpMenu() {
    delete m_menu.data(); // unless its owner has taken it along already
}

void HelpMenu::doPopup(const QPoint& at) {
    if (m_owner) {
        m_owner->window()->raise();
        m_owner->window()->activateWindow();
    }
    m_menu->exec(at);
}

} // namespace verbilon
