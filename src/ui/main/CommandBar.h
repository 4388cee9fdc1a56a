#pragma once

#include "ui/main/Commands.h"

#include <QPoint>
#include <QWidget>

namespace verbilon {

class CommandActions;

// The row of commands at the top of the main window: a button for each row of CommandBarRows,
// showing its action. Flat buttons with their caption under the image; 40 pixels high.
class CommandBar : public QWidget {
    Q_OBJECT

public:
    CommandBar(const CommandActions& actions, QWidget* parent = nullptr);

    // Where the menu of a command's arrow opens (global): at the mouse pointer while the user
    // presses the arrow, under the button otherwise.
    QPoint menuPlace(Command command) const;
};

} // namespace verbilon
