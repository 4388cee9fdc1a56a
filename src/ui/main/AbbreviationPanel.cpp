/*
 * Lays out a label and an edit in one strip and turns Enter in the edit into an abbreviation sent
 * on. The typed text is put in capitals, written back to the edit and then fired on
 * onAbbreviation, so the user and the receiver get the same letters.
 */
#include "ui/main/AbbreviationPanel.h"

#include "text/Cp1251.h"
#include "ui/EnterEdit.h"

#include <QHBoxLayout>
#include <QLabel>

namespace verbilon {

AbbreviationPanel::AbbreviationPanel(const EventDelivery& delivery, QWidget* parent)
    : QWidget(parent), onAbbreviation(delivery),
      m_label(new QLabel(QStringLiteral("Слово:"), this)), m_edit(new EnterEdit(delivery, this)) {
    m_edit->setObjectName(QStringLiteral("abbreviationEdit"));
    setObjectName(QStringLiteral("abbreviationPanel"));
    setFixedHeight(30);

    m_label->setObjectName(QStringLiteral("abbreviationLabel"));
    m_label->setBuddy(m_edit);
    m_edit->setAccessibleName(QStringLiteral("Слово"));
    m_edit->setAccessibleDescription(
        QStringLiteral("Сокращение: Enter добавляет в список фразу из слов на его буквы"));
    QFont labelFont = m_label->font();
    labelFont.setPointSize(10);
    m_label->setFont(labelFont);
    // The height the font asks for is ignored here and for the edit: both get the strip's 30
    // pixels less the margins, 30 - 5 - 5 = 20.
    m_label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    m_edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(5, 5, 5, 5);
    row->setSpacing(5);
    row->addWidget(m_label);
    row->addWidget(m_edit);

    m_edit->onEnter.link([this](const Value& typed) {
        const Value capitals(text::toUpper(typed.toText()));
        m_edit->doReplaceText(capitals);
        onAbbreviation.fire(capitals);
    });
}

} // namespace verbilon
