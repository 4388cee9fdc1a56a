#pragma once

#include "elements/Output.h"
#include "ui/main/Commands.h"

#include <QWidget>
#include <vector>

class QToolButton;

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

    int itemCount() const { return static_cast<int>(m_items.size()); }
    QToolButton* button(Command command) const;
    // The widget at a position, separators included.
    QWidget* itemWidget(int position) const;

private:
    struct Item {
        QWidget* widget = nullptr;
        QToolButton* button = nullptr; // null for a separator
    };
    std::vector<Item> m_items;
};

} // namespace verbilon
