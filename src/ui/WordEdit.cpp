/*
 * Sends the text on Enter, then decides whether to empty the box: keyPressEvent raises
 * m_clearPending before firing, and the textChanged handler lowers it if a linked input changes
 * the text before fire returns.
 */
#include "ui/WordEdit.h"

#include "ui/QtText.h"

#include <QKeyEvent>

namespace verbilon {

WordEdit::WordEdit(const EventDelivery& delivery, QWidget* parent)
    : QLineEdit(parent), onEnter(delivery) {
    setObjectName(QStringLiteral("wordEdit"));
    connect(this, &QLineEdit::textChanged, this, [this] { m_clearPending = false; });
}

void WordEdit::keyPressEvent(QKeyEvent* event) {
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

} // namespace verbilon
