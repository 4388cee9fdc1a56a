#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace verbilon {

// Lines end at CR or CR LF; an LF alone stays in its line; a NUL at a line start ends the text and
// one inside a line cuts it; a line end at the very end starts no further line.
std::vector<std::string> splitTextLines(std::string_view text);

} // namespace verbilon
