#pragma once

#include "elements/Output.h"

#include <QPointer>

class QMenu;
class QWidget;

namespace verbilon {

// The pop-up menu of the help items, one item for each row of HelpMenuRows. Positions count the
// separator.
class HelpMenu {
public:
    HelpMenu(const EventDelivery& delivery, QWidget* owner);
    ~HelpMenu();
    HelpMenu(const HelpMenu&) = delete;
    HelpMenu& operator=(const HelpMenu&) = delete;

    // The position of the chosen item, after the menu has closed; nothing when none was chosen.
    Output onItemClick;

    // Brings the owner's window to the front, shows the menu at the mouse pointer and returns
    // when it has closed.
    void doPopup(const Value& ignored = {});

private:
    QWidget* m_owner;
    QPointer<QMenu> m_menu;
};

} // namespace verbilon
