#pragma once

#include <QToolButton>

namespace verbilon {

// A tool button with a separately drawn arrow part. A press on the arrow emits arrowPressed, and
// whoever answers it shows its own menu; the main part clicks like any button.
class DropDownToolButton : public QToolButton {
    Q_OBJECT

public:
    explicit DropDownToolButton(QWidget* parent = nullptr);

    QRect arrowRect() const;

signals:
    // Emitted while the arrow is held down; a menu shown from here blocks until it closes.
    void arrowPressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void initStyleOption(QStyleOptionToolButton* option) const override;

private:
    bool m_arrowDown = false;
};

} // namespace verbilon
