#pragma once

#include "ui/help/HelpPage.h"

#include <QString>
#include <string>

namespace verbilon {

struct WebAddresses;

// The About message: Windows-1251 lines joined by CR LF, no line end after the last. The lines of
// the addresses that are not given are left out, and the empty line before them with the last.
std::string AboutText(const WebAddresses& addresses);

// The About message's details: the help page's section on the licences of what the program is made
// from and with, as plain text for the system's users.
QString AboutDetails(HelpSystem system = ThisSystem);

} // namespace verbilon
