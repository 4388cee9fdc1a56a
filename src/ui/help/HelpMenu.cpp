#include "ui/help/HelpMenu.h"

#include "ui/main/Commands.h"

#include <QCursor>
#include <QMenu>

namespace verbilon {

HelpMenu::HelpMenu(const EventDelivery& delivery, QWidget* owner)
    : onItemClick(delivery), m_owner(owner), m_menu(new QMenu(owner)) {
    m_menu->setObjectName(QStringLiteral("helpMenu"));
    for (const HelpMenuRow& item : HelpMenuRows) {
        if (item.kind == CommandKind::Separator) {
            m_menu->addSeparator();
        } else {
            m_menu->addAction(QString::fromUtf8(item.caption));
        }
    }
}

HelpMenu::~HelpMenu() {
    delete m_menu.data(); // unless its owner has taken it along already
}

void HelpMenu::doPopup(const Value& /*ignored*/) {
    if (m_owner) {
        m_owner->window()->raise();
        m_owner->window()->activateWindow();
    }
    QAction* chosen = m_menu->exec(QCursor::pos());
    if (!m_menu || !chosen) {
        return;
    }
    const int position = static_cast<int>(m_menu->actions().indexOf(chosen));
    if (position >= 0) {
        onItemClick.fire(Value(std::int32_t{position}));
    }
}

} // namespace verbilon
