#pragma once

#include "elements/Output.h"
#include "ui/main/Commands.h"

#include <QWidget>

namespace verbilon {

// The row of commands at the top of the main window, one item for each row of CommandBarRows.
// Flat buttons with their caption under the image; 40 pixels high.
class CommandBar : public QWidget {
    Q_OBJECT

public:
    explicit CommandBar(const EventDelivery& delivery, QWidget* parent = nullptr);

    // A left click on a button's main part, with its position.
    Output onButtonClick;
    // A press on a button's arrow part, with its position.
    Output onButtonDropDown;
};

} // namespace verbilon
