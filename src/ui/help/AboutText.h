#pragma once

#include <string>

namespace verbilon {

struct WebAddresses;

// The About message: Windows-1251 lines joined by CR LF, no line end after the last. The lines of
// the addresses that are not given are left out, and the empty line before them with the last.
std::string AboutText(const WebAddresses& addresses);

} // namespace verbilon
