#include "ui/help/InfoElement.h"

#include "engine/RandomSource.h"
#include "text/Numbers.h"
#include "ui/DesktopServices.h"
#include "ui/QtText.h"
#include "ui/help/AboutText.h"
#include "ui/help/HelpWindow.h"
#include "ui/help/SupportWindow.h"

#include <QFileInfo>
#include <QPushButton>

namespace verbilon {

InfoElement::InfoElement(QWidget* owner, DesktopServices& desktop, RandomSource& random,
                         WebAddresses addresses)
    : m_owner(owner), m_desktop(desktop), m_random(random), m_addresses(std::move(addresses)),
      m_aboutText(AboutText(m_addresses)),
      m_supportWindow(new SupportWindow(owner, !m_addresses.site.empty())) {
    QObject::connect(m_supportWindow->siteButton(), &QPushButton::clicked, m_supportWindow,
                     [this] { m_desktop.openDocument(toQString(m_addresses.site)); });
    QObject::connect(m_supportWindow->adButton(), &QPushButton::clicked, m_supportWindow, [this] {
        m_desktop.openDocument(toQString(adPageAddress(m_addresses.site, m_random.next())));
    });
}

InfoElement::~InfoElement() {
    delete m_supportWindow.data(); // unless its owner has taken it along already
    delete m_helpWindow.data();
}

void InfoElement::doOpenHelp(const Value& /*ignored*/) {
    // No directory: the help document is looked for in the working directory.
    const QString document = QStringLiteral("Справка.chm");
    if (QFileInfo(document).isFile() && m_desktop.openDocument(document)) {
        return;
    }
    if (!m_helpWindow) {
        m_helpWindow = new HelpWindow(m_owner);
    }
    m_helpWindow->showActivated();
}

void InfoElement::doShowAbout(const Value& /*ignored*/) {
    // Qt ends lines with "\n" alone; so the text copied from the box carries no CR either.
    m_desktop.showInfoBox(m_owner, toQString(m_aboutText).replace(QStringLiteral("\r\n"), "\n"),
                          QStringLiteral("О программе"), AboutDetails());
}

void InfoElement::doShowSupport(const Value& /*ignored*/) {
    m_supportWindow->showActivated();
}

std::string InfoElement::adPageAddress(const std::string& site, double r) {
    return site + "/adv/adv-" + std::to_string(text::roundHalfEven(r * 99)) + ".html";
}

} // namespace verbilon
