/*
 * Converts each Windows-1251 message to UTF-8 and prints it without its caption.
 */
#include "cli/ConsoleHost.h"

#include "text/Cp1251.h"

namespace verbilon {

void ConsoleHost::showMessageBox(const std::string& text, const std::string& /*caption*/) {
    m_err << text::toUtf8(text) << '\n' << std::flush;
}

} // namespace verbilon
