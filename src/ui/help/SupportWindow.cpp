#include "ui/help/SupportWindow.h"

#include "ui/CentredOnPrimaryScreen.h"

#include <QLabel>
#include <QPushButton>

namespace verbilon {

namespace {

constexpr QSize OuterSize(400, 135);

} // namespace

SupportWindow::SupportWindow(QWidget* owner, bool withSite)
    : ChildWindow(owner, QStringLiteral("Реклама"), OuterSize),
      m_title(new QLabel(QStringLiteral("Спасибо, что зашли!"), this)),
      m_explanation(new QLabel(this)),
      m_siteButton(new QPushButton(QStringLiteral("Зайти на сайт и посмотреть рекламу"), this)),
      m_adButton(new QPushButton(QStringLiteral("Открыть рекламу в новом окне"), this)) {
    setObjectName(QStringLiteral("supportWindow"));
    m_siteButton->setObjectName(QStringLiteral("siteButton"));
    m_adButton->setObjectName(QStringLiteral("adButton"));

    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    place(m_title, QRect(5, 5, 126, 17));
    m_title->adjustSize(); // sized to its text

    m_explanation->setWordWrap(true);
    m_explanation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QString explanation = QStringLiteral("Просмотр рекламы помогает авторам программы и позволяет "
                                         "программе развиваться, оставаясь бесплатной.");
    if (withSite) {
        explanation += QStringLiteral("\nПросматривать рекламу вы можете на сайте программы или "
                                      "из этого окна.");
    }
    m_explanation->setText(explanation);

    // The buttons stand side by side below the explanation, each as wide as its caption needs
    // with the desktop's font; the explanation spans them.
    for (QPushButton* button : {m_siteButton, m_adButton}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    const int siteWidth = std::max(205, m_siteButton->sizeHint().width());
    const int adLeft = std::max(215, 5 + siteWidth + 5);
    const int adWidth = std::max(175, m_adButton->sizeHint().width());
    const int textWidth = std::max(384, adLeft + adWidth - 6);
    const int textHeight = std::max(56, m_explanation->heightForWidth(textWidth));
    const int buttonsTop = std::max(85, 25 + textHeight + 4);
    place(m_explanation, QRect(6, 25, textWidth, textHeight));
    place(m_siteButton, QRect(5, buttonsTop, siteWidth, 20));
    place(m_adButton, QRect(adLeft, buttonsTop, adWidth, 20));
    if (!withSite) {
        // Both buttons open pages of the site.
        m_siteButton->hide();
        m_adButton->hide();
    }

    // Centred by its outer size: the frame is not known yet.
    if (const auto centred = centredOnPrimaryScreen(size())) {
        move(*centred);
    }
}

} // namespace verbilon
