#pragma once

#include <QPointer>
#include <QToolButton>

namespace verbilon {

// A tool button with a separately drawn arrow part. A press on the arrow triggers the arrow's
// action, whose handler shows its own menu; the main part clicks like any button.
class DropDownToolButton : public QToolButton {
    Q_OBJECT

public:
    explicit DropDownToolButton(QWidget* parent = nullptr);

    void setArrowAction(QAction* action) { m_arrowAction = action; }
    QRect arrowRect() const;
    // While the arrow is held down; a menu shown from its action blocks until it closes.
    bool isArrowDown() const { return m_arrowDown; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void initStyleOption(QStyleOptionToolButton* option) const override;

private:
    QPointer<QAction> m_arrowAction;
    bool m_arrowDown = false;
};

} // namespace verbilon
