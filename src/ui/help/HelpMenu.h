#pragma once

#include <QPointer>

class QMenu;
class QPoint;
class QWidget;

namespace verbilon {

class CommandActions;

// The pop-up menu of the help commands: the actions of HelpMenuRows with their keys, the
// separator between them.
class HelpMenu {
public:
    HelpMenu(const CommandActions& actions, QWidget* owner);
    ~HelpMenu();
    HelpMenu(const HelpMenu&) = delete;
    HelpMenu& operator=(const HelpMenu&) = delete;

    // Brings the owner's window to the front, shows the menu with its top-left corner at the
    // point (global) and returns when it has closed. A chosen item's action is triggered once
    // the menu is hidden.
    void doPopup(const QPoint& at);

private:
    QWidget* m_owner;
    QPointer<QMenu> m_menu;
};

} // namespace verbilon
