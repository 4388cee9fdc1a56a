#pragma once

#include "ui/elements/Output.h"

#include <QLineEdit>

namespace verbilon {

// A single-line edit box with an Enter output: Enter fires onEnter with the text (Windows-1251)
// and then empties the box, unless the text was replaced meanwhile. The Enter key goes no further.
// A dropped file has no effect.
class EnterEdit : public QLineEdit {
    Q_OBJECT

public:
    EnterEdit(const EventDelivery& delivery, QWidget* parent = nullptr);

    Output onEnter;

    // The text becomes the value; the caret goes back to where it stood (to the start of a
    // selection) and a pending emptying is cancelled.
    void doReplaceText(const Value& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;

private:
    bool m_clearPending = false;
};

} // namespace verbilon
