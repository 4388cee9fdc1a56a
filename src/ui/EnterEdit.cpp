/*
 * Uses one flag, set before onEnter fires, to decide whether Enter empties the box: a text change
 * made while the output is firing resets it, and the new text stays.
 */
#include "ui/EnterEdit.h"

#include "ui/QtText.h"

#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>

namespace verbilon {

EnterEdit::EnterEdit(const EventDelivery& delivery, QWidget* parent)
    : QLineEdit(parent), onEnter(delivery) {
    connect(this, &QLineEdit::textChanged, this, [this] { m_clearPending = false; });
}

void EnterEdit::doReplaceText(const Value& text) {
    const int caret = hasSelectedText() ? selectionStart() : cursorPosition();
    setText(toQString(text.toText()));
    // A caret at 7 in a new text of 4 characters goes to 4.
    setCursorPosition(std::min<int>(caret, static_cast<int>(this->text().size())));
    // setText() with an equal text emits no textChanged, so the flag is reset here as well.
    m_clearPending = false;
}

void EnterEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    m_clearPending = true;
    onEnter.fire(Value(fromQString(text())));
    if (m_clearPending) {
        clear();
    }
    m_clearPending = false;
}

void EnterEdit::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    QLineEdit::dragEnterEvent(event);
}

} // namespace verbilon
