/*
 * Lays out one edit box in a child window of fixed starting place and passes each word it fires on
 * to onWordEntered unchanged.
 */
#include "ui/addword/AddWordWindow.h"

#include "ui/EnterEdit.h"

namespace verbilon {

AddWordWindow::AddWordWindow(const EventDelivery& delivery, QWidget* owner)
    : ChildWindow(owner, QStringLiteral("Добавить слово в словарь"), QSize(400, 60)),
      onWordEntered(delivery), m_wordEdit(new EnterEdit(delivery, this)) {
    setObjectName(QStringLiteral("addWordWindow"));
    m_wordEdit->setObjectName(QStringLiteral("wordEdit"));
    m_wordEdit->setAccessibleName(QStringLiteral("Новое слово"));
    m_wordEdit->setAccessibleDescription(QStringLiteral("Enter добавляет слово в словарь"));
    move(35, 105);
    place(m_wordEdit, QRect(5, 5, 385, 20));
    // onWordEntered is looked at on each Enter, so it may be linked after construction.
    m_wordEdit->onEnter.link([this](const Value& word) { onWordEntered.fire(word); });
}

void AddWordWindow::doShowWindow(const Value& /*ignored*/) {
    showActivated();
    m_wordEdit->setFocus();
}

} // namespace verbilon
