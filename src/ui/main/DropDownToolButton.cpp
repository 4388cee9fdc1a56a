/*
 * Splits a left press between the button and its arrow part. A press beside the arrow is left to
 * QToolButton; one on it triggers the arrow's action at once, and m_arrowDown keeps the arrow
 * drawn sunken until that call returns.
 */
#include "ui/main/DropDownToolButton.h"

#include <QAction>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleOptionToolButton>

namespace verbilon {

DropDownToolButton::DropDownToolButton(QWidget* parent) : QToolButton(parent) {
    // Makes the style set aside the arrow part that arrowRect() measures.
    setPopupMode(QToolButton::MenuButtonPopup);
}

QRect DropDownToolButton::arrowRect() const {
    QStyleOptionToolButton option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, this);
}

void DropDownToolButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !arrowRect().contains(event->position().toPoint())) {
        QToolButton::mousePressEvent(event);
        return;
    }
    event->accept();
    // The action may run a menu with its own event loop, in which this button can be deleted;
    // members are touched afterwards only if it still exists.
    QPointer<DropDownToolButton> self(this);
    m_arrowDown = true;
    // Paints at once, before the action can block; update() would only schedule it.
    repaint();
    if (m_arrowAction) {
        m_arrowAction->trigger();
    }
    if (self) {
        m_arrowDown = false;
        update();
    }
}

void DropDownToolButton::initStyleOption(QStyleOptionToolButton* option) const {
    QToolButton::initStyleOption(option);
    if (m_arrowDown) {
        option->state |= QStyle::State_Sunken;
        option->activeSubControls |= QStyle::SC_ToolButtonMenu;
    }
}

} // namespace verbilon
