#pragma once

#include "ui/elements/Value.h"
#include "ui/help/WebAddresses.h"

#include <QPointer>
#include <string>

class QWidget;

namespace verbilon {

class DesktopServices;
class RandomSource;
class HelpWindow;
class SupportWindow;

// The help document, the About message and the support window with its two web addresses. Without
// a site address the support window offers no button that would open one.
class InfoElement {
public:
    InfoElement(QWidget* owner, DesktopServices& desktop, RandomSource& random,
                WebAddresses addresses = WebAddresses::built());
    ~InfoElement();
    InfoElement(const InfoElement&) = delete;
    InfoElement& operator=(const InfoElement&) = delete;

    // Input 0: hands the help document, by its bare name, to the desktop; when there is no such
    // file or the desktop cannot open it, shows the program's own help page.
    void doOpenHelp(const Value& ignored = {});
    // Input 1: shows the About message, with the licences as its details; returns when the user
    // has closed it.
    void doShowAbout(const Value& ignored = {});
    // Input 2: shows the support window in front; returns at once.
    void doShowSupport(const Value& ignored = {});

    // The advertisement page on the site for a random real 0 <= r < 1: number
    // round-half-even(r * 99).
    static std::string adPageAddress(const std::string& site, double r);

private:
    QWidget* m_owner;
    DesktopServices& m_desktop;
    RandomSource& m_random;
    WebAddresses m_addresses;
    std::string m_aboutText;
    QPointer<SupportWindow> m_supportWindow;
    QPointer<HelpWindow> m_helpWindow;
};

} // namespace verbilon
