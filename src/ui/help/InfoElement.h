#pragma once

#include "elements/Value.h"

#include <QPointer>
#include <string>

class QWidget;

namespace verbilon {

class DesktopServices;
class RandomSource;
class HelpWindow;
class SupportWindow;

// The help document, the About message and the support window with its two web addresses.
class InfoElement {
public:
    InfoElement(QWidget* owner, DesktopServices& desktop, RandomSource& random);
    ~InfoElement();
    InfoElement(const InfoElement&) = delete;
    InfoElement& operator=(const InfoElement&) = delete;

    // Input 0: hands the help document, by its bare name, to the desktop; when there is no such
    // file or the desktop cannot open it, shows the program's own help page.
    void doOpenHelp(const Value& ignored = {});
    // Input 1: shows the About message; returns when the user has closed it.
    void doShowAbout(const Value& ignored = {});
    // Input 2: shows the support window in front; returns at once.
    void doShowSupport(const Value& ignored = {});

    // The advertisement page for a random real 0 <= r < 1: number round-half-even(r * 99).
    static std::string adPageAddress(double r);

private:
    QWidget* m_owner;
    DesktopServices& m_desktop;
    RandomSource& m_random;
    std::string m_aboutText;
    QPointer<SupportWindow> m_supportWindow;
    QPointer<HelpWindow> m_helpWindow;
};

} // namespace verbilon
