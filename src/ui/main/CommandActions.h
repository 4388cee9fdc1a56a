#pragma once

#include "ui/main/Commands.h"

#include <QString>
#include <map>

class QAction;
class QWidget;

namespace verbilon {

// One action for each command of Commands.h, with its caption, keys and tool tip, and its image
// when it stands on the command bar. The actions belong to the window they are made for, whose
// keys they take wherever the focus is in it.
class CommandActions {
public:
    explicit CommandActions(QWidget* window);

    // The action of a command that has a row.
    QAction* action(Command command) const;
    const std::map<Command, QAction*>& all() const { return m_actions; }

private:
    QAction* make(const CommandRow& row);

    QWidget* m_window;
    std::map<Command, QAction*> m_actions;
};

} // namespace verbilon
