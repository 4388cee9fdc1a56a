#pragma once

#include <string>

namespace verbilon {

// The About message: eleven lines of Windows-1251 text joined by CR LF, no line end after the last.
std::string AboutText();

} // namespace verbilon
