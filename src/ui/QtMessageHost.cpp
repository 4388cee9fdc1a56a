/*
 * Converts each Windows-1251 text and caption to QString and passes them on with the stored owner;
 * the yes/no answer comes back unchanged.
 */
#include "ui/QtMessageHost.h"

#include "ui/DesktopServices.h"
#include "ui/QtText.h"

namespace verbilon {

void QtMessageHost::showMessageBox(const std::string& text, const std::string& caption) {
    m_desktop.showMessageBox(m_owner, toQString(text), toQString(caption));
}

bool QtMessageHost::askYesNo(const std::string& text, const std::string& caption) {
    return m_desktop.askYesNo(m_owner, toQString(text), toQString(caption));
}

} // namespace verbilon
